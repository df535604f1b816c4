#!/usr/bin/env bash
# Opening a 100 MB source file of about 3 million lines and showing its first screen, against
# vim and wc -l on the same file: bench/open.sh [BUILD_DIR, default build]
# Makes the file (the same bytes on every machine) under /tmp when it is not there, installs
# vim-tiny when no vim is found (the comparison is skipped when that fails), then runs
# bench_open.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
file=/tmp/kel-open-100mb.c
bytes=$((100 * 1024 * 1024))
if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" -ne "$bytes" ]; then
  LC_ALL=C awk -v bytes="$bytes" '
  function rnd(n) { seed = (seed * 16807) % 2147483647; return seed % n }
  function id() { return v[1 + rnd(n)] }
  BEGIN {
    seed = 42
    n = split("index count length buffer offset column window cursor result status " \
              "first last width height total marker", v, " ")
    written = 0
    depth = 1
    while (written < bytes) {
      r = rnd(16)
      if (r < 5) s = id() " = " id() " + " id() " * " rnd(100) " - " id() ";"
      else if (r < 7) s = "if (" id() " < " id() "->" id() ") {"
      else if (r < 9) s = "}"
      else if (r < 11) s = id() " = " id() "(" id() ", " rnd(1000) ");"
      else if (r < 12) s = ""
      else if (r < 13) s = "return " id() " - " id() ";"
      else s = "// the " id() " of the " id() " and its " id() " or " id()
      if (s == "}") depth = depth > 1 ? depth - 1 : 1
      t = s == "" ? "" : substr("\t\t\t\t\t\t", 1, depth) s
      if (s ~ /\{$/ && depth < 6) depth++
      if (written + length(t) + 1 > bytes) t = substr("////////////////////////////////", 1, bytes - written - 1)
      print t
      written += length(t) + 1
    }
  }' > "$file.part"
  mv "$file.part" "$file"
fi
vim=$(command -v vim || command -v vim.tiny || command -v vi || true)
if [ -z "$vim" ]; then
  sudo=$([ "$(id -u)" -eq 0 ] && echo "" || echo sudo)
  { $sudo apt-get install -y vim-tiny >/dev/null 2>&1 && vim=$(command -v vim.tiny || true); } || true
fi
exec "$build/bench/bench_open" "$build/kel/kel" "$file" "${vim:-}"
