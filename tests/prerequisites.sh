#!/usr/bin/env bash
# Sets up everything `make test` needs beyond what building and running
# need: the Debian packages this machine lacks, installed with apt-get
# (through sudo when not root), and the npm packages of package-lock.json,
# installed with npm ci into the project's own node_modules. Nothing is
# installed when nothing is missing. Where it cannot install (not Debian or
# Ubuntu, no root and no sudo, no apt-get or npm, no network), it names
# exactly what is missing and how to get it, and fails before any test runs.
# Run from the project's folder, as make does.
set -uo pipefail

# The Debian packages the tests need that this machine lacks, each once.
missing_packages() {
  local missing=()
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
  # The page's test in the other engines: Firefox through WebDriver BiDi,
  # over python3-websocket, and WebKitGTK's driver in a virtual display.
  need_command firefox-esr firefox-esr
  need_command WebKitWebDriver webkit2gtk-driver
  [[ -x /usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser ]] || missing+=("webkit2gtk-driver")
  need_command xvfb-run xvfb
  # The page a session is typed into: the dialogue in WebAssembly.
  need_command em++ emscripten
  # The page's screens are tested under three font sets, each a folder of
  # these packages.
  [[ -d /usr/share/fonts/truetype/dejavu ]] || missing+=("fonts-dejavu-core")
  [[ -d /usr/share/fonts/truetype/liberation ]] || missing+=("fonts-liberation")
  [[ -d /usr/share/fonts/opentype/urw-base35 ]] || missing+=("fonts-urw-base35")
  need_command xauth xauth
  # The page's test drives Chromium with selenium, from the Python on PATH
  # or the system's.
  python3 -c 'import selenium' 2>/dev/null || /usr/bin/python3 -c 'import selenium' 2>/dev/null ||
    missing+=("python3-selenium")
  python3 -c 'import websocket' 2>/dev/null || /usr/bin/python3 -c 'import websocket' 2>/dev/null ||
    missing+=("python3-websocket")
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
  ((${#missing[@]})) && printf '%s\n' "${missing[@]}" | tr ' ' '\n' | sort -u | tr '\n' ' '
}

npm_missing() {
  [[ -f node_modules/axe-core/axe.min.js && -x node_modules/.bin/eslint &&
    -f node_modules/@viz-js/viz/dist/viz-global.js ]] || echo missing
}

# How to run apt-get here, or nothing when it cannot be run.
installer() {
  [[ -f /etc/debian_version ]] && command -v apt-get >/dev/null 2>&1 || return
  if ((EUID == 0)); then
    echo "env"
  elif command -v sudo >/dev/null 2>&1; then
    echo "sudo env"
  fi
}

installed=
packages=$(missing_packages)
packages=${packages% }
if [[ -n $packages ]]; then
  installed=yes
  run=$(installer)
  if [[ -z $run ]]; then
    echo "make test needs packages this machine lacks: $packages"
    if [[ -f /etc/debian_version ]]; then
      echo "install them as root with: apt-get install $packages"
    else
      echo "install them with your system's package manager (these are Debian's names for them)"
    fi
    exit 1
  fi
  echo "make test installs the packages this machine lacks: $packages"
  # shellcheck disable=SC2086 # the packages are words on purpose
  $run DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    $run DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $packages ||
    { echo "make test could not install: $packages"; exit 1; }
  still=$(missing_packages)
  [[ -z $still ]] || { echo "make test still lacks, after installing: ${still% }"; exit 1; }
fi

if [[ -n $(npm_missing) ]]; then
  if ! command -v npm >/dev/null 2>&1; then
    echo "make test needs npm, Node.js's package manager, for ESLint, axe-core and viz.js"
    exit 1
  fi
  installed=yes
  echo "make test installs ESLint, axe-core and viz.js from package-lock.json into node_modules"
  npm ci --no-audit --no-fund --loglevel=error || { echo "make test could not run npm ci"; exit 1; }
fi

[[ -n $installed ]] || echo "make test has everything it needs"
