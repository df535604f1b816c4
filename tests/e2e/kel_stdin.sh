#!/usr/bin/env bash
# printf 'a\nb\n' | kel - in a real terminal (tmux): the two lines in an untitled buffer, the
# keys read from the terminal, not from the pipe; a copy reading its standard input runs on its
# own, while another copy runs.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
printf 'the running copy\n' > "$work/first.txt"

tm new-session -d -s kel -x 80 -y 20 "cd '$work'; TERM=tmux-256color '$kel' first.txt; sleep 60" ||
  fail "tmux did not start"
wait_for "the running copy"
for _ in $(seq 1 50); do [ -S "$KEL_HOME/kel.sock" ] && break; sleep 0.1; done

session=kel:piped
tm new-window -d -t kel -n piped \
  "cd '$work'; printf 'a\nb\n' | TERM=tmux-256color '$kel' -; echo \"kel exited \$?\"; sleep 60"
wait_for "Untitled-1"
[ "$(screen | sed -n 2p | sed 's/ *[^ ]$//')" = a ] || fail "the first line is not 'a'"
[ "$(screen | sed -n 3p | sed 's/ *[^ ]$//')" = b ] || fail "the second line is not 'b'"

tm send-keys -t "$session" -l "typed "
wait_for "typed a"
tm send-keys -t "$session" M-F4
wait_for "Untitled-1 has been changed"
tm send-keys -t "$session" n
wait_for "kel exited 0"

session=kel:0
screen | grep -q "the running copy" || fail "the running copy's screen changed"
screen | grep -q "Untitled" && fail "standard input was handed to the running copy"
echo ok
