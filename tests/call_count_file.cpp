/*
 * Shares a run's call counts with the test through a temporary file mapped into memory. The
 * constructor makes and maps the file, options() passes its path to the program in the
 * environment, and the test then polls the same memory while the program runs.
 */
#include "call_count_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

CallCountFile::CallCountFile() : counts_(nullptr) {
  char path[] = "/tmp/bipartite-counts-XXXXXX";
  const int fd = mkostemp(path, O_CLOEXEC);
  // The file must have its full size before it is mapped: touching a page beyond its end would
  // raise SIGBUS.
  if (fd < 0 || ftruncate(fd, sizeof(CallCounts)) != 0) {
    throw std::runtime_error("cannot make the call counts' file");
  }
  path_ = path;
  void* const at = mmap(nullptr, sizeof(CallCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping stays valid without the descriptor.
  close(fd);
  if (at == MAP_FAILED) {
    throw std::runtime_error("cannot map the call counts");
  }
  // Starts both counts at zero, so it must come before the program runs.
  counts_ = new (at) CallCounts;
}

CallCountFile::~CallCountFile() {
  munmap(counts_, sizeof(CallCounts));
  unlink(path_.c_str());
}

RunOptions CallCountFile::options() const {
  RunOptions options;
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // AddressSanitizer's runtime would refuse to run after a library loaded
  // before it.
  const std::string asan =
      std::string(sanitizer != nullptr ? sanitizer : "") + ":verify_asan_link_order=0";
  options.environment = {{"LD_PRELOAD", BIPARTITE_CALL_COUNTER},
                         {"BIPARTITE_CALL_COUNTS", path_},
                         {"ASAN_OPTIONS", asan}};
  return options;
}

bool CallCountFile::awaitWriteThatWouldBlock() const {
  const auto deadline = std::chrono::steady_clock::now() + RunOptions().timeout;
  while (counts_->writesThatWouldBlock.load() == 0) {
    // Gives up after the timeout, so a program that never blocks cannot hang the test.
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
