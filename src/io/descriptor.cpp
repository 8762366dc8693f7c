/*
 * Retries a failed call only when errno marks the failure as temporary, sleeping in poll until the
 * descriptor is ready, so the write loop does not spin.
 */
#include "descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

bool readyToRetry(int fd, short events) {
  if (errno == EINTR) {
    return true;
  }
  if (errno != EAGAIN && errno != EWOULDBLOCK) {
    return false;
  }
  pollfd ready{fd, events, 0};
  while (poll(&ready, 1, -1) < 0) {
    // A signal can interrupt the wait too, which then starts over.
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (!readyToRetry(fd, POLLOUT)) {
      return false;
    }
  }
  return true;
}
