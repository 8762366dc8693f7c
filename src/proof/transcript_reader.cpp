#include "transcript_reader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "dialogue.h"
#include "output.h"

using namespace dialogue_text;
using graph_text::kAdjacencyHeader;

namespace {

// Reads an integer written as the output writes one: an optional minus sign
// and decimal digits, with no leading zero, that fit in an int. Returns the
// number of characters it took, 0 when text does not start with one.
std::size_t parseInteger(std::string_view text, int& n) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t digits = negative ? 1 : 0;
  if (text.size() <= digits || text[digits] < '0' || text[digits] > '9' ||
      (text[digits] == '0' &&
       (negative || (text.size() > 1 && text[1] >= '0' && text[1] <= '9')))) {
    return 0;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0;
}

// Reads prefix, an id, middle and an id from the start of text, into first
// and second. False when text does not start so.
bool readTwoIds(std::string_view text, std::string_view prefix, std::string_view middle, int& first,
                int& second) {
  if (text.substr(0, prefix.size()) != prefix) {
    return false;
  }
  text.remove_prefix(prefix.size());
  const std::size_t taken = parseInteger(text, first);
  return taken > 0 && text.substr(taken, middle.size()) == middle &&
         parseInteger(text.substr(taken + middle.size()), second) > 0;
}

// "expected" and the line of text that holds offset, quoted and cut short
// when long.
std::string expectedLine(std::string_view text, std::size_t offset) {
  const std::size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t from = start == std::string_view::npos || start >= offset ? 0 : start + 1;
  std::string_view line = text.substr(from, text.find('\n', offset) - from);
  if (line.empty()) {
    return "expected an empty line";
  }
  constexpr std::size_t kShown = 60;
  return "expected \"" + std::string(line.substr(0, kShown)) +
         (line.size() > kShown ? "...\"" : "\"");
}

// Takes the program's writes and requires the transcript to go on with
// exactly those bytes; the first difference is kept, and later writes are
// let go, so that the replay can finish. The writes, a line each, are
// gathered and compared in large pieces: measured, comparing each line on
// its own cost more than forming it.
class Expect : public output::Sink {
 public:
  // With kept, every write is also appended to it.
  explicit Expect(Source& source, std::string* kept = nullptr) : source_(source), kept_(kept) {
    output::divertTo(this);
  }
  Expect(const Expect&) = delete;
  Expect& operator=(const Expect&) = delete;
  ~Expect() override { output::divertTo(nullptr); }

