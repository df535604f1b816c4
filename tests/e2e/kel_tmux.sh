#!/usr/bin/env bash
# The editor in a real terminal (tmux): a file shown with tabs expanded, a click placing the
# cursor, the scroll bar scrolling, a second copy handing its file over and saying so, Alt+F4
# ending it all with the terminal given back.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
{
  printf 'first line\n\tindented by a tab\n'
  for i in $(seq 3 60); do printf 'line %d\n' "$i"; done
} > "$work/long.txt"
printf 'handed over\n' > "$work/other.txt"

cursor() { tm display -p -t kel '#{cursor_x},#{cursor_y}'; }
# A press and release of the left button at a screen cell (0-based), as the terminal reports it.
click() {
  local x=$(($1 + 1)) y=$(($2 + 1))
  tm send-keys -t kel -l $'\e'"[<0;$x;${y}M"
  tm send-keys -t kel -l $'\e'"[<0;$x;${y}m"
}

tm new-session -d -s kel -x 80 -y 25 \
  "cd '$work'; printf 'shell before\n'; TERM=tmux-256color '$kel' long.txt; echo \"kel exited \$?\"; sleep 60" ||
  fail "tmux did not start"
wait_for "first line"
screen | grep -q '^        indented by a tab' || fail "the tab is not shown as blanks to its stop"
title=$(tm display -p -t kel '#{pane_title}')
case "$title" in *"Varnel Editor"*long.txt*) ;; *) fail "the terminal's title is '$title'" ;; esac
[ -S "$KEL_HOME/kel.sock" ] || fail "the running copy does not listen"

# A click in the text puts the cursor there; inside a tab's blanks, after the tab.
click 4 3
for _ in $(seq 1 30); do [ "$(cursor)" = "4,3" ] && break; sleep 0.1; done
[ "$(cursor)" = "4,3" ] || fail "the cursor is at $(cursor) after a click at 4,3"
click 3 2
for _ in $(seq 1 30); do [ "$(cursor)" = "8,2" ] && break; sleep 0.1; done
[ "$(cursor)" = "8,2" ] || fail "the cursor is at $(cursor) after a click into the tab"

# The scroll bar's down arrow (last column, the row above the status line) scrolls the text.
click 79 23
wait_for "first line" absent
screen | grep -q '^        indented by a tab' || fail "one click scrolled more than a line"

# A second copy in another window hands its file over and ends; the first shows it.
# It says so on its own terminal, naming the running copy's process.
tm new-window -d -t kel -n second "cd '$work'; '$kel' other.txt > '$work/second.out'; echo \"second exited \$?\" > '$work/second.txt'"
wait_for "handed over"
for _ in $(seq 1 50); do [ -s "$work/second.txt" ] && break; sleep 0.1; done
grep -q "second exited 0" "$work/second.txt" 2>/dev/null || fail "the second copy did not end well"
said=$(cat "$work/second.out")
pid=${said#kel: opened in the running editor (process }
pid=${pid%)}
[ "$said" = "kel: opened in the running editor (process $pid)" ] || fail "the second copy said '$said'"
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = kel ] || fail "process $pid is not the running editor"

# Alt+F4 ends the editor and gives the terminal back.
tm send-keys -t kel M-F4
wait_for "kel exited 0"
wait_for "handed over" absent
screen | grep -qF "shell before" || fail "the shell's screen was not restored"
[ ! -e "$KEL_HOME/kel.sock" ] || fail "the socket was left behind"
echo "ok"
