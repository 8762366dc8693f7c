#!/usr/bin/env bash
# Installs the build into a temporary prefix, then checks that the program,
# its manual page, copyright and changelog are where a user looks for them,
# and that the installed program answers the worked example exactly as the
# built one does (whose output the transcript tests check to the byte).
# Usage: install_test.sh BUILD_DIR BUILT_PROGRAM
set -euo pipefail
build=$1
built=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/bipartite" || { echo "no $prefix/bin/bipartite"; exit 1; }
for file in share/man/man1/bipartite.1.gz share/doc/bipartite/copyright \
  share/doc/bipartite/changelog.gz; do
  test -f "$prefix/$file" || { echo "no $file"; exit 1; }
done
# The installed page is the source's, compressed.
cmp <(gzip -dc "$prefix/share/man/man1/bipartite.1.gz") "$(dirname "$0")/../doc/bipartite.1" ||
  { echo "installed manual page differs from doc/bipartite.1"; exit 1; }

input=$'2\n0 1\n-1 -1\n'
installed_output=$(printf '%s' "$input" | "$prefix/bin/bipartite"; echo "status $?")
built_output=$(printf '%s' "$input" | "$built"; echo "status $?")
if [[ "$installed_output" != "$built_output" ]]; then
  diff <(echo "$built_output") <(echo "$installed_output")
  exit 1
fi
[[ "$installed_output" == *$'That graph is a bipartite graph\nstatus 0' ]] || {
  echo "unexpected ending: $installed_output"
  exit 1
}
echo "installed program and manual page: ok"
