// The replay of a session typed into the page: its transcript, the
// console's text, read and proved by the drawer's own reader, and the
// session's data written as the drawer writes it into its page.

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "session.h"
#include "source.h"
#include "transcript_reader.h"

namespace {

// What the last replay made, which the page reads before the next.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::string replayed;

}  // namespace

// Reads the size bytes at transcript as a session's transcript. Returns
// the session's data, as the drawer's page holds it; or, for a transcript
// bipartite could not have written, {"line":N,"expected":"..."}, as the
// drawer would report it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* replaySession(const char* transcript, int size) {
  const char* const path = "/transcript";
  const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const bool written = out >= 0 && write(out, transcript, static_cast<std::size_t>(size)) == size;
  if (out >= 0) {
    close(out);
  }
  const int fd = written ? open(path, O_RDONLY) : -1;
  if (fd < 0) {
    replayed = R"({"line":0,"expected":"the transcript could not be kept for reading"})";
    return replayed.c_str();
  }
  Source source(fd, path);
  TranscriptReader reader(source, true, true);
  if (reader.read()) {
    replayed = page::sessionData(reader.graph(), reader.search(), reader.steps(), reader.pairs());
  } else {
    replayed = "{\"line\":" + std::to_string(reader.error().line) +
               ",\"expected\":" + page::jsonString(reader.error().expected) + "}";
  }
  close(fd);
  return replayed.c_str();
}
