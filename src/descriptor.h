#pragma once

#include <cstddef>
#include <streambuf>

// Reading and writing a descriptor as if it were blocking, whatever its
// O_NONBLOCK flag says: that flag belongs to the open file, which this
// program shares with whoever else has it (a runner, a shell, a terminal).

// Whether a read or write of fd that has just failed, with errno set, is to
// be made again, as a blocking descriptor would have it: at once after an
// interruption (EINTR), and after EAGAIN or EWOULDBLOCK once poll finds fd
// ready for events (POLLIN or POLLOUT), however long that takes. False for
// any other failure, with errno naming it.
bool readyToRetry(int fd, short events);

// A stream buffer that reads fd. End of file ends the stream; a read that
// fails for good ends the program (failure::inputFailed), since it is not
// the end of what the user typed.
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
