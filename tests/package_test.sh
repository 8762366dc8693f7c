#!/usr/bin/env bash
# Checks the Debian package as a user receives it: exactly the expected
# files, a synopsis, a description and worked-out dependencies, no lintian
# error or warning, and an unpacked program that is stripped and answers
# every transcript of the test table to the byte.
# Usage: package_test.sh RELEASE_BUILD_DIR PROGRAM_TESTS
set -euo pipefail
build=$1
program_tests=$2
shopt -s nullglob
packages=("$build"/bipartite_*.deb)
((${#packages[@]} == 1)) || { echo "expected one package in $build: ${packages[*]}"; exit 1; }
deb=${packages[0]}
echo "package: $deb"

expected_files='./usr/
./usr/bin/
./usr/bin/bipartite
./usr/share/
./usr/share/doc/
./usr/share/doc/bipartite/
./usr/share/doc/bipartite/changelog.gz
./usr/share/doc/bipartite/copyright
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/bipartite.1.gz'
diff <(echo "$expected_files") <(dpkg-deb -c "$deb" | awk '{print $6}' | sort) ||
  { echo "unexpected file list"; exit 1; }

for field in Description Depends; do
  [[ -n $(dpkg-deb -f "$deb" "$field") ]] || { echo "no $field"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libc6 || { echo "Depends lacks libc6"; exit 1; }

# Info tags are shown but pass; an error or a warning fails.
lintian --display-info --fail-on error,warning "$deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/bin/bipartite
file "$program" | grep -q ', stripped' || { echo "not stripped: $(file "$program")"; exit 1; }
BIPARTITE_PROGRAM=$program "$program_tests" --gtest_filter='*DialogueTranscript.*' --gtest_brief=1
echo "package: ok"
