#!/usr/bin/env bash
# Checks the two Debian packages as a user receives them: exactly the
# expected files each, a synopsis, a description and worked-out
# dependencies, no lintian error or warning, and unpacked programs that are
# stripped and answer the test tables to the byte: bipartite every
# transcript, bipartite-draw every session.
# Usage: package_test.sh RELEASE_BUILD_DIR PROGRAM_TESTS
set -euo pipefail
build=$1
program_tests=$2
shopt -s nullglob

# The files of package $1, as `dpkg-deb -c` lists them, sorted.
expected_files() {
  printf '%s\n' ./usr/ ./usr/bin/ "./usr/bin/$1" ./usr/share/ ./usr/share/doc/ \
    "./usr/share/doc/$1/" "./usr/share/doc/$1/changelog.gz" "./usr/share/doc/$1/copyright" \
    ./usr/share/man/ ./usr/share/man/man1/ "./usr/share/man/man1/$1.1.gz" | sort
}

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for package in bipartite bipartite-draw; do
  debs=("$build/${package}"_[0-9]*.deb)
  ((${#debs[@]} == 1)) || { echo "expected one $package package in $build: ${debs[*]}"; exit 1; }
  deb=${debs[0]}
  echo "package: $deb"
  diff <(expected_files "$package") <(dpkg-deb -c "$deb" | awk '{print $6}' | sort) ||
    { echo "unexpected file list in $deb"; exit 1; }
  for field in Description Depends; do
    [[ -n $(dpkg-deb -f "$deb" "$field") ]] || { echo "$deb: no $field"; exit 1; }
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "depends: $depends"
  grep -q libc6 <<<"$depends" || { echo "$deb: Depends lacks libc6"; exit 1; }
  # bipartite needs nothing of Graphviz; the drawer needs its libraries.
  if [[ $package == bipartite ]]; then
    ! grep -qE 'libgvc|libcgraph' <<<"$depends" || { echo "$deb depends on Graphviz"; exit 1; }
  else
    grep -q libgvc <<<"$depends" && grep -q libcgraph <<<"$depends" ||
      { echo "$deb lacks Graphviz's libraries"; exit 1; }
  fi
  # Info tags are shown but pass; an error or a warning fails.
  lintian --display-info --fail-on error,warning "$deb"
  dpkg-deb -x "$deb" "$unpacked"
  program=$unpacked/usr/bin/$package
  file "$program" | grep -q ', stripped' || { echo "not stripped: $(file "$program")"; exit 1; }
done

# The test harness fails when a program it is given is not the one it runs.
BIPARTITE_PROGRAM=$unpacked/usr/bin/bipartite BIPARTITE_DRAW_PROGRAM=$unpacked/usr/bin/bipartite-draw \
  "$program_tests" --gtest_filter='*DialogueTranscript.*:*DrawSession.*' --gtest_brief=1
echo "packages: ok"
