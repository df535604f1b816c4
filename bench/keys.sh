#!/usr/bin/env bash
# Single keys through a pseudo-terminal of 120x40 on the 100 MB benchmark file, kel beside vim
# (skipped when vim is not installed): bench/keys.sh [BUILD_DIR, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
file=$(bench/make_bench_file.sh /tmp/kel-bench.txt 100)
vim=$(command -v vim || command -v vim.basic || true)
exec "$build/bench/bench_keys" "$build/kel/kel" "$file" ${vim:+"$vim"}
