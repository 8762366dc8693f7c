#!/usr/bin/env bash
# make prerequisites as a fresh machine meets it, in a scratch copy of the
# Makefile and the set-up script: with every tool there it says so and
# installs nothing; with one tool hidden from PATH, and apt-get hidden too
# so that nothing can be installed, it names exactly that one and fails.
# Nothing is installed or removed: tools are hidden, never uninstalled.
# Usage: prerequisites_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/project/tests" "$scratch/bin"
cp "$source/Makefile" "$scratch/project/"
cp "$source/tests/prerequisites.sh" "$scratch/project/tests/"
ln -s "$source/node_modules" "$scratch/project/node_modules"

# A PATH of links to every command on the real one but those named.
path_without() {
  local hidden=" $* "
  local bin="$scratch/bin/without${hidden// /-}"
  mkdir -p "$bin"
  local folders
  IFS=: read -ra folders <<<"$PATH"
  for folder in "${folders[@]}"; do
    for tool in "$folder"/*; do
      local name=${tool##*/}
      [[ -x $tool && ! -e $bin/$name ]] || continue
      [[ $hidden == *" $name "* ]] || ln -s "$tool" "$bin/$name"
    done
  done
  echo "$bin"
}

fail() {
  echo "FAILED: $1"
  echo "--- make prerequisites said ---"
  cat "$scratch/out"
  exit 1
}

# Everything there: said so, and nothing installed (apt-get is hidden, so an
# attempt would fail).
PATH=$(path_without apt-get) make -s -C "$scratch/project" prerequisites >"$scratch/out" 2>&1 ||
  fail "with nothing missing, the set-up fails"
[[ $(cat "$scratch/out") == "make test has everything it needs" ]] ||
  fail "with nothing missing, it does not say so alone"

# tmux hidden: named alone, with the way to get it, and a failure.
if PATH=$(path_without apt-get tmux) make -s -C "$scratch/project" prerequisites \
  >"$scratch/out" 2>&1; then
  fail "with tmux missing and nothing to install it with, the set-up succeeds"
fi
grep -qx "make test needs packages this machine lacks: tmux" "$scratch/out" ||
  fail "tmux is not named alone"
grep -qx "install them as root with: apt-get install tmux" "$scratch/out" ||
  fail "the way to get tmux is not given"
echo "prerequisites: ok"
