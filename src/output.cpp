#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>

namespace output {
namespace {

struct Writer {
  std::string line;                // the line being formed; its capacity is kept
  std::string* capture = nullptr;  // not owned; null means standard output
};

Writer& writer() {
  static Writer instance;
  return instance;
}

void writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Standard output is gone; there is no one left to tell.
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void text(std::string_view s) { writer().line.append(s); }

void number(int n) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  writer().line.append(digits, result.ptr);
}

void endLine() {
  writer().line.push_back('\n');
  flush();
}

void flush() {
  Writer& w = writer();
  if (w.line.empty()) {
    return;
  }
  if (w.capture != nullptr) {
    w.capture->append(w.line);
  } else {
    writeAll(w.line.data(), w.line.size());
  }
  w.line.clear();
}

void outOfBounds(int upper) {
  text("is out of bounds 0, ");
  number(upper);
  text(". Abort.");
  endLine();
}

void captureInto(std::string* sink) {
  flush();
  writer().capture = sink;
}

}  // namespace output
