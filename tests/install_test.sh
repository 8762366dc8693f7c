#!/usr/bin/env bash
# Installs the build into a temporary prefix, then checks that both programs,
# their manual pages, copyright and changelog are where a user looks for
# them, that the installed bipartite answers the worked example with its
# exact transcript, and that the installed drawer reads that transcript back.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "$0")/worked_example.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in bipartite bipartite-draw; do
  test -x "$prefix/bin/$program" || { echo "no $prefix/bin/$program"; exit 1; }
  # The installed page is the source's, compressed.
  cmp <(gzip -dc "$prefix/share/man/man1/$program.1.gz") "$source_dir/doc/$program.1" ||
    { echo "installed manual page differs from doc/$program.1"; exit 1; }
done
for file in share/doc/bipartite/copyright share/doc/bipartite/changelog.gz; do
  test -f "$prefix/$file" || { echo "no $file"; exit 1; }
done

expect_worked_example "$prefix/bin/bipartite"
report=$(printf '%s' "$worked_example_transcript" | "$prefix/bin/bipartite-draw" -T text)
[[ "$report" == $'bipartite\nF: 0\nT: 1' ]] || { echo "installed drawer reports: $report"; exit 1; }
echo "installed programs and manual pages: ok"
