#!/usr/bin/env bash
# Run without captured output in a real terminal (tmux): the command gets the terminal, reads a
# line typed at it, and the editor's screen and text come back; a command interrupted with
# Ctrl+C ends alone, the editor goes on.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
printf 'the text stays\n' > "$work/a.txt"

tm new-session -d -s kel -x 80 -y 25 \
  "cd '$work'; TERM=tmux-256color '$kel' a.txt; echo \"kel exited \$?\"; sleep 60" ||
  fail "tmux did not start"
wait_for "the text stays"
tm send-keys -t kel -l "typed "  # a change the run must not lose

# File > Run..., a command that asks for a line on the terminal.
run_command() {
  tm send-keys -t kel M-f
  wait_for "Run..."
  tm send-keys -t kel r
  wait_for "Current directory is"
  tm send-keys -t kel -l "$1"
  tm send-keys -t kel Enter
}
run_command "printf 'name? '; read n; echo \"hello \$n\" > answer.txt"
wait_for "name?"
tm send-keys -t kel -l "world"
tm send-keys -t kel Enter
wait_for "Press Enter to return to the editor"
tm send-keys -t kel Enter
wait_for "typed the text stays"
[ "$(cat "$work/answer.txt" 2>/dev/null)" = "hello world" ] || fail "the command did not read its line"

# Ctrl+C reaches the command, not the editor.
run_command "echo sleeping; sleep 30; echo woke > woke.txt"
wait_for "sleeping"
tm send-keys -t kel C-c
wait_for "Press Enter to return to the editor"
tm send-keys -t kel Enter
wait_for "typed the text stays"
[ -e "$work/woke.txt" ] && fail "the command was not interrupted"
screen | grep -q "kel exited" && fail "the editor ended"

# The editor still takes keys, and ends as usual.
tm send-keys -t kel M-F4
wait_for "Save before closing"
tm send-keys -t kel n
wait_for "kel exited 0"
echo "ok"
