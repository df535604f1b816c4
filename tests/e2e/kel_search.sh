#!/usr/bin/env bash
# Find and Replace in a real terminal (tmux): Ctrl+S finds a word and marks it, Ctrl+A finds the
# next one, Ctrl+R asks in the confirmation dialog, which Yes, No and Esc answer.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
printf 'a cat here\nno dog\nthe cat and the cat\nlast cat\n' > "$work/pets.txt"

cursor() { tm display -p -t kel '#{cursor_x},#{cursor_y}'; }
# The cursor at x,y of the screen: where the terminal shows it, or what the status line says
# of it (row y is line y of the file, column x + 1).
cursor_at() {
  local x=${1%,*} y=${1#*,}
  for _ in $(seq 1 50); do
    [ "$(cursor)" = "$1" ] && return 0
    screen | tail -n 1 | grep -q "^ Line $y Col $((x + 1))\b" && return 0
    sleep 0.1
  done
  fail "the cursor is at $(cursor), not $1 ($2)"
}

tm new-session -d -s kel -x 80 -y 25 "cd '$work'; TERM=tmux-256color '$kel' pets.txt; sleep 60" ||
  fail "tmux did not start"
wait_for "a cat here"

# Find "cat": the cursor behind the first one (row 1 is the first text row).
tm send-keys -t kel C-s
wait_for "Pattern:"
tm send-keys -t kel -l "cat"
tm send-keys -t kel Enter
wait_for "Pattern:" absent
cursor_at "5,1" "after Find"
tm send-keys -t kel C-a
cursor_at "7,3" "after Find Again"

# Replace from the top, one by one: Yes, No, then Esc; then look at the text.
tm send-keys -t kel C-Home
tm send-keys -t kel C-r
wait_for "Replacement:"
tm send-keys -t kel -l "cat"
tm send-keys -t kel Tab
tm send-keys -t kel -l "cow"
tm send-keys -t kel Enter
wait_for "Replace this occurrence?"
tm send-keys -t kel y
wait_for "a cow here"
tm send-keys -t kel n
tm send-keys -t kel y
tm send-keys -t kel Escape
wait_for "Replace this occurrence?" absent
# The dialog lay over the top rows; now all of the text shows.
screen | grep -qF "the cat and the cow" || fail "No and Yes did not act on the second line"
screen | grep -qF "last cat" || fail "Cancel did not leave the rest"
echo "ok"
