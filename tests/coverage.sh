#!/usr/bin/env bash
# Prints the line coverage of the drawer's sources that the suite reached in
# the coverage build (gcov's counters, left by its last test run), file by
# file and in all. Usage: coverage.sh BUILD
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
sources=(src/proof/*.cpp src/picture/*.cpp src/page/*.cpp src/draw/*.cpp src/io/source.cpp src/io/output_file.cpp)
printf '| source | lines | reached | coverage |\n|---|---|---|---|\n'
total=0
reached=0
for source in "${sources[@]}"; do
  object=$(find "$build/src" -name "$(basename "$source").gcda" -path "*$(basename "$(dirname "$source")")*" | head -1)
  [[ -n $object ]] || { echo "coverage: no counters for $source; run make coverage"; exit 1; }
  # gcov's summary of the source itself, not of the headers it includes.
  read -r percent lines < <(gcov -n "$object" 2>/dev/null |
    awk -v want="$PWD/$source" '$0 == "File '\''" want "'\''" { found = 1; next }
      found && /^Lines executed:/ { split($2, p, ":"); sub("%", "", p[2]); print p[2], $4; exit }')
  hit=$(awk -v p="$percent" -v n="$lines" 'BEGIN { printf "%d", p * n / 100 + 0.5 }')
  printf '| %s | %d | %d | %.1f%% |\n' "$source" "$lines" "$hit" "$percent"
  total=$((total + lines))
  reached=$((reached + hit))
done
awk -v t=$total -v r=$reached 'BEGIN { printf "| all | %d | %d | %.1f%% |\n", t, r, 100 * r / t }'
