#!/usr/bin/env bash
# Nothing typed is lost when the terminal goes: text typed into two files and an untitled buffer,
# the pane killed under the editor, the editor started again offers the three texts, and "Yes"
# shows them exactly as typed. The files themselves are untouched. Terminate and interrupt sent
# by another program keep what was typed the same way.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
printf 'alpha\n' > "$work/a.txt"
printf 'beta\n' > "$work/b.txt"

# Starts the editor in a new session; the server of the last one may still be going away.
start_editor() {
  for _ in $(seq 1 50); do tm ls >/dev/null 2>&1 || break; sleep 0.1; done
  for _ in $(seq 1 30); do
    tm new-session -d -s kel -x 100 -y 30 "cd '$work'; TERM=tmux-256color '$kel' $*; sleep 60" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "tmux did not start"
}

start_editor a.txt b.txt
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
start_editor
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

# Ends the editor of the pane with a signal and waits for it to go.
signal_editor() {
  local pid
  pid=$(pgrep -P "$(tm display -p -t kel '#{pane_pid}')" -x kel | head -1)
  [ -n "$pid" ] || fail "the editor's process was not found"
  kill "-$1" "$pid"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "the editor still runs after SIG$1"
}
autosaved() { cat "$KEL_HOME"/~*.sav 2>/dev/null; }
count() { ls "$KEL_HOME" | grep -c '^~[0-9]*\.sav$'; }

# Terminate: the recovered buffers, typed into again, are autosaved anew into their files.
tm send-keys -t kel -l "then more "
wait_for "then more"
signal_editor TERM
grep -qF "then more" <<<"$(autosaved)" || fail "the text typed before SIGTERM was not autosaved"
[ "$(count)" = 3 ] || fail "$(count) autosave files after SIGTERM, not 3"

# Interrupt from another program: No keeps the files, and a new buffer typed into is kept too.
tm kill-server >/dev/null 2>&1
start_editor
wait_for "Open them now?"
tm send-keys -t kel n
wait_for "Open them now?" absent
tm send-keys -t kel -l "after an interrupt"
wait_for "after an interrupt"
signal_editor INT
[ "$(count)" = 4 ] || fail "$(count) autosave files after SIGINT, not 4"
grep -qF "after an interrupt" <<<"$(autosaved)" || fail "the text typed before SIGINT was not autosaved"
echo "ok"
