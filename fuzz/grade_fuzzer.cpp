// Feeds arbitrary bytes to bipartite-draw's grader as an answer sheet of
// one session, the triangle 0 1 2 with its tail 2 3. It must end, without a
// crash, either with an error that names a line of the sheet (or the line
// after its last), or with a report of a line for each answer and the
// verdict, then the score of the rights among them; and the sheet of every
// right answer must score them all.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "homework.h"
#include "reference.h"
#include "source.h"
#include "transcript_reader.h"

namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// The session's reader, read once.
const TranscriptReader& session() {
  static const std::unique_ptr<TranscriptReader> reader = [] {
    const std::string transcript =
        reference::dialogue("4\n0 1\n1 2\n1 1\n2 0\n2 3\n-1 -1\n").output;
    const int fd = memfd_create("transcript", MFD_CLOEXEC);
    require(fd >= 0 &&
                write(fd, transcript.data(), transcript.size()) ==
                    static_cast<ssize_t>(transcript.size()) &&
                lseek(fd, 0, SEEK_SET) == 0,
            "the transcript is in a memory file");
    // Kept open for as long as the reader lives: the whole run.
    static Source source(fd, "transcript");
    auto read = std::make_unique<TranscriptReader>(source, true, true);
    require(read->read(), "the session's transcript is read");
    return read;
  }();
  return *reader;
}

homework::Grade graded(std::string_view sheet) {
  const TranscriptReader& reader = session();
  return homework::grade(sheet, reader.graph(), reader.pairs(), reader.steps());
}

std::size_t linesOf(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string sheet(data, data + size);
  const homework::Grade grade = graded(sheet);
  if (!grade.graded) {
    require(grade.line >= 1 && static_cast<std::size_t>(grade.line) <= linesOf(sheet) + 2,
            "the error names a line of the sheet, or the one after its last");
    require(!grade.error.empty(), "the error says what is wrong");
    return 0;
  }
  const std::string& report = grade.report;
  const std::size_t scoreAt = report.rfind("score: ");
  require(scoreAt != std::string::npos && report.back() == '\n', "the report ends with the score");
  const std::string score = report.substr(scoreAt);
  const std::size_t answers = linesOf(report) - 1;
  std::size_t rights = 0;
  for (std::size_t at = report.find(": right\n"); at != std::string::npos;
       at = report.find(": right\n", at + 1)) {
    ++rights;
  }
  require(score == "score: " + std::to_string(rights) + " of " + std::to_string(answers) + "\n",
          "the score counts the rights of the answers graded");
  return 0;
}

// The sheet of every right answer scores them all.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const TranscriptReader& reader = session();
  std::string sheet = "bipartite-draw homework 1\nstudent: Ada\nsession: " +
                      homework::sessionHash(reader.graph().vertexCount(), reader.pairs()) +
                      "\nattempt: 1\n";
  const std::string answers[] = {"added", "added",    "loop",  "added", "added",    "0",
                                 "enter", "check",    "enter", "check", "conflict", "1",
                                 "0",     "conflict", "root",  "3",     "conflict", "root"};
  int pair = 0;
  int step = 0;
  for (const std::string& answer : answers) {
    sheet += pair < 5 ? "pair " + std::to_string(++pair) : "step " + std::to_string(++step);
    sheet += ": " + answer + "\n";
  }
  sheet += "verdict: no; odd cycle: 2 1 0\n";
  const homework::Grade grade = graded(sheet);
  require(grade.graded && grade.report.size() > 16 &&
              grade.report.substr(grade.report.size() - 16) == "score: 19 of 19\n",
          "the sheet of every right answer scores them all");
  return 0;
}
