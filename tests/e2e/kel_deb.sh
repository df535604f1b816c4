#!/usr/bin/env bash
# The Debian package: cpack -G DEB makes it, dpkg -i installs it (the installed kel runs), and
# dpkg -r removes every file it installed. Installing touches the machine, so this runs only as
# root, where no kel is installed (or in the way under /usr), and says why it skips otherwise.
set -u
build=$(cd "${1:?usage: kel_deb.sh BUILD_DIR}" && pwd)
skip() {
  echo "skipped: $1"
  exit 0
}
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
[ "$(id -u)" = 0 ] || skip "installing a package needs root"
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: $build is not configured"; exit 1; }

work=$(mktemp -d)
installed=
cleanup() {
  [ -n "$installed" ] && dpkg -P kel >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $1"
  exit 1
}
# Two runs at once (two build trees on one machine) would install over each other.
exec 8>/tmp/kel-deb-test.lock
flock 8

dpkg -s kel >/dev/null 2>&1 && skip "a kel package is installed on this machine"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/kel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package made: $(tail -5 "$work/cpack.log")"
dpkg-deb -f "$deb" Depends | grep -q "libc6" || fail "no dependencies computed: $(dpkg-deb -f "$deb" Depends)"

# What the package holds, and which of its paths the machine had before (folders such as
# /usr/bin): those must stay, every other one must go with the package.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$' >"$work/contents"
while read -r p; do
  if [ -e "$p" ] || [ -L "$p" ]; then
    [ -d "$p" ] && [ ! -L "$p" ] || skip "$p is in the way of the package"
    echo "$p"
  fi
done <"$work/contents" >"$work/before"

# dpkg waits for nobody: another installation holding its lock is waited for here, briefly.
for _ in $(seq 1 60); do
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 && { installed=1; break; }
  grep -qi "lock" "$work/dpkg.log" || break
  sleep 1
done
[ -n "$installed" ] || fail "dpkg -i: $(cat "$work/dpkg.log")"
[ "$(/usr/bin/kel --version)" = "Varnel Editor Version 1.00.16" ] || fail "the installed kel --version"
[ -f /usr/share/man/man1/kel.1 ] || [ -f /usr/share/man/man1/kel.1.gz ] || fail "no manual page installed"
screen=$(cd "$work" && KEL_HOME="$work/home" /usr/bin/kel --headless --size 80x20 --keys '<F1>' 2>&1)
echo "$screen" | grep -q "Varnel Editor Help" || fail "F1 shows no help from the package's kel: $screen"
if command -v readelf >/dev/null 2>&1; then
  for p in /usr/bin/kel /usr/bin/kel-setup; do
    readelf -S "$p" | grep -q '\.debug_' && fail "the packaged $p keeps its debugging sections"
  done
fi
dpkg -L kel >"$work/listed" || fail "dpkg -L"

for _ in $(seq 1 60); do
  dpkg -r kel >"$work/dpkg.log" 2>&1 && { installed=; break; }
  grep -qi "lock" "$work/dpkg.log" || break
  sleep 1
done
[ -z "$installed" ] || fail "dpkg -r: $(cat "$work/dpkg.log")"
left=
while read -r p; do
  [ "$p" = "/." ] && continue
  grep -qxF -- "$p" "$work/before" && continue
  if [ -e "$p" ] || [ -L "$p" ]; then left="$left $p"; fi
done <"$work/listed"
[ -z "$left" ] || fail "dpkg -r left:$left"
while read -r p; do [ -d "$p" ] || fail "$p, there before, went with the package"; done <"$work/before"
dpkg -s kel 2>/dev/null | grep -q "^Status: install" && fail "dpkg still has kel installed"
echo ok
