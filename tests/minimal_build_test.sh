#!/usr/bin/env bash
# Builds the program as a newcomer without GoogleTest would: configuring
# must say in one line what to install for the tests and leave them out,
# and the program built must answer the worked example exactly as the
# tested build does.
# Usage: minimal_build_test.sh TESTED_PROGRAM
set -euo pipefail
tested=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

configure=$(cmake -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1)
notice=$(grep -v '^--' <<<"$configure" | grep -v '^$' || true)
expected='GoogleTest not found, so the tests are left out: install libgtest-dev to build them.'
[[ "$notice" == "$expected" ]] || { echo "configure said: $configure"; exit 1; }
[[ ! -e "$build/tests" ]] || { echo "tests configured without GoogleTest"; exit 1; }

cmake --build "$build" --target bipartite -j "$(nproc)" >/dev/null
input=$'2\n0 1\n-1 -1\n'
[[ "$("$build/bipartite" <<<"$input"; echo "status $?")" == \
  "$("$tested" <<<"$input"; echo "status $?")" ]] || { echo "program differs"; exit 1; }
echo "minimal build: ok"
