/*
 * Lets a stream read a descriptor through a 4096-byte buffer, each failed read passing one retry
 * test that may wait in poll.
 */
#include "descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"

bool readyToRetry(int fd, short events) {
  if (errno == EINTR) {
    return true;
  }
  if (errno != EAGAIN && errno != EWOULDBLOCK) {
    return false;
  }
  pollfd ready{fd, events, 0};
  // The timeout of -1 waits without limit, and a signal that interrupts poll just starts the wait
  // again.
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  ssize_t got = 0;
  while ((got = ::read(fd_, buffer_, kSize)) < 0) {
    if (!readyToRetry(fd_, POLLIN)) {
      failure::inputFailed(errno);
    }
  }
  if (got == 0) {
    return traits_type::eof();
  }
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(buffer_[0]);
}
