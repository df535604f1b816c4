#!/usr/bin/env bash
# Printing in a real terminal (tmux): the File menu's Printer Setup lists the printers, Page
# Setup sets the footer, and Print writes the pages of the TEXT printer beside the file.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
mkdir -p "$work/home"
printf '[windows]\ndevice=Text,TEXT,FILE:\n' > "$work/home/win.ini"
printf 'first line\nsecond line\n' > "$work/notes.txt"

tm new-session -d -s kel -x 80 -y 25 "cd '$work'; TERM=tmux-256color '$kel' notes.txt; sleep 60" ||
  fail "tmux did not start"
wait_for "first line"

tm send-keys -t kel M-f
tm send-keys -t kel u
wait_for "Printer Setup"
wait_for "Text on FILE:"
tm send-keys -t kel Escape
wait_for "Printer Setup" absent

tm send-keys -t kel M-f
tm send-keys -t kel g
wait_for "Page Setup"
tm send-keys -t kel Tab
tm send-keys -t kel End
for _ in $(seq 1 10); do tm send-keys -t kel BSpace; done
tm send-keys -t kel -l "Sheet %p"
tm send-keys -t kel Enter
wait_for "Page Setup" absent

tm send-keys -t kel M-f
tm send-keys -t kel p
out="$work/notes.txt.txt"
for _ in $(seq 1 50); do [ -s "$out" ] && break; sleep 0.1; done
[ -s "$out" ] || fail "Print wrote no $out"
grep -q "^first line$" "$out" || fail "the text is not in the printout: $(cat "$out")"
grep -q "^second line$" "$out" || fail "the second line is not in the printout"
grep -q "Sheet 1$" "$out" || fail "the footer set in Page Setup is not in the printout: $(cat "$out")"
grep -q "notes.txt" "$out" || fail "the header has no file name"
wait_for "first line"
echo "ok"
