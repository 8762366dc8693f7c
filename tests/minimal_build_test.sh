#!/usr/bin/env bash
# Builds the programs as a newcomer without GoogleTest would: configuring
# must say in one line what to install for the tests and leave them out, and
# the bipartite built must answer the worked example with its exact
# transcript.
# Usage: minimal_build_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$(dirname "$0")/worked_example.sh"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

configure=$(cmake -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1)
notice=$(grep -v '^--' <<<"$configure" | grep -v '^$' || true)
expected='GoogleTest not found, so the tests are left out: install libgtest-dev to build them.'
[[ "$notice" == "$expected" ]] || { echo "configure said: $configure"; exit 1; }
[[ ! -e "$build/tests" ]] || { echo "tests configured without GoogleTest"; exit 1; }

cmake --build "$build" --target bipartite -j "$(nproc)" >/dev/null
expect_worked_example "$build/bipartite"
echo "minimal build: ok"
