// Feeds arbitrary bytes to the whole dialogue as its standard input and
// checks what it wrote: the analysis byte for byte against a reference
// search over the graph of the last adjacency dump, the verdict against a
// breadth-first two-colouring, and the transcript read back by
// bipartite-draw's reader, whose report an independent checker proves.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "certificate_check.h"
#include "dialogue.h"
#include "output.h"
#include "reference.h"
#include "report.h"
#include "source.h"
#include "transcript_reader.h"

namespace {

// Every pair dumps every vertex, so large counts make each run slow while
// reaching no code that small counts miss. Counts above the dialogue's
// bound are kept: they are refused at once.
constexpr int kLargestFuzzedCount = 100;

const std::string kNote = "NOTE: All vertex IDs must be from zero to ";
const std::string kAdjacency = "\nAdjacencies: All Vertices and their respective adj lists:\n";
const std::string kReady = "\nReady to perform Bipartite analyis\n";

// Stops the run, printing the output that broke a rule.
class Rules {
 public:
  explicit Rules(const std::string& out) : out_(out) {}

  void require(bool ok, const char* what) const {
    if (!ok) {
      std::fprintf(stderr, "check failed: %s\n--- output ---\n%s\n--- end ---\n", what,
                   out_.c_str());
      std::abort();
    }
  }

 private:
  const std::string& out_;
};

// Everything the dialogue writes, in one text.
struct Collected : output::Sink {
  void write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads the lists of the adjacency dump that starts at pos ("i: a, b, ").
std::vector<std::vector<int>> parseDump(const Rules& rules, const std::string& out, std::size_t pos,
                                        int n) {
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(n));
  std::istringstream dump(out.substr(pos + kAdjacency.size()));
  for (int v = 0; v < n; ++v) {
    std::string line;
    rules.require(static_cast<bool>(std::getline(dump, line)), "dump has a line per vertex");
    const std::string prefix = std::to_string(v) + ": ";
    rules.require(line.compare(0, prefix.size(), prefix) == 0, "dump line starts with its vertex");
    std::istringstream ids(line.substr(prefix.size()));
    for (std::string item; ids >> item;) {
      rules.require(item.size() > 1 && item.back() == ',', "each neighbour is followed by \", \"");
      const int w = std::stoi(item);
      rules.require(w >= 0 && w < n && w != v, "neighbour in range and not a loop");
      lists[static_cast<std::size_t>(v)].push_back(w);
    }
  }
  return lists;
}

// A memory file holding text, at its start, as a transcript's reader takes it.
int memoryFile(const std::string& text) {
  const int fd = memfd_create("transcript", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::abort();
  }
  return fd;
}

void checkRun(const std::string& out, int status) {
  const Rules rules(out);
  rules.require(status == 0 || status == 1, "exit status is 0 or 1");
  const int fd = memoryFile(out);
  Source source(fd, "transcript");
  TranscriptReader reader(source);
  const bool read = reader.read();
  close(fd);
  if (status == 1) {
    rules.require(endsWith(out, " is out of bounds 0, 1000000. Abort.\n"),
                  "refusal ends the output");
    rules.require(out.find(kNote) == std::string::npos, "refusal comes before the NOTE line");
    rules.require(!read && reader.error().line == 2, "the reader rejects a refusal at line 2");
    return;
  }

  const std::size_t note = out.find(kNote);
  rules.require(note != std::string::npos, "NOTE line written");
  const int n = std::atoi(out.c_str() + note + kNote.size()) + 1;
  const std::size_t ready = out.rfind(kReady);
  rules.require(ready != std::string::npos, "readiness line written");
  const std::size_t dump = out.rfind(kAdjacency, ready);
  const std::vector<std::vector<int>> lists =
      dump == std::string::npos ? std::vector<std::vector<int>>(static_cast<std::size_t>(n))
                                : parseDump(rules, out, dump, n);
  const reference::Analysis expected = reference::analysis(lists);
  rules.require(out.compare(ready, out.size() - ready, kReady + expected.text) == 0,
                "the analysis is the reference search's, byte for byte");
  rules.require(expected.bipartite == reference::twoColourable(lists),
                "the reference verdict matches a breadth-first two-colouring");

  rules.require(read, "the reader takes the transcript back");
  rules.require(certificate_check::check(textReport(reader.graph(), reader.search()),
                                         certificate_check::readClaims(out))
                    .empty(),
                "the report certifies the verdict");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(data, data + size);
  std::istringstream probe(input);
  int count = 5;
  probe >> count;
  if (count > kLargestFuzzedCount && count <= kMaxVertexCount) {
    return -1;  // not added to the corpus
  }

  std::stringbuf in(input, std::ios::in);
  std::streambuf* const keyboard = std::cin.rdbuf(&in);
  std::cin.clear();
  Collected collected;
  output::divertTo(&collected);
  const int status = runDialogue();
  output::divertTo(nullptr);
  std::cin.rdbuf(keyboard);
  checkRun(collected.text, status);
  return 0;
}
