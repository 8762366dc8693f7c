#!/usr/bin/env bash
# Builds the programs as a newcomer without GoogleTest and Graphviz would:
# configuring must say in one line each what to install for the tests and
# for the pictures and leave them out; the bipartite built must answer the
# worked example with its exact transcript, and the bipartite-draw built
# report it as text, its default there, and refuse a picture format, named
# by -T or by the output's extension, and the page a session is typed into.
# Usage: minimal_build_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$(dirname "$0")/worked_example.sh"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# Graphviz's headers and libraries are hidden by ignoring the folders that
# hold them.
graphviz_folders="$(dirname "$(find /usr/include /usr/local/include -name gvc.h -path '*graphviz*' \
  2>/dev/null | head -n 1)" 2>/dev/null);/usr/include;/usr/local/include;/usr/lib/x86_64-linux-gnu"
configure=$(cmake -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  "-DCMAKE_IGNORE_PATH=$graphviz_folders" 2>&1)
notice=$(grep -v '^--' <<<"$configure" | grep -v '^$' || true)
expected='Graphviz not found, so bipartite-draw has -T text alone: install libgraphviz-dev for its pictures.
GoogleTest not found, so the tests are left out: install libgtest-dev to build them.'
[[ "$notice" == "$expected" ]] || { echo "configure said: $configure"; exit 1; }
[[ ! -e "$build/tests" ]] || { echo "tests configured without GoogleTest"; exit 1; }

cmake --build "$build" --target bipartite bipartite-draw -j "$(nproc)" >/dev/null
expect_worked_example "$build/bipartite"
report=$(printf '%s' "$worked_example_transcript" | "$build/bipartite-draw")
[[ "$report" == $'bipartite\nF: 0\nT: 1' ]] || { echo "drawer reports: $report"; exit 1; }
refusal=$(printf '%s' "$worked_example_transcript" | "$build/bipartite-draw" -T svg 2>&1 && exit 1 || true)
[[ "$refusal" == "bipartite-draw: unknown format 'svg' (this build has text); try 'bipartite-draw --help'" ]] ||
  { echo "drawer without Graphviz says: $refusal"; exit 1; }
# A picture's name asks for a format that is not built: nothing is written.
named=$(printf '%s' "$worked_example_transcript" | "$build/bipartite-draw" -o "$build/graph.png" 2>&1 && exit 1 || true)
[[ "$named" == "bipartite-draw: the name '$build/graph.png' asks for png, which this build lacks (it has text); try 'bipartite-draw --help'" ]] ||
  { echo "drawer without Graphviz, asked for graph.png, says: $named"; exit 1; }
[[ ! -e "$build/graph.png" ]] || { echo "drawer without Graphviz wrote graph.png"; exit 1; }
# Nor has it the page a session is typed into: it says why, with status 2.
live=$("$build/bipartite-draw" -T html --live 2>&1 && exit 1 || echo "status $?")
[[ "$live" == "bipartite-draw: this build has no --live page: it was built without Graphviz and emscripten; install libgraphviz-dev and emscripten and build again
status 2" ]] || { echo "drawer without Graphviz, asked for --live, says: $live"; exit 1; }
echo "minimal build: ok"
