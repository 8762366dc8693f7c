// The replay of a session typed into the page: its transcript, the
// console's text, read and proved by the drawer's own reader, the session's
// data written as the drawer writes it into its page, and that page itself,
// its picture laid out in the page.

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "page.h"
#include "page_picture.h"
#include "picture.h"
#include "session.h"
#include "source.h"
#include "transcript_reader.h"

namespace {

// The transcript last read, open for its reader, and the reader, which
// holds its session until the next; and what the last call made, which the
// page reads before the next.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int transcriptFd = -1;
std::unique_ptr<Source> source;
std::unique_ptr<TranscriptReader> reader;
std::string made;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

// Reads the size bytes at transcript as a session's transcript. Returns
// the session's data, as the drawer's page holds it; or, for a transcript
// bipartite could not have written, {"line":N,"expected":"..."}, as the
// drawer would report it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* replaySession(const char* transcript, int size) {
  reader.reset();
  source.reset();
  if (transcriptFd >= 0) {
    close(transcriptFd);
  }
  const char* const path = "/transcript";
  const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const bool written = out >= 0 && write(out, transcript, static_cast<std::size_t>(size)) == size;
  if (out >= 0) {
    close(out);
  }
  transcriptFd = written ? open(path, O_RDONLY) : -1;
  if (transcriptFd < 0) {
    made = R"({"line":0,"expected":"the transcript could not be kept for reading"})";
    return made.c_str();
  }
  source = std::make_unique<Source>(transcriptFd, path);
  reader = std::make_unique<TranscriptReader>(*source, true, true);
  if (reader->read()) {
    made = page::sessionData(reader->graph(), reader->search(), reader->steps(), reader->pairs());
  } else {
    made = "{\"line\":" + std::to_string(reader->error().line) +
           ",\"expected\":" + page::jsonString(reader->error().expected) + "}";
    reader.reset();
  }
  return made.c_str();
}

// The page bipartite-draw -T html writes for the session last replayed, its
// picture laid out here; or, when there is none or it cannot be drawn,
// {"error":"..."} saying why.
extern "C" EMSCRIPTEN_KEEPALIVE const char* replayPage() {
  if (!reader) {
    made = R"({"error":"no session has been replayed"})";
    return made.c_str();
  }
  const Graph& g = reader->graph();
  const std::string tooLarge = picture::tooLargeToDraw(g);
  if (!tooLarge.empty()) {
    made = "{\"error\":" + page::jsonString(tooLarge) + "}";
    return made.c_str();
  }
  std::string svg;
  if (!web::pagePicture(g, reader->search(), reader->steps(), svg)) {
    made = "{\"error\":" + page::jsonString(svg) + "}";
    return made.c_str();
  }
  made = page::write(g, reader->search(), reader->steps(), reader->pairs(), svg);
  return made.c_str();
}
