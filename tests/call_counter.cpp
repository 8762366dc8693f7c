// A library the tests preload into a program (LD_PRELOAD) to count the calls
// whose number, not their time, shows how the program behaves: the writes to
// standard output that would have blocked, and the layouts asked of
// Graphviz. The counts are kept in the file that BIPARTITE_CALL_COUNTS
// names, which the test made (at least sizeof(CallCounts) bytes) and maps,
// so that it reads them while the program runs. Each call goes on to the
// real function.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "call_counts.h"

namespace {

CallCounts* counts() {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the shared counts
  static CallCounts* const mapped = [] {
    const char* path = std::getenv("BIPARTITE_CALL_COUNTS");
    const int fd = path == nullptr ? -1 : open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      return static_cast<CallCounts*>(nullptr);
    }
    void* const at = mmap(nullptr, sizeof(CallCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return at == MAP_FAILED ? nullptr : static_cast<CallCounts*>(at);
  }();
  return mapped;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));  // NOLINT: dlsym's way
}

}  // namespace

extern "C" {

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): libc's names are reserved
ssize_t write(int fd, const void* bytes, size_t size) {
  static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t written = next(fd, bytes, size);
  if (written < 0 && fd == STDOUT_FILENO && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    const int error = errno;
    if (CallCounts* const c = counts()) {
      c->writesThatWouldBlock.fetch_add(1);
    }
    errno = error;
  }
  return written;
}

// Graphviz's gvLayout, as gvc.h declares it; its types are opaque here.
int gvLayout(void* context, void* graph, const char* engine) {
  static const auto next = real<int (*)(void*, void*, const char*)>("gvLayout");
  if (CallCounts* const c = counts()) {
    c->layouts.fetch_add(1);
  }
  return next(context, graph, engine);
}

}  // extern "C"
