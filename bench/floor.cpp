// The write floor: writes the file it is given to standard output with one
// write call per line, the least any program that flushes every line can do.
// The file is mapped, not read, so the floor pays for the writes alone.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_floor FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  if (fstat(fd, &info) != 0) {
    std::perror(argv[1]);
    close(fd);
    return 2;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* map =
      size == 0 ? nullptr : mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) {
    std::perror("mmap");
    return 2;
  }
  const char* const text = static_cast<const char*>(map);
  for (std::size_t start = 0; start < size;) {
    const void* newline = std::memchr(text + start, '\n', size - start);
    const std::size_t end =
        newline == nullptr ? size
                           : static_cast<std::size_t>(static_cast<const char*>(newline) - text) + 1;
    for (std::size_t done = start; done < end;) {
      const ssize_t written = write(STDOUT_FILENO, text + done, end - done);
      if (written <= 0) {
        return 1;
      }
      done += static_cast<std::size_t>(written);
    }
    start = end;
  }
  return 0;
}
