#include "descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"

namespace {

// Calls transfer until it neither is interrupted nor would block; in the
// latter case it first waits, for as long as it takes, until fd is ready
// for events.
template <typename Transfer>
ssize_t asIfBlocking(int fd, short events, Transfer transfer) {
  for (;;) {
    const ssize_t done = transfer();
    if (done >= 0) {
      return done;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return -1;
    }
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) {
        return -1;
      }
    }
  }
}

}  // namespace

ssize_t readSome(int fd, char* buffer, std::size_t size) {
  return asIfBlocking(fd, POLLIN, [&] { return ::read(fd, buffer, size); });
}

ssize_t writeSome(int fd, const char* data, std::size_t size) {
  return asIfBlocking(fd, POLLOUT, [&] { return ::write(fd, data, size); });
}

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  const ssize_t got = readSome(fd_, buffer_, kSize);
  if (got < 0) {
    failure::inputFailed(errno);
  }
  if (got == 0) {
    return traits_type::eof();
  }
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(buffer_[0]);
}
