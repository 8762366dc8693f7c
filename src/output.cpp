#include "output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace output {
namespace {

// Where writes go instead of standard output, when set; not owned.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::vector<std::string>* capture = nullptr;

void writeAll(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Standard output is gone; there is no one left to tell.
      return;
    }
    line.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void LineBuffer::grow(std::size_t more) {
  const auto size = static_cast<std::size_t>(cursor_ - begin_);
  const std::size_t capacity =
      std::max({static_cast<std::size_t>(end_ - begin_) * 2, size + more, std::size_t{256}});
  char* storage = new char[capacity];
  std::copy(begin_, cursor_, storage);
  delete[] begin_;
  begin_ = storage;
  cursor_ = storage + size;
  end_ = storage + capacity;
}

void flush() {
  const std::string_view line = pending.view();
  if (line.empty()) {
    return;
  }
  if (capture != nullptr) {
    capture->emplace_back(line);
  } else {
    writeAll(line);
  }
  pending.clear();
}

void outOfBounds(int upper) {
  text("is out of bounds 0, ");
  number(upper);
  text(". Abort.");
  endLine();
}

void captureInto(std::vector<std::string>* sink) {
  flush();
  capture = sink;
}

}  // namespace output
