#!/usr/bin/env bash
# cmake --install into a temporary prefix: the installed program runs, finds its help and its
# shipped key map, and its manual page and desktop entry are well formed.
set -u
build=$(cd "${1:?usage: kel_install.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
kel="$work/prefix/bin/kel"
[ -x "$kel" ] || fail "no bin/kel"
[ "$("$kel" --version)" = "Varnel Editor Version 1.00.16" ] || fail "the installed kel --version"
[ -x "$work/prefix/bin/kel-setup" ] || fail "no bin/kel-setup"
"$work/prefix/bin/kel-setup" --help | grep -q "usage: setup" || fail "kel-setup --help"
[ -f "$work/prefix/share/man/man1/kel.1" ] || fail "no manual page"
[ -f "$work/prefix/share/applications/kel.desktop" ] || fail "no desktop entry"
if [ -f "$build/kel/kel.hlp" ]; then
  [ -f "$work/prefix/share/kel/kel.hlp" ] || fail "no help file"
  # F1 in the installed copy, away from the build tree.
  screen=$(cd "$work" && KEL_HOME="$work/home" "$kel" --headless --size 80x20 --keys '<F1>')
  echo "$screen" | grep -q "Varnel Editor Help" || fail "F1 shows no help from the installed copy: $screen"
fi
if [ -f "$build/kel/common.key" ]; then
  [ -f "$work/prefix/share/kel/common.key" ] || fail "no common.key"
  # Loaded by its bare name in the Key Assignments dialog, Ctrl+O opens a file.
  out=$(cd "$work" && KEL_HOME="$work/home" "$kel" --headless --size 80x24 \
        --keys '<Alt+O>k<Alt+N>common.key<Alt+L><Alt+N><Enter><Ctrl+O>' 2>&1)
  echo "$out" | grep -q "Open File" || fail "the installed common.key gives Ctrl+O no Open: $out"
fi
if command -v man >/dev/null 2>&1; then
  out=$(MANWIDTH=80 man -l -P cat "$work/prefix/share/man/man1/kel.1" 2>&1) || fail "man -l failed: $out"
  echo "$out" | grep -q -- "--read-only" || fail "the manual page lacks its options"
  echo "$out" | grep -qi "warning" && fail "man warns: $out"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  # Its hints too: an entry in two main categories shows twice in the menus.
  out=$(desktop-file-validate "$work/prefix/share/applications/kel.desktop" 2>&1) && [ -z "$out" ] ||
    fail "desktop-file-validate: $out"
else
  echo "note: desktop-file-validate is not installed; the desktop entry is not validated"
fi
echo ok
