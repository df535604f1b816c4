#!/usr/bin/env bash
# Builds into build/ (or $1) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}; shift || true
scripts/build.sh "$dir" "$@"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
scripts/fuzz.sh 3  # a short run of each fuzz target, so that they stay honest
