/*
 * Feeds a stream from a descriptor one buffer at a time, and on a lasting read error flushes the
 * pending output before ending the program.
 */
#include "input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "descriptor.h"
#include "failure.h"
#include "output.h"

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  ssize_t got = 0;
  while ((got = ::read(fd_, buffer_, kSize)) < 0) {
    if (!readyToRetry(fd_, POLLIN)) {
      // Saved first, because the flush makes system calls that can change errno.
      const int error = errno;
      output::flush();
      failure::fail("cannot read standard input: ", std::strerror(error));
    }
  }
  if (got == 0) {
    return traits_type::eof();
  }
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(buffer_[0]);
}
