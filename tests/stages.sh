#!/usr/bin/env bash
# Runs make test's stages in turn, each as `make STAGE` with its output kept
# in build/logs/STAGE.log: one line as a stage starts and one as it ends,
# with its time; a stage that fails has its log printed whole and ends the
# run. The last line counts the stages that passed and failed.
#   tests/stages.sh STAGE...
set -uo pipefail
logs=build/logs
mkdir -p "$logs"
passed=0
began=$SECONDS
for stage in "$@"; do
  echo "make test: $stage ..."
  start=$SECONDS
  if make --no-print-directory "$stage" >"$logs/$stage.log" 2>&1; then
    passed=$((passed + 1))
    echo "make test: $stage passed in $((SECONDS - start)) s"
  else
    cat "$logs/$stage.log"
    echo "make test: $stage FAILED after $((SECONDS - start)) s (its log: $logs/$stage.log)"
    echo "stages: $passed passed, 1 failed"
    exit 1
  fi
done
echo "make test: every stage passed in $((SECONDS - began)) s"
echo "stages: $passed passed, 0 failed"
