#!/usr/bin/env bash
# Names, with the Debian package that brings it, everything `make test` needs
# beyond what building and running need, and fails if anything is missing.
set -uo pipefail
missing=()

need_command() {  # command package
  command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
need_compile() {  # package compiler flags... (reads the program on stdin)
  local package=$1
  shift
  "$@" -x c++ - -o /dev/null >/dev/null 2>&1 || missing+=("$package")
}

need_command clang++ clang
need_command valgrind valgrind
need_command clang-format clang-format
need_command clang-tidy clang-tidy
need_command cppcheck cppcheck
need_command groff groff-base
need_command tmux tmux
need_command lintian lintian
need_command dpkg-shlibdeps dpkg-dev
need_command file file
need_command python3 python3
need_command gc graphviz
need_command chromium chromium
need_command chromedriver chromium-driver
need_command npm npm
# The page's test drives Chromium with selenium, from the Python on PATH or
# the system's.
python3 -c 'import selenium' 2>/dev/null || /usr/bin/python3 -c 'import selenium' 2>/dev/null ||
  missing+=("python3-selenium")
need_compile libgraphviz-dev c++ -fsyntax-only <<<'#include <graphviz/gvc.h>'
need_compile libgtest-dev c++ -fsyntax-only <<<'#include <gtest/gtest.h>'
[[ -f /usr/src/googletest/CMakeLists.txt ]] || missing+=("libgtest-dev")
if command -v clang++ >/dev/null 2>&1; then
  need_compile libclang-rt-14-dev clang++ -fsanitize=fuzzer <<<'
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }'
  need_compile "libc++-14-dev libc++abi-14-dev" clang++ -stdlib=libc++ <<<'
    #include <iostream>
    int main() { std::cout << 1; }'
fi

if [[ ! -f node_modules/axe-core/axe.min.js || ! -x node_modules/.bin/eslint ]]; then
  npm_missing="ESLint and axe-core, which npm ci installs from package-lock.json into node_modules"
fi
if ((${#missing[@]})) || [[ -n ${npm_missing:-} ]]; then
  [[ -n ${npm_missing:-} ]] && echo "make test needs $npm_missing"
  ((${#missing[@]})) || exit 1
fi
if ((${#missing[@]})); then
  packages=$(printf '%s\n' "${missing[@]}" | tr ' ' '\n' | sort -u | tr '\n' ' ')
  echo "make test needs packages this machine lacks: ${packages% }"
  echo "install them with: sudo apt-get install ${packages% }"
  exit 1
fi
