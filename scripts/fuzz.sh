#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a bounded time with a
# fixed seed: scripts/fuzz.sh [seconds each, default 60] [extra libFuzzer flags...]
# Without clang and its fuzzer runtime (scripts/deps.sh installs them) it says so and skips.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}; shift || true

if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "fuzz: skipped, no clang++ with its fuzzer runtime (scripts/deps.sh installs them)"
  exit 0
fi

dir=build-fuzz
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKEL_FUZZ=ON >/dev/null
cmake --build "$dir" --target fuzz_magic fuzz_tty_input -j"$(nproc)" >/dev/null

# Seeds for the pattern matcher: flags, start, pattern, NUL, line.
corpus=$dir/corpus/magic
mkdir -p "$corpus"
printf '\x00\x00a*b\x00xaxxbxb' >"$corpus/seed-greedy"
printf '\x01\x02[~0-9]@\xc3\xa9\x00ab\xc3\xa912\xff' >"$corpus/seed-class"
printf '\x02\x00<foo[\\t ]@>\x00foo \t' >"$corpus/seed-anchors"
printf '\x00\x05*a*a*a*b\x00aaaaaaaaaaaaaaaaaaaa' >"$corpus/seed-stars"

# Seeds for the input decoder: piece size, then what a terminal sends.
tty=$dir/corpus/tty_input
mkdir -p "$tty"
printf '\x03a\x1b[1;5A\x1b[<0;5;3M\x1b[200~p\rq\x1b[201~\xe4\xb8\xad' >"$tty/seed-mixed"
printf '\x07\x1b]11;rgb:0/0/0\x1b\\\x1bP1$r0m\x1b\\\x1b_Gi=1\x07x' >"$tty/seed-strings"
printf '\x01\x1b[27;5;49~\x1b[97;5u\x1bOA\x1b\x1b[B\x1b[M !!\x1b' >"$tty/seed-keys"

run() {
  echo "fuzz: $1 for ${secs}s"
  local log=$dir/$1.log status=0
  "$dir/fuzz/$1" -max_total_time="$secs" -seed=1 -max_len="$2" -timeout=10 -artifact_prefix="$dir/" "${@:4}" "$3" >"$log" 2>&1 || status=$?
  grep -E '^(Done|==[0-9]+==|SUMMARY|decoder:|.*differs)' "$log" || true
  [ "$status" -eq 0 ] || { echo "fuzz: $1 found a fault (see $log)"; return 1; }
}
run fuzz_magic 512 "$corpus" "$@"
run fuzz_tty_input 4096 "$tty" "$@"
