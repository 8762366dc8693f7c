#include "failure.h"

#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "descriptor.h"
#include "output.h"

namespace failure {
namespace {

// Writes "bipartite: ", what and detail as one line with one call, and no
// allocation, so that it still works when memory has run out. Every message
// is far shorter than the line, and a line this short goes whole into a
// pipe. Nothing is left to tell if standard error fails too.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {}) {
  char line[256];
  std::size_t size = 0;
  for (std::string_view part :
       {std::string_view("bipartite: "), what, detail, std::string_view("\n")}) {
    part = part.substr(0, sizeof line - size);
    std::memcpy(line + size, part.data(), part.size());
    size += part.size();
  }
  while (::write(STDERR_FILENO, line, size) < 0 && readyToRetry(STDERR_FILENO, POLLOUT)) {
  }
  std::_Exit(kFailureStatus);
}

}  // namespace

void outputFailed(int error) { fail("cannot write standard output: ", std::strerror(error)); }

void inputFailed(int error) {
  output::flush();
  fail("cannot read standard input: ", std::strerror(error));
}

void outOfMemory() {
  output::flush();
  fail("out of memory");
}

void handleOutOfMemory() { std::set_new_handler(outOfMemory); }

}  // namespace failure
