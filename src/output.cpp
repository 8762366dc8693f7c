#include "output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "descriptor.h"
#include "failure.h"

namespace output {
namespace {

// Where writes go instead of standard output, when set; not owned.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::vector<std::string>* capture = nullptr;

// Every byte goes, in order: a descriptor that cannot take them all ends
// the program.
void writeAll(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
    if (written >= 0) {
      line.remove_prefix(static_cast<std::size_t>(written));
    } else if (!readyToRetry(STDOUT_FILENO, POLLOUT)) {
      failure::outputFailed(errno);
    }
  }
}

// One write call's worth of bytes.
void send(std::string_view bytes) {
  if (capture != nullptr) {
    capture->emplace_back(bytes);
  } else {
    writeAll(bytes);
  }
}

}  // namespace

void LineBuffer::appendInPieces(std::string_view s) {
  while (kLineBound - size_ < s.size()) {
    const std::size_t room = kLineBound - size_;
    std::memcpy(storage_ + size_, s.data(), room);
    s.remove_prefix(room);
    send({storage_, kLineBound});
    size_ = 0;
  }
  std::memcpy(storage_ + size_, s.data(), s.size());
  size_ += s.size();
}

void LineBuffer::appendNumberNearTheBound(int n) {
  char digits[kLongestInt];
  const char* const end = std::to_chars(digits, digits + kLongestInt, n).ptr;
  append({digits, static_cast<std::size_t>(end - digits)});
}

void flush() {
  if (!pending.view().empty()) {
    send(pending.view());
    pending.clear();
  }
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
