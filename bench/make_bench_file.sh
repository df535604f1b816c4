#!/usr/bin/env bash
# Writes a deterministic text file of source-like lines for the benchmarks:
# bench/make_bench_file.sh [path, default /tmp/kel-bench.txt] [megabytes, default 100]
# The same arguments give the same bytes on every machine (its own random numbers, integer
# arithmetic only), and an existing file of the right size is kept.
set -euo pipefail
out=${1:-/tmp/kel-bench.txt}
mb=${2:-100}
bytes=$((mb * 1024 * 1024))
if [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq "$bytes" ]; then
  echo "$out"
  exit 0
fi
LC_ALL=C awk -v bytes="$bytes" '
function rnd(n) { seed = (seed * 16807) % 2147483647; return seed % n }
function name() { return names[1 + rnd(nnames)] }
BEGIN {
  seed = 20240611
  nnames = split("i j k n len count index offset buffer line text window handle result value " \
    "status flags size width height left top right bottom first last next prev node item key " \
    "entry table cursor column row mark block undo redo pattern match start end total limit " \
    "buffer_size line_count file_name tab_stop word_wrap", names, " ")
  nwords = split("the a of to and is this that when we it not for only then so if as " \
    "keeps moves starts ends holds gives takes line buffer window text caf\303\251 na\303\257ve " \
    "\342\200\224 r\303\251sum\303\251", words, " ")
  nkinds = split("int long char unsigned size_t uint32_t bool void", kinds, " ")
  written = 0
  depth = 0
  while (written < bytes) {
    r = rnd(20)
    if (r < 4) s = kinds[1 + rnd(nkinds)] " " name() " = " name() " + " rnd(1000) ";"
    else if (r < 6) s = "if (" name() " != " name() ") {"
    else if (r < 8) s = name() " = " name() "(" name() ", " rnd(100) ");"
    else if (r < 9) s = "for (" name() " = 0; " name() " < " name() "; " name() "++) {"
    else if (r < 10) s = "return " name() ";"
    else if (r < 12) s = "}"
    else if (r < 13) s = ""
    else if (r < 14) s = "while (" name() "->" name() " && " name() " > " rnd(64) ") {"
    else {
      s = "// " words[1 + rnd(nwords)]
      for (w = rnd(12); w > 0; w--) s = s " " words[1 + rnd(nwords)]
    }
    if (s ~ /\{$/) { ind = depth; depth = depth < 6 ? depth + 1 : depth }
    else if (s == "}") { depth = depth > 0 ? depth - 1 : 0; ind = depth }
    else ind = depth
    pad = substr("                        ", 1, 4 * ind)
    if (s == "") pad = ""
    s = pad s
    if (written + length(s) + 1 > bytes) s = substr("////////////////////////////////////////", 1, bytes - written - 1)
    print s
    written += length(s) + 1
  }
}' >"$out"
echo "$out"
