#!/usr/bin/env bash
# The demo program in a real terminal (tmux): it draws its windows, typed and pasted text reach
# the focused one, and on Esc the terminal is given back as it was.
set -u
build=${1:?usage: tty_demo.sh BUILD_DIR}
demo="$build/platform/kel-demo"
if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped: tmux is not installed"
  exit 0
fi
[ -x "$demo" ] || { echo "FAIL: $demo not built"; exit 1; }

session=demo
source "$(dirname "$0")/tmux_lib.bash"
pidfile=$(mktemp)
trap 'tm kill-server >/dev/null 2>&1; rm -f "$pidfile"' EXIT

tm new-session -d -s demo -x 80 -y 25 \
  "printf 'shell before\n'; TERM=tmux-256color sh -c 'echo \$\$ >$pidfile; exec $demo';
   echo \"demo exited \$?\"; sleep 60" ||
  fail "tmux did not start"
wait_for "line 1 of one"
wait_for "Tab: next window"
title=$(tm display -p -t demo '#{pane_title}')
[ "$title" = "Kel platform demo" ] || fail "the terminal's title is '$title'"

# Typed text goes to the focused window, which scrolls to show it.
tm send-keys -t demo -l "hello e2e"
wait_for "hello e2e"

# Tab brings the other window up; what is typed next goes there.
tm send-keys -t demo Tab
wait_for "Type here"
tm send-keys -t demo -l "xyz 字"
wait_for "xyz 字"

# A paste arrives as one paste, its line end made a new line.
tm set-buffer -b e2e "pasted text
second line"
tm paste-buffer -p -b e2e -t demo
wait_for "second line"
screen | grep -qF "pasted text" || fail "the first line of the paste is missing"

# Terminate: the program hears of it through its input, ends cleanly, gives the terminal back.
kill -TERM "$(cat "$pidfile")"
wait_for "demo exited 0"
wait_for "Tab: next window" absent
screen | grep -qF "shell before" || fail "the shell's screen was not restored"
echo "ok"
