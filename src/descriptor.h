#pragma once

#include <sys/types.h>

#include <cstddef>
#include <streambuf>

// Reading and writing a descriptor as if it were blocking, whatever its
// O_NONBLOCK flag says: that flag belongs to the open file, which this
// program shares with whoever else has it (a runner, a shell, a terminal).

// Reads at most size bytes from fd into buffer. An interrupted read is made
// again, and one that would block waits until fd is readable. Returns what
// read(2) returns: the count, 0 at end of file, or -1 with errno set.
ssize_t readSome(int fd, char* buffer, std::size_t size);

// Writes at most size bytes of data to fd, in the same way. Returns what
// write(2) returns: the count written, or -1 with errno set.
ssize_t writeSome(int fd, const char* data, std::size_t size);

// A stream buffer that reads fd through readSome. End of file ends the
// stream; a read that fails ends the program (failure::inputFailed), since
// it is not the end of what the user typed.
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}

  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;
  ~DescriptorInput() override = default;

 protected:
  int_type underflow() override;

 private:
  // As large as a read from a terminal or a pipe usually brings, and small
  // enough to live on the stack of the entry point.
  static constexpr std::size_t kSize = 4096;

  int fd_;  // not owned
  char buffer_[kSize]{};
};
