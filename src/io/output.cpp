#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "descriptor.h"
#include "failure.h"

namespace output {

// Every byte goes, in order: a standard output that cannot take them all
// ends the program, and nothing more is read or written.
void send(std::string_view bytes) {
  if (diverted != nullptr) {
    diverted->write(bytes);
  } else if (!writeAll(STDOUT_FILENO, bytes)) {
    failure::fail("cannot write standard output: ", std::strerror(errno));
  }
}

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

void outOfBounds(int upper) {
  text("is out of bounds 0, ");
  number(upper);
  text(". Abort.");
  endLine();
}

void divertTo(Sink* sink) {
  flush();
  diverted = sink;
}

}  // namespace output
