#include "failure.h"

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "descriptor.h"

namespace failure {
namespace {

// Set once by the entry point, before anything can fail.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
const char* programName = "bipartite";

}  // namespace

void setProgramName(const char* name) { programName = name; }

// A line this short goes whole into a pipe; a longer message (a long file
// name) is cut, but keeps its line end. Nothing is left to tell if standard
// error fails too.
void fail(std::string_view what, std::string_view detail) {
  char line[512];
  std::size_t size = 0;
  const auto put = [&](std::string_view part, std::size_t room) {
    part = part.substr(0, room - size);
    std::memcpy(line + size, part.data(), part.size());
    size += part.size();
  };
  for (const std::string_view part :
       {std::string_view(programName), std::string_view(": "), what, detail}) {
    put(part, sizeof line - 1);
  }
  put("\n", sizeof line);
  writeAll(STDERR_FILENO, {line, size});
  std::_Exit(kFailureStatus);
}

}  // namespace failure
