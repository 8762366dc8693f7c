// Feeds arbitrary bytes to bipartite-draw's reader as a transcript. It must
// end, without a crash, either with an error that names a line of the input
// and what was expected there, or with a transcript that the model of the
// dialogue writes, byte for byte but for what editors leave at line ends,
// for the answers the transcript records, whose report an independent
// checker proves, and whose recorded steps replay to the search's own end.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// Replays the recorded steps on their own and requires them to end where
// the search ended: every vertex visited, each colour the search's, the
// flag its verdict, and the vertices entered in the order of the trace
// lines.
void replaySteps(const TranscriptReader& reader, const std::string& transcript) {
  const int n = reader.graph().vertexCount();
  std::vector<bool> visited(static_cast<std::size_t>(n));
  std::vector<bool> colour(static_cast<std::size_t>(n));
  std::vector<int> stack;
  std::string entered;
  bool flag = true;
  for (const SearchStep& step : reader.steps()) {
    const auto v = static_cast<std::size_t>(step.vertex);
    const auto w = static_cast<std::size_t>(step.neighbour);
    switch (step.kind) {
      case SearchStep::Kind::kRoot:
        require(stack.empty() && !visited[v], "a root is taken up by the root loop, unvisited");
        visited[v] = true;
        stack.push_back(step.vertex);
        entered += "getAdjVertices() find vertices adjacent to " + std::to_string(v) + ": ";
        break;
      case SearchStep::Kind::kEnter:
        require(!stack.empty() && stack.back() == step.vertex && !visited[w],
                "an entry goes down from the vertex searched to an unvisited one");
        visited[w] = true;
        colour[w] = !colour[v];
        stack.push_back(step.neighbour);
        entered += "getAdjVertices() find vertices adjacent to " + std::to_string(w) + ": ";
        break;
      case SearchStep::Kind::kCheck:
      case SearchStep::Kind::kConflict:
        require(!stack.empty() && stack.back() == step.vertex && visited[w] &&
                    (colour[w] == colour[v]) == (step.kind == SearchStep::Kind::kConflict),
                "a check meets the other colour, a conflict the same");
        flag = flag && step.kind == SearchStep::Kind::kCheck;
        break;
      case SearchStep::Kind::kLeave:
        require(!stack.empty() && stack.back() == step.vertex, "a leave pops the vertex searched");
        stack.pop_back();
        require(step.neighbour == (stack.empty() ? -1 : stack.back()),
                "a leave goes back to the parent, or to the root loop");
        break;
    }
  }
  require(stack.empty(), "every vertex is left");
  for (int v = 0; v < n; ++v) {
    require(visited[static_cast<std::size_t>(v)] &&
                colour[static_cast<std::size_t>(v)] == reader.search().colour(v),
            "the steps visit every vertex and give it the search's colour");
  }
  require(flag == reader.search().isBipartite(), "the steps' flag is the verdict");
  // The trace lines' starts, in the transcript's order.
  std::string traced;
  const std::string prefix = "getAdjVertices() find vertices adjacent to ";
  for (std::size_t at = transcript.find("\nReady to perform Bipartite analyis\n");
       (at = transcript.find(prefix, at)) != std::string::npos; at += prefix.size()) {
    traced += transcript.substr(at, transcript.find(": ", at) + 2 - at);
  }
  require(traced == entered, "the steps enter the vertices in the trace's order");
}

// text in the one form that every editor and system leaves alike: no
// byte-order mark before it, no carriage return before a line end, no
// spaces ending a line, and no empty lines at the end.
std::string plain(const std::string& text) {
  std::string form;
  const std::string_view mark = "\xef\xbb\xbf";
  for (const char c : std::string_view(text).substr(text.rfind(mark, 0) == 0 ? mark.size() : 0)) {
    if (c == '\n') {
      if (!form.empty() && form.back() == '\r') {
        form.pop_back();
      }
      form.erase(form.find_last_not_of(' ') + 1);
    }
    form += c;
  }
  while (form.size() >= 2 && form.compare(form.size() - 2, 2, "\n\n") == 0) {
    form.pop_back();
  }
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(data, data + size);
  const int fd = memfd_create("transcript", MFD_CLOEXEC);
  require(fd >= 0 && write(fd, input.data(), size) == static_cast<ssize_t>(size) &&
              lseek(fd, 0, SEEK_SET) == 0,
          "the input is in a memory file");
  Source source(fd, "transcript");
  TranscriptReader reader(source, true);
  const bool read = reader.read();
  close(fd);
  if (!read) {
    const auto lines = std::count(input.begin(), input.end(), '\n');
    require(reader.error().line >= 1 && reader.error().line <= lines + 1,
            "the error names a line of the input");
    const std::string& expected = reader.error().expected;
    const auto starts = [&](const char* text) { return expected.rfind(text, 0) == 0; };
    const bool hint =
        reader.error().line == 1 && (starts("the transcript is saved as UTF-16") ||
                                     starts("the lines end in carriage returns alone") ||
                                     starts("this is what is typed into bipartite"));
    require(starts("expected ") || starts("the answer typed at the prompt") || hint,
            "the error says what was expected, names a copy of a terminal, or gives the hint "
            "for a file that is no transcript at its first line");
    return 0;
  }
  // The whole proof, checked by the model: the transcript is what the
  // dialogue writes for the answers it records.
  const std::string transcript = plain(input);
  const std::string written = reference::dialogue(reference::answersFor(transcript)).output;
  require(plain(written) == transcript, "the transcript is the dialogue of the answers it records");
  require(certificate_check::check(textReport(reader.graph(), reader.search()),
                                   certificate_check::readClaims(written))
              .empty(),
          "the report certifies the verdict");
  replaySteps(reader, written);
  return 0;
}
