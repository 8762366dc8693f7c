/*
 * Reads a descriptor through one buffer, whose unread bytes lie from begin_ to end_: refill() adds
 * to them, and skip() uses them up and counts the lines passed.
 */
#include "source.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "descriptor.h"
#include "failure.h"

Source::Source(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), buffer_(new char[kSize]) {}

void Source::skip(std::size_t n) {
  const char* const from = buffer_.get() + begin_;
  line_ += std::count(from, from + n, '\n');
  begin_ += n;
}

bool Source::take(std::string_view s) {
  const std::string_view ahead = peek(s.size());
  // A mismatch uses nothing up, so the caller can try another text at the same place.
  if (ahead != s) {
    return false;
  }
  skip(s.size());
  return true;
}

// Moves the unread bytes to the front to make room behind them. n must not exceed kSize: a full
// buffer would ask read() for 0 bytes and take its 0 for the end of input.
void Source::refill(std::size_t n) {
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  while (end_ < n && !ended_) {
    const ssize_t got = ::read(fd_, buffer_.get() + end_, kSize - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
    } else if (got == 0) {
      ended_ = true;
    } else if (!readyToRetry(fd_, POLLIN)) {
      // Kept at once, since building the string may change errno.
      const int error = errno;
      const std::string what = "cannot read " + name_ + ": ";
      failure::fail(what, std::strerror(error));
    }
  }
}
