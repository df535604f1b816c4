#!/usr/bin/env bash
# The setup program in a real terminal (tmux): installing from the built distribution into a
# home of the test's own, the destination dialog, the final message, the files and the menu
# entry; a second setup started meanwhile ends at once.
set -u
session=setup
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
cmake --build "$build" --target dist >/dev/null 2>&1 || fail "cmake --build --target dist"
dist="$build/dist/kel-1.00.16"
mkdir -m 700 "$work/run"
env="HOME='$work/home' XDG_RUNTIME_DIR='$work/run' XDG_DATA_HOME='$work/data' XDG_CONFIG_HOME='$work/config'"

tm new-session -d -s setup -x 100 -y 30 \
  "cd '$work'; env $env TERM=tmux-256color '$dist/setup'; echo \"setup exited \$?\"; sleep 60" ||
  fail "tmux did not start"
wait_for "Setup will install the demo"
wait_for "~/.local/opt/kel"

# A second copy, while the first waits in its dialog.
second=$(cd "$work" && eval "env $env '$dist/setup' --headless --keys '<Enter>'" 2>&1)
status=$?
[ "$status" = 5 ] || fail "a second setup ran on (status $status): $second"

tm send-keys -t setup Enter
wait_for "installed the demo successfully"
tm send-keys -t setup Enter
wait_for "setup exited 0"
cmp -s "$dist/kel" "$work/home/.local/opt/kel/kel" || fail "kel did not arrive whole"
[ -x "$work/home/.local/opt/kel/kel" ] || fail "kel lost its execute bit"
ls "$work/data/applications/"*.desktop >/dev/null 2>&1 || fail "no menu entry"
echo ok
