#pragma once

#include <cstddef>
#include <streambuf>

// A stream buffer that reads a descriptor as if it were blocking, for the
// dialogue's std::cin. End of file ends the stream. A read that fails for
// good writes out the text already formed, so that the prompt the user saw
// stays on record, and ends the program with status 2: it is not the end of
// what the user typed.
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
