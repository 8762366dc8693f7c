// Feeds arbitrary bytes to bipartite-draw's reader as a transcript. It must
// end, without a crash, either with an error that names a line of the input
// and what was expected there, or with a transcript that the model of the
// dialogue writes, byte for byte, for the answers the transcript records,
// and whose report an independent checker proves.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "certificate_check.h"
#include "reference.h"
#include "report.h"
#include "source.h"
#include "transcript_reader.h"

namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(data, data + size);
  const int fd = memfd_create("transcript", MFD_CLOEXEC);
  require(fd >= 0 && write(fd, input.data(), size) == static_cast<ssize_t>(size) &&
              lseek(fd, 0, SEEK_SET) == 0,
          "the input is in a memory file");
  Source source(fd, "transcript");
  TranscriptReader reader(source);
  const bool read = reader.read();
  close(fd);
  if (!read) {
    const auto lines = std::count(input.begin(), input.end(), '\n');
    require(reader.error().line >= 1 && reader.error().line <= lines + 1,
            "the error names a line of the input");
    require(reader.error().expected.rfind("expected ", 0) == 0, "the error says what was expected");
    return 0;
  }
  // The whole proof, checked by the model: the transcript is exactly what
  // the dialogue writes for the answers it records.
  require(reference::dialogue(reference::answersFor(input)).output == input,
          "the transcript is the dialogue of the answers it records");
  require(certificate_check::check(textReport(reader.graph(), reader.search()),
                                   certificate_check::readClaims(input))
              .empty(),
          "the report certifies the verdict");
  return 0;
}
