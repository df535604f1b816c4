#!/usr/bin/env bash
# Nothing typed is lost when the terminal goes: text typed into two files and an untitled buffer,
# the pane killed under the editor, the editor started again offers the three texts, and "Yes"
# shows them exactly as typed. The files themselves are untouched.
set -u
build=$(cd "${1:?usage: kel_hangup.sh BUILD_DIR}" && pwd)
kel="$build/kel/kel"
if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped: tmux is not installed"
  exit 0
fi
[ -x "$kel" ] || { echo "FAIL: $kel not built"; exit 1; }

work=$(mktemp -d)
session=kel
source "$(dirname "$0")/tmux_lib.bash"
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
export KEL_HOME="$work/home"
printf 'alpha\n' > "$work/a.txt"
printf 'beta\n' > "$work/b.txt"

tm new-session -d -s kel -x 100 -y 30 "cd '$work'; TERM=tmux-256color '$kel' a.txt b.txt; sleep 60" ||
  fail "tmux did not start"
wait_for "alpha"
pane_pid=$(tm display -p -t kel '#{pane_pid}')
tm send-keys -t kel -l "typed into a "
wait_for "typed into a alpha"
tm send-keys -t kel M-n  # the other window
wait_for "beta"
tm send-keys -t kel -l "typed into b "
wait_for "typed into b beta"
tm send-keys -t kel M-f
sleep 0.3
tm send-keys -t kel n  # File, New
sleep 0.5
tm send-keys -t kel -l "never saved"
wait_for "never saved"

# The terminal goes away under the editor.
editor=$(pgrep -P "$pane_pid" -x kel | head -1)
[ -n "$editor" ] || fail "the editor's process was not found"
tm kill-pane -t kel
for _ in $(seq 1 50); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "the editor still runs after its terminal went"
[ "$(cat "$work/a.txt")" = "alpha" ] || fail "a.txt was changed"
[ "$(cat "$work/b.txt")" = "beta" ] || fail "b.txt was changed"
n=$(ls "$KEL_HOME" | grep -c '^~[0-9]*\.sav$')
[ "$n" = 3 ] || fail "$n autosave files, not 3: $(ls -la "$KEL_HOME")"

# The next start offers them; Yes opens each as a view of its own.
tm new-session -d -s kel -x 100 -y 30 "cd '$work'; TERM=tmux-256color '$kel'; sleep 60" || fail "tmux did not start again"
wait_for "Open them now?"
screen | grep -qF "UNTITLED" || fail "the untitled buffer is not offered"
tm send-keys -t kel y
wait_for "Open them now?" absent
seen=""
for _ in 1 2 3 4; do
  sleep 0.5
  seen="$seen$(screen)"
  tm send-keys -t kel M-n
done
for text in "never saved" "typed into a alpha" "typed into b beta"; do
  grep -qF "$text" <<<"$seen" || fail "'$text' is not shown after Yes"
done
echo "ok"