  void write(std::string_view bytes) override {
    if (failed_) {
      return;
    }
    if (kept_ != nullptr) {
      kept_->append(bytes);
    }
    // A write holds at most one line buffer's bytes, and what is gathered is
    // compared as soon as it reaches kPiece, so the write always fits.
    std::memcpy(gathered_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    if (size_ >= kPiece) {
      compare();
    }
  }

  // Whether everything written so far is in the transcript; if not, error()
  // says where it differs.
  bool matched() {
    compare();
    return !failed_;
  }

  const ReadError& error() const { return error_; }
  // The bytes matched, as matched() last found them.
  std::size_t written() const { return written_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{32} * 1024;
  static constexpr std::size_t kRoom = kPiece + output::kLineBound;

  void compare() {
    const std::string_view gathered(gathered_.get(), size_);
    size_ = 0;
    if (failed_ || gathered.empty()) {
      return;
    }
    const std::size_t same = source_.match(gathered);
    written_ += same;
    if (same < gathered.size()) {
      failed_ = true;
      error_ = {source_.line(), expectedLine(gathered, same)};
      if (source_.cutShort()) {
        error_.expected += ", found the end of input";
      }
    }
  }

  Source& source_;
  std::string* kept_;
  std::unique_ptr<char[]> gathered_{new char[kRoom]};  // owns the writes not yet compared
  std::size_t size_ = 0;
  bool failed_ = false;
  std::size_t written_ = 0;
  ReadError error_{0, {}};
};

// The vertex whose dump line holds offset of a dump's text.
int vertexAt(std::string_view dump, std::size_t offset) {
  return static_cast<int>(countLineEnds(dump.substr(0, offset)));
}

// The dump of n vertices with no edge, "v: " and a line end each, written in
// place into room for n of the longest lines, then cut to its length:
// measured, forming each line as a string of its own took half of reading
// a million vertices.
std::string emptyDump(int n) {
  constexpr std::string_view kEmptyList = ": \n";
  std::string dump(
      static_cast<std::size_t>(n) * (std::to_string(std::max(0, n - 1)).size() + kEmptyList.size()),
      '\0');
  char* at = dump.data();
  char* const end = at + dump.size();
  for (int v = 0; v < n; ++v) {
    at = std::to_chars(at, end, v).ptr;
    at = std::copy(kEmptyList.begin(), kEmptyList.end(), at);
  }
  dump.resize(static_cast<std::size_t>(at - dump.data()));
  return dump;
}

// Whether text starts as what is typed into bipartite does: the vertex
// count alone on the first line that is not empty. No transcript does.
bool isTypedInput(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) {
    return false;
  }
  std::string_view line = text.substr(start, text.find('\n', start) - start);
  line = line.substr(0, line.find_last_not_of(" \t\r") + 1);
  const std::size_t sign = line[0] == '-' || line[0] == '+' ? 1 : 0;
  return line.size() > sign && std::all_of(line.begin() + static_cast<std::ptrdiff_t>(sign),
                                           line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool TranscriptReader::failTitle() {
  constexpr std::size_t kLook = 4096;
  const std::string_view ahead = source_.peek(kLook);
  const std::size_t lineEnd = ahead.find('\n');
  const std::size_t carriage = ahead.find('\r');
  std::string hint;
  if (ahead.substr(0, 2) == "\xff\xfe" || ahead.substr(0, 2) == "\xfe\xff" ||
      (ahead.size() >= 2 && (ahead[0] == '\0' || ahead[1] == '\0'))) {
    hint = "the transcript is saved as UTF-16; save it as UTF-8, as plain text";
  } else if (carriage != std::string_view::npos && carriage < lineEnd &&
             ahead.substr(carriage, 2) != "\r\n") {
    hint =
        "the lines end in carriage returns alone, as old Macs saved them; "
        "save the file with LF or CRLF line ends";
  } else if (isTypedInput(ahead)) {
    const std::string file = source_.standardInput() ? std::string("FILE") : source_.name();
    hint =
        "this is what is typed into bipartite (a count, then pairs), not its transcript; "
        "make the transcript with: bipartite < " +
        file + " > session.txt";
  } else {
    return fail("the title line");
  }
  error_ = {source_.line(), hint};
  return false;
}

bool TranscriptReader::fail(const std::string& what) {
  error_ = {source_.line(), "expected " + what};
  if (source_.atEnd() || source_.cutShort()) {
    error_.expected += ", found the end of input";
  }
  return false;
}

// At a terminal, the count typed after its prompt ends the prompt's line,
// and the program's next line follows it.
bool TranscriptReader::answerEchoed() {
  const std::string_view ahead = source_.peek(256);
  const std::size_t end = ahead.find('\n');
  if (end == std::string_view::npos || ahead.substr(0, kNoteStart.size()) == kNoteStart) {
    return false;
  }
  const std::string_view next = ahead.substr(end + 1);
  return next.substr(0, kNoteStart.size()) == kNoteStart ||
         next.substr(0, kRefusal.size()) == kRefusal;
}

bool TranscriptReader::readNumber(int& n) {
  const std::size_t taken = parseInteger(source_.peek(12), n);
  source_.skip(taken);
  return taken > 0;
}

bool TranscriptReader::read() {
  if (!readOpening()) {
    return false;
  }
  while (!entryEnded_) {
    if (!readPass()) {
      return false;
    }
  }
  return readAnalysis();
}

bool TranscriptReader::readOpening() {
  // The byte-order mark that some editors put before UTF-8 is read past.
  source_.take("\xef\xbb\xbf");
  if (!source_.takeLine(kTitle)) {
    return failTitle();
  }
  if (!source_.take(kCountPrompt)) {
    return fail("the vertex count's prompt");
  }
  if (source_.peek(kRefusal.size()) == kRefusal) {
    return fail("the NOTE line, not a refused vertex count");
  }
  if (answerEchoed()) {
    error_ = {source_.line(),
              "the answer typed at the prompt is in the transcript (a copy of a terminal?); "
              "save the program's own output: bipartite | tee session.txt"};
    return false;
  }
  int largest = 0;
  if (!source_.take(kNoteStart) || !readNumber(largest) || largest < -1 ||
      largest >= kMaxVertexCount || !source_.takeLine(kNoteEnd)) {
    return fail("the NOTE line with the largest vertex id, -1 to " +
                std::to_string(kMaxVertexCount - 1));
  }
  graph_ = std::make_unique<Graph>(largest + 1);
  pairPrompt_ =
      std::string(kPairPromptStart) + std::to_string(largest) + std::string(kPairPromptEnd);
  if (!source_.takeLine(kInstructions)) {
    return fail("the line on entering pairs");
  }
  if (!source_.takeLine(kExample)) {
    return fail("the example line");
  }
  return true;
}

bool TranscriptReader::readPass() {
  if (!source_.takeLine("")) {
    return fail("an empty line before the pair prompt");
  }
  const long promptLine = source_.line();
  if (!source_.take(pairPrompt_)) {
    return fail("the pair prompt");
  }
  retries_ = 0;
  while (source_.take(kRetry)) {
    ++retries_;
  }
  if (source_.takeLine("")) {
    if (source_.takeLine(kReady)) {
      entryEnded_ = true;
      return true;
    }
    if (!source_.takeLine(kAdjacencyHeader)) {
      return fail("the adjacency lists' header or the readiness line");
    }
    return readDump(true, promptLine);
  }
  if (!readRejection()) {
    return false;
  }
  if (!source_.takeLine("") || !source_.takeLine(kAdjacencyHeader)) {
    return fail("an empty line, then the adjacency lists' header");
  }
  return readDump(false, promptLine);
}

// Only the two ids are read from the message: the graph's own rejection of
// that pair then has to write the rest, byte for byte.
bool TranscriptReader::readRejection() {
  const std::string_view ahead = source_.peek(128);
  int va = -1;
  int vb = -1;
  const bool parsed =
      readTwoIds(ahead, graph_text::kEdgeMessage, ", ", va, vb) ||
      readTwoIds(ahead, graph_text::kDuplicate, graph_text::kAlreadyExistsFor, vb, va);
  // A negative id ends entry before any pair reaches the graph.
  if (!parsed || va < 0 || vb < 0) {
    return fail("the end of the prompt line, or the message of a rejected pair");
  }
  std::string message;
  Expect expect(source_, recordPairs_ ? &message : nullptr);
  graph_->addEdge(va, vb);
  if (!expect.matched()) {
    error_ = expect.error();
    return false;
  }
  if (expect.written() == 0) {
    return fail("the end of the prompt line: " + std::to_string(va) + ", " + std::to_string(vb) +
                " is a new edge");
  }
  if (recordPairs_) {
    const int n = graph_->vertexCount();
    const EntryPair::Outcome outcome = va >= n || vb >= n ? EntryPair::Outcome::kOutOfBounds
                                       : va == vb         ? EntryPair::Outcome::kLoop
                                                          : EntryPair::Outcome::kRepeat;
    pairs_.push_back({outcome, va, vb, retries_, std::move(message)});
  }
  return true;
}

// Every pass writes the whole dump: a rejected pair leaves every line as it
// was, and an accepted pair a-b (a < b) appends "b, " to a's line, then
// "a, " to b's. So the dump is matched against the last one's text in large
// pieces, and only the new edge is read number by number.
bool TranscriptReader::readDump(bool edgeAdded, long promptLine) {
  if (dump_.empty()) {
    dump_ = emptyDump(graph_->vertexCount());
  }
  const std::string_view last = dump_;
  const auto listed = [&](std::size_t offset) {
    return "the adjacency list of vertex " + std::to_string(vertexAt(last, offset));
  };
  const std::size_t from = source_.match(last);
  if (from == last.size()) {
    if (edgeAdded) {
      error_ = {promptLine, "expected a message after the prompt: the lists gained no edge"};
      return false;
    }
    return true;
  }
  if (!edgeAdded) {
    return fail(listed(from) + " as before, since its pair was rejected");
  }
  const int a = vertexAt(last, from);
  int b = -1;
  if (last[from] != '\n' || !readNumber(b) || b <= a || b >= graph_->vertexCount() ||
      !source_.take(", ")) {
    return fail(listed(from) + " as before, or with one new neighbour above " + std::to_string(a));
  }
  for (const Node* node = graph_->neighbours(a); node != nullptr; node = node->next) {
    if (node->id == b) {
      return fail(listed(from) + " without a second " + std::to_string(b));
    }
  }
  std::size_t to = from;  // the end of b's line
  for (int v = a; v < b; ++v) {
    to = last.find('\n', to + 1);
  }
  const std::size_t between = from + source_.match(last.substr(from, to - from));
  if (between < to || !source_.take(std::to_string(a) + ", ")) {
    const bool inB = vertexAt(last, between) == b;
    return fail(listed(between) + (inB ? " ending in " + std::to_string(a) : " as before"));
  }
  const std::size_t after = to + source_.match(last.substr(to));
  if (after < last.size()) {
    return fail(listed(after) + " as before");
  }
  dump_.insert(to, std::to_string(a) + ", ");
  dump_.insert(from, std::to_string(b) + ", ");
  graph_->addEdge(a, b);  // a new edge, in range and no loop: no message
  if (recordPairs_) {
    pairs_.push_back({EntryPair::Outcome::kAdded, a, b, retries_, {}});
  }
  return true;
}

bool TranscriptReader::readAnalysis() {
  {
    Expect expect(source_);
    search_ = std::make_unique<Bipartite>(graph_.get(), recordSteps_ ? &steps_ : nullptr);
    writeVerdict(search_->isBipartite());
    if (!expect.matched()) {
      error_ = expect.error();
      return false;
    }
  }
  while (source_.takeLine("")) {
    // Empty lines that an editor left after the verdict.
  }
  if (!source_.atEnd()) {
    error_ = {source_.line(), "expected the end of the transcript after the verdict"};
    return false;
  }
  return true;
}
