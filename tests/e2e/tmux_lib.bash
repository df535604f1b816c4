# Shared by the end-to-end scripts: a private tmux server and the screen of one session.
# Set `session` before calling; `tm` talks to the private server, which the caller's trap kills.
sock="kel-e2e-$$"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
screen() { tm capture-pane -p -t "$session"; }
fail() {
  echo "FAIL: $1"
  echo "--- screen ---"
  screen
  exit 1
}
# Waits up to 5 s for text to appear on the screen (or, with !, to go).
wait_for() {
  local want=$1 absent=${2:-}
  for _ in $(seq 1 50); do
    if [ -z "$absent" ]; then screen | grep -qF -- "$want" && return 0
    else screen | grep -qF -- "$want" || return 0; fi
    sleep 0.1
  done
  fail "${absent:+no longer }'$want' on screen"
}
# The usual start of a script: `build` and `kel` from the build folder ($1; skips without tmux),
# a work folder with the editor's home in it, both gone with the private server at the end.
e2e_start() {
  build=$(cd "${1:?usage: $(basename "$0") BUILD_DIR}" && pwd)
  kel="$build/kel/kel"
  if ! command -v tmux >/dev/null 2>&1; then
    echo "skipped: tmux is not installed"
    exit 0
  fi
  [ -x "$kel" ] || { echo "FAIL: $kel not built"; exit 1; }
  work=$(mktemp -d)
  trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
  export KEL_HOME="$work/home"
}
