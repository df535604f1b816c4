#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs the pattern matcher's for a
# bounded time: scripts/fuzz.sh [seconds, default 60] [extra libFuzzer flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}; shift || true

scripts/deps.sh clang libclang-rt-dev  # -fsanitize=fuzzer links with clang's runtime

dir=build-fuzz
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKEL_FUZZ=ON >/dev/null
cmake --build "$dir" --target fuzz_magic -j"$(nproc)"

corpus=$dir/corpus/magic
mkdir -p "$corpus"
# A few seeds: flags, start, pattern, NUL, line.
printf '\x00\x00a*b\x00xaxxbxb' >"$corpus/seed-greedy"
printf '\x01\x02[~0-9]@\xc3\xa9\x00ab\xc3\xa912\xff' >"$corpus/seed-class"
printf '\x02\x00<foo[\\t ]@>\x00foo \t' >"$corpus/seed-anchors"
printf '\x00\x05*a*a*a*b\x00aaaaaaaaaaaaaaaaaaaa' >"$corpus/seed-stars"

"$dir/fuzz/fuzz_magic" -max_total_time="$secs" -max_len=512 -timeout=10 "$@" "$corpus"
