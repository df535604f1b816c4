#!/usr/bin/env bash
# kel --wait with an editor running in a real terminal (tmux): the waiting copy hands its file
# over and returns only when the file's window is closed; git commit with GIT_EDITOR="kel --wait"
# takes the message typed into the running editor.
set -u
session=kel
source "$(dirname "$0")/tmux_lib.bash"
e2e_start "${1:-}"
printf 'the running copy\n' > "$work/first.txt"
printf 'waited upon\n' > "$work/note.txt"

tm new-session -d -s kel -x 100 -y 30 "cd '$work'; TERM=tmux-256color '$kel' first.txt; sleep 60" ||
  fail "tmux did not start"
wait_for "the running copy"
for _ in $(seq 1 50); do [ -S "$KEL_HOME/kel.sock" ] && break; sleep 0.1; done

# The waiting copy, in a window of its own; its status goes to a file once it returns.
tm new-window -d -t kel -n waiting "cd '$work'; '$kel' --wait +1 note.txt > '$work/wait.out'; echo \$? > '$work/wait.status'"
wait_for "waited upon"
sleep 0.5
[ ! -e "$work/wait.status" ] || fail "the waiting copy returned while its window was open: $(cat "$work/wait.out")"
grep -q "waiting for its windows" "$work/wait.out" || fail "the waiting copy said '$(cat "$work/wait.out")'"
tm send-keys -t kel:0 C-F4
wait_for "waited upon" absent
for _ in $(seq 1 50); do [ -s "$work/wait.status" ] && break; sleep 0.1; done
[ "$(cat "$work/wait.status" 2>/dev/null)" = 0 ] || fail "the waiting copy did not return 0 after the close"

# git commit in a repository of its own, the message typed into the running editor.
if command -v git >/dev/null 2>&1; then
  repo="$work/repo"
  git init -q "$repo" && cd "$repo" && git config user.name Tester && git config user.email t@example.invalid &&
    echo x > x && git add x || fail "no repository"
  tm new-window -d -t kel -n git "cd '$repo'; GIT_EDITOR='$kel --wait' git commit -q > '$work/git.out' 2>&1; echo \$? > '$work/git.status'"
  wait_for "COMMIT_EDITMSG"
  wait_for "Please enter the commit message"
  tm send-keys -t kel:0 -l "Typed in the running editor"
  wait_for "Typed in the running editor"
  tm send-keys -t kel:0 F2
  sleep 0.3
  [ ! -e "$work/git.status" ] || fail "git went on before the window was closed"
  tm send-keys -t kel:0 C-F4
  for _ in $(seq 1 50); do [ -s "$work/git.status" ] && break; sleep 0.1; done
  [ "$(cat "$work/git.status" 2>/dev/null)" = 0 ] || fail "git commit failed: $(cat "$work/git.out")"
  [ "$(git -C "$repo" log -1 --format=%s)" = "Typed in the running editor" ] ||
    fail "the commit's message is '$(git -C "$repo" log -1 --format=%s)'"
else
  echo "note: git is not installed; the commit through the running editor is not tried"
fi
echo ok
