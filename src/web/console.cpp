// The page's console beneath the dialogue's descriptors: standard input is
// read as the page sends it, the program suspended until it does (emscripten's
// Asyncify), and standard output and error go to the page at once, prompts
// and all, byte for byte. The dialogue itself is the program's own.

#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

// The page's side, Module.readInput and Module.writeOutput, set by whoever
// runs the program: the page, or the tests under Node.
// clang-format off
EM_ASYNC_JS(int, consoleRead, (char* buffer, int size), {
  return await Module.readInput(buffer, size);
});
EM_JS(void, consoleWrite, (int fd, const char* bytes, int size), {
  Module.writeOutput(fd, HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

// Descriptor 0 is the console's input: a read waits for a line, or the end
// of input, and brings what has come.
extern "C" ssize_t read(int fd, void* buffer, std::size_t size) {
  if (fd != STDIN_FILENO) {
    errno = EBADF;
    return -1;
  }
  return consoleRead(static_cast<char*>(buffer), static_cast<int>(size));
}

// Descriptors 1 and 2 are the console's output, written whole at once.
extern "C" ssize_t write(int fd, const void* bytes, std::size_t size) {
  if (fd != STDOUT_FILENO && fd != STDERR_FILENO) {
    errno = EBADF;
    return -1;
  }
  consoleWrite(fd, static_cast<const char*>(bytes), static_cast<int>(size));
  return static_cast<ssize_t>(size);
}
