// bipartite-draw run as a user runs it: sessions of the built bipartite read
// back and their reports checked independently; transcripts that are cut,
// altered or no transcript at all; the command line and its files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "certificate_check.h"
#include "process.h"

namespace {

// The transcript of a bipartite session given that input.
std::string transcriptOf(const std::string& input) {
  const RunResult session = runProgram(input);
  EXPECT_EQ("", session.errors);
  return session.output;
}

// The drawer reading transcript on standard input, with these arguments.
RunResult draw(const std::string& transcript, std::vector<std::string> arguments = {"-T", "text"}) {
  RunOptions options;
  options.program = Program::kDrawer;
  options.arguments = std::move(arguments);
  return runProgram(transcript, options);
}

struct Drawn {
  const char* name;
  std::string input;   // what the user typed
  std::string report;  // the exact report, or empty to rely on the checker alone
};

void PrintTo(const Drawn& c, std::ostream* os) { *os << c.name; }

// A graph of 60 vertices and 200 pairs, some of them rejected or repeated.
std::string randomSession() {
  std::mt19937 random(7);
  std::string input = "60\n";
  for (int i = 0; i < 200; ++i) {
    input += std::to_string(random() % 64) + " " + std::to_string(random() % 64) + "\n";
  }
  return input + "-1 -1\n";
}

std::vector<Drawn> sessions() {
  return {
      {"Tree", "6\n0 1\n0 2\n1 3\n1 4\n2 5\n-1 -1\n", "bipartite\nF: 0 3 4 5\nT: 1 2\n"},
      {"EvenCycle", "4\n0 1\n1 2\n2 3\n3 0\n-1 -1\n", "bipartite\nF: 0 2\nT: 1 3\n"},
      {"TriangleWithATail", "4\n0 1\n1 2\n2 0\n2 3\n-1 -1\n",
       "not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n"},
      {"FiveCycle", "5\n0 1\n1 2\n2 3\n3 4\n4 0\n-1 -1\n",
       "not bipartite\nodd cycle: 0 1 2 3 4\nconflict: 4 0\n"},
      // The cycle starts at the ancestor the conflict reaches back to.
      {"CycleBelowTheRoot", "5\n0 1\n1 2\n2 3\n3 1\n0 4\n-1 -1\n",
       "not bipartite\nodd cycle: 1 2 3\nconflict: 3 1\n"},
      {"OddCycleInTheSecondComponent", "7\n0 1\n2 3\n3 4\n4 2\n5 6\n-1 -1\n",
       "not bipartite\nodd cycle: 2 3 4\nconflict: 4 2\n"},
      {"SeveralComponents", "8\n0 1\n2 3\n3 4\n5 6\n6 7\n7 5\n-1 -1\n", ""},
      {"IsolatedVertices", "5\n1 3\n-1 -1\n", "bipartite\nF: 0 1 2 4\nT: 3\n"},
      {"NoEdges", "3\n-1 -1\n", "bipartite\nF: 0 1 2\nT:\n"},
      {"ZeroVertices", "0\n0 0\n-1 -1\n", "bipartite\nF:\nT:\n"},
      // 12abc costs the 2 behind it, so 1 2 and 2 0 pair up as 12 1 and 2 2.
      {"RejectedPairsAndBadTokens", "5\n3 3\n0 9\nzero 1\n0 1\n1 0\n12abc 2\n1 2\n2 0\n-1 -1\n",
       "bipartite\nF: 0 2 3 4\nT: 1\n"},
      {"EndOfInputEndsEntry", "3\n0 1\n1 2", "bipartite\nF: 0 2\nT: 1\n"},
      {"BadTokenAtTheVeryEnd", "2\n0 1\nxyz", "bipartite\nF: 0\nT: 1\n"},
      {"CountNotANumber", "abc\n1 2\n-1 -1\n", "bipartite\nF:\nT:\n"},
      {"NoInputKeepsTheDefaultCount", "", "bipartite\nF: 0 1 2 3 4\nT:\n"},
      {"RandomGraph", randomSession(), ""},
      // Two retry messages after one prompt.
      {"TwoBadTokensBeforeOnePair", "3\nx\ny\n0 1\n-1 -1\n", "bipartite\nF: 0 2\nT: 1\n"},
  };
}

class DrawSession : public testing::TestWithParam<Drawn> {};

TEST_P(DrawSession, ReportsACertificateOfTheVerdict) {
  const Drawn& s = GetParam();
  const std::string transcript = transcriptOf(s.input);
  const RunResult result = draw(transcript);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", certificate_check::check(result.output, certificate_check::readClaims(transcript)))
      << result.output;
  if (!s.report.empty()) {
    EXPECT_EQ(s.report, result.output);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawSession, testing::ValuesIn(sessions()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DrawLarge, ReadsAMillionVertices) {
  const std::string transcript = transcriptOf("1000000\n999998 999999\n-1 -1\n");
  const RunResult result = draw(transcript);
  EXPECT_EQ("", result.errors);
  ASSERT_EQ(0, result.status);
  EXPECT_EQ("", certificate_check::check(result.output, certificate_check::readClaims(transcript)));
}

// The sample session: a retry, a rejected loop and an odd cycle with a tail.
const char* const kSampleInput = "4\n0 1\nx\n1 2\n2 0\n2 2\n2 3\n-1 -1\n";

// The transcript's lines, each with its line end.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line + "\n");
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
  }
  return text;
}

// A bad transcript made from the sample session's, which the test runs
// first: the programs run inside tests only, never while they are listed.
using Edit = std::function<std::string(const std::string& sample)>;

// The sample's lines with `count` lines from line `first` (counted from 1)
// replaced by replacement, which may hold no line, or several.
Edit withLines(int first, int count, const std::string& replacement) {
  return [=](const std::string& sample) {
    std::vector<std::string> lines = linesOf(sample);
    const auto at = lines.begin() + first - 1;
    lines.insert(lines.erase(at, at + count), replacement);
    return joined(lines);
  };
}

Edit withLine(int number, const std::string& replacement) {
  return withLines(number, 1, replacement);
}

Edit withLineDoubled(int number) {
  return [=](const std::string& sample) {
    const std::string line = linesOf(sample)[static_cast<std::size_t>(number - 1)];
    return withLine(number, line + line)(sample);
  };
}

Edit fixed(const std::string& transcript) {
  return [=](const std::string& /*sample*/) { return transcript; };
}

// Each line of text ended with end in place of its line end.
std::string eachLine(const std::string& text, const std::string& end) {
  std::string edited;
  for (std::string line : linesOf(text)) {
    line.pop_back();
    edited += line + end;
  }
  return edited;
}

// text, which is ASCII, as UTF-16: little-endian or big-endian, after the
// byte-order mark of that order or without one.
std::string utf16(const std::string& text, bool bigEndian, bool marked) {
  std::string wide = !marked ? "" : bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (const char c : text) {
    wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return wide;
}

const char* const kTypedIn =
    "1: this is what is typed into bipartite (a count, then pairs), not its transcript; make the "
    "transcript with: bipartite < FILE > session.txt";

struct Bad {
  const char* name;
  Edit transcript;
  std::string message;  // on standard error, after "bipartite-draw: "
  // The session whose transcript the edit is made to.
  std::string session = kSampleInput;
};

void PrintTo(const Bad& c, std::ostream* os) { *os << c.name; }

// The pair prompt of a graph whose largest id is largest.
std::string promptFor(int largest) {
  return "Enter 2 vertex IDs (an edge pair), each between 0 and " + std::to_string(largest) +
         " (separated by a space, then return): ";
}

const char* const kHeader = "Adjacencies: All Vertices and their respective adj lists:\n";
const char* const kReady = "Ready to perform Bipartite analyis";
const char* const kCountPrompt = " How many nodes do you want in your graph(ex: 6)? ";

// Each check of the reader has a row here that it alone rejects: with that
// check gone, the forgery would be certified (or leave a stray line on
// standard output). The later rows edit the transcripts of smaller sessions,
// whose edited pass is their last.
std::vector<Bad> badTranscripts() {
  const std::string prompt = promptFor(3);
  const std::string newLists =
      "39: expected the adjacency list of vertex 2 as before, or with one "
      "new neighbour above 2";
  return {
      {"Empty", fixed(""), "1: expected the title line, found the end of input"},
      {"Binary",
       fixed(std::string("\x7f"
                         "ELF\x02\x01\x01\0\0\0\x03",
                         11)),
       "1: expected the title line"},
      {"RefusedCount", [](const std::string& /*sample*/) { return transcriptOf("-1\n"); },
       "2: expected the NOTE line, not a refused vertex count"},
      {"CountAboveTheBound",
       withLine(2,
                " How many nodes do you want in your graph(ex: 6)? NOTE: All vertex IDs must be "
                "from zero to 1000000 (inclusive)\n"),
       "2: expected the NOTE line with the largest vertex id, -1 to 999999"},
      {"VerdictWithoutItsLineEnd",
       [](const std::string& sample) { return sample.substr(0, sample.size() - 1); },
       "54: expected \"That graph is NOT a bipartite graph\", found the end of input"},
      // Empty lines after the verdict are taken, and nothing else.
      {"TextAfterTheVerdict", [](const std::string& sample) { return sample + "\n\nmore\n"; },
       "57: expected the end of the transcript after the verdict"},
      // A copy of a terminal's screen, with the answers typed at the prompts.
      {"CopyOfATerminal",
       [](const std::string& sample) {
         std::string copy = withLine(2, kCountPrompt + std::string("4\n") +
                                            "NOTE: All vertex IDs must be from zero to 3 "
                                            "(inclusive)\n")(sample);
         return copy.replace(copy.find(": \nAdj"), 2, ": 0 1\n\n");
       },
       "2: the answer typed at the prompt is in the transcript (a copy of a terminal?); save the "
       "program's own output: bipartite | tee session.txt"},
      {"TwoSessionsGlued", [](const std::string& sample) { return sample + sample; },
       "55: expected the end of the transcript after the verdict"},
      {"AlteredTraceLine",
       withLine(46, "getAdjVertices() find vertices adjacent to 2: 1, 3, 0, \n"),
       "46: expected \"getAdjVertices() find vertices adjacent to 2: 1, 0, 3, \""},
      {"DoubledTraceLine", withLineDoubled(45),
       "46: expected \"getAdjVertices() find vertices adjacent to 2: 1, 0, 3, \""},
      {"MissingDumpLine", withLine(9, ""),
       "9: expected the adjacency list of vertex 1 ending in 0"},
      {"AlteredColours", withLine(53, "F, T, F, T, \n"), "53: expected \"F, T, F, F, \""},
      {"AlteredVerdict", withLine(54, "That graph is a bipartite graph\n"),
       "54: expected \"That graph is NOT a bipartite graph\""},
      {"AlteredMessage", withLine(27, prompt + "AddEdge: edge 2, 2is out of bounds 0, 3. Abort.\n"),
       "27: expected \"AddEdge: edge 2, 2is a self-referencing loop. Abort.\""},
      {"MessageForANewEdge",
       withLine(20, prompt + "AddEdge: edge 0, 2is out of bounds 0, 3. Abort.\n\n"),
       "20: expected the end of the prompt line: 0, 2 is a new edge"},
      {"RejectedPairGrowsAList", withLine(33, "3: 0, \n"),
       "33: expected the adjacency list of vertex 3 as before, since its pair was rejected"},
      {"EdgeInOneListOnly", withLine(40, "3: \n"),
       "40: expected the adjacency list of vertex 3 ending in 2"},
      {"AcceptedPairAddsNothing", withLines(39, 2, "2: 1, 0, \n3: \n"),
       "35: expected a message after the prompt: the lists gained no edge"},
      {"NeighbourBelowTheLine", withLines(39, 2, "2: 1, 0, \n3: 1, \n"),
       "40: expected the adjacency list of vertex 3 as before, or with one new neighbour above 3"},
      {"AlteredRetry", withLine(13, prompt + "That's not an integer - try again: \n"),
       "13: expected the end of the prompt line, or the message of a rejected pair"},
      {"NoCountPrompt", withLine(2, "NOTE: All vertex IDs must be from zero to 3 (inclusive)\n"),
       "2: expected the vertex count's prompt"},
      {"CountBelowTheBound",
       withLine(2, kCountPrompt + std::string("NOTE: All vertex IDs must be from zero to -2 "
                                              "(inclusive)\n")),
       "2: expected the NOTE line with the largest vertex id, -1 to 999999"},
      {"CountWithALeadingZero",
       withLine(2, kCountPrompt + std::string("NOTE: All vertex IDs must be from zero to 03 "
                                              "(inclusive)\n")),
       "2: expected the NOTE line with the largest vertex id, -1 to 999999"},
      {"AlteredInstructions", withLine(3, "Enter pairs of ids\n"),
       "3: expected the line on entering pairs"},
      {"AlteredExample", withLine(4, "Example: 0 1 -1 -1\n"), "4: expected the example line"},
      {"NoEmptyLineBeforeAPrompt", withLine(12, ""),
       "12: expected an empty line before the pair prompt"},
      {"PromptWithAnotherBound",
       withLine(13, promptFor(4) + "That's not an integer - please try again: \n"),
       "13: expected the pair prompt"},
      {"NegativeIdInAMessage",
       withLine(27, prompt + "AddEdge: edge -1, 2is out of bounds 0, 3. Abort.\n"),
       "27: expected the end of the prompt line, or the message of a rejected pair"},
      {"RejectionWithoutItsEmptyLine", withLine(28, ""),
       "28: expected an empty line, then the adjacency lists' header"},
      {"NewNeighbourWithALeadingZero", withLine(39, "2: 1, 0, 03, \n"), newLists},
      {"NewNeighbourWithoutItsComma", withLine(39, "2: 1, 0, 3\n"), newLists},
      {"NewNeighbourInTheMiddleOfAList", withLines(39, 2, "2: 1, 3, 0, 2, \n3: \n"), newLists},
      {"ExpectedLineCutAtSixtyCharacters", withLine(49, "Bipartite(): The wasVisited array\n"),
       "49: expected \"Bipartite(): The wasVisited[ ] array data member of the Bipa...\""},
      // The readiness line's text without its line end, before a dump.
      {"ReadinessTextBeforeADump", withLine(7, kReady + std::string(kHeader)),
       "7: expected the adjacency lists' header or the readiness line", "3\n0 1\n-1 -1\n"},
      {"ReadinessTextBeforeLaterDumps",
       [](const std::string& transcript) {
         const std::string glued = kReady + std::string(kHeader);
         return withLine(28, glued)(withLine(21, glued)(transcript));
       },
       "21: expected the adjacency lists' header or the readiness line",
       "4\n0 1\nx\n1 2\n2 0\n2 3\n-1 -1\n"},
      {"LaterListAlteredWithANewEdge", withLine(10, "2: 0, \n"),
       "10: expected the adjacency list of vertex 2 as before", "3\n0 1\n-1 -1\n"},
      // A repeated pair, rejected in the real session, forged into a dump
      // that holds it twice.
      {"RepeatedNeighbourInADump",
       withLines(11, 6, promptFor(1) + "\n" + kHeader + "0: 1, 1, \n1: 0, 0, \n"),
       "13: expected the adjacency list of vertex 0 without a second 1", "2\n0 1\n1 0\n-1 -1\n"},
      // Files handed over in place of a transcript, each with its hint.
      {"SavedAsUtf16", [](const std::string& text) { return utf16(text, false, true); },
       "1: the transcript is saved as UTF-16; save it as UTF-8, as plain text"},
      {"SavedAsUtf16BigEndian", [](const std::string& text) { return utf16(text, true, true); },
       "1: the transcript is saved as UTF-16; save it as UTF-8, as plain text"},
      {"SavedAsUtf16WithoutAMark", [](const std::string& text) { return utf16(text, true, false); },
       "1: the transcript is saved as UTF-16; save it as UTF-8, as plain text"},
      {"SavedAsUtf16LittleEndianWithoutAMark",
       [](const std::string& text) { return utf16(text, false, false); },
       "1: the transcript is saved as UTF-16; save it as UTF-8, as plain text"},
      {"OldMacLineEnds", [](const std::string& text) { return eachLine(text, "\r"); },
       "1: the lines end in carriage returns alone, as old Macs saved them; save the file with "
       "LF or CRLF line ends"},
      {"PairsTypedIn", [](const std::string&) { return std::string(kSampleInput); }, kTypedIn},
      {"PairsWithoutTheEndingPair", [](const std::string&) { return std::string("3\n0 1\n1 2\n"); },
       kTypedIn},
      {"PairsOnOneLine", [](const std::string&) { return std::string("3\r\n0 1 1 2 -1 -1\r\n"); },
       kTypedIn},
      {"PairsAfterAnEmptyLine", [](const std::string&) { return std::string("\n3\n0 1\n-1 -1\n"); },
       kTypedIn},
      {"ACountWithWords", [](const std::string&) { return std::string("3 vertices\n0 1\n"); },
       "1: expected the title line"},
      // A loop, rejected in the real session, forged into a dump.
      {"LoopInADump", withLines(11, 5, promptFor(1) + "\n" + kHeader + "0: 1, \n1: 0, 1, 1, \n"),
       "14: expected the adjacency list of vertex 1 as before, or with one new neighbour above 1",
       "2\n0 1\n1 1\n-1 -1\n"},
  };
}

class DrawRejects : public testing::TestWithParam<Bad> {};

TEST_P(DrawRejects, WritesOneLineWhereTheTranscriptGoesWrong) {
  const Bad& c = GetParam();
  const RunResult result = draw(c.transcript(transcriptOf(c.session)));
  EXPECT_EQ("bipartite-draw: " + c.message + "\n", result.errors);
  EXPECT_EQ("", result.output);
  EXPECT_EQ(1, result.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawRejects, testing::ValuesIn(badTranscripts()),
                         [](const auto& p) { return std::string(p.param.name); });

// The drawer's answer to a transcript that ends where line is due.
void expectEndOfInputAt(const std::string& transcript, std::size_t line) {
  const RunResult result = draw(transcript);
  const std::string start = "bipartite-draw: " + std::to_string(line) + ": expected ";
  const std::string end = ", found the end of input\n";
  EXPECT_EQ(start, result.errors.substr(0, start.size()));
  ASSERT_GE(result.errors.size(), end.size());
  EXPECT_EQ(end, result.errors.substr(result.errors.size() - end.size()));
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.output);
}

// Cut after any whole line before the last, or in the middle of the line
// after it, the transcript ends where that line is due.
TEST(DrawRejects, TranscriptCutAtEveryLineAndInsideIt) {
  const std::vector<std::string> lines = linesOf(transcriptOf(kSampleInput));
  std::string kept;
  for (std::size_t count = 0; count < lines.size(); kept += lines[count++]) {
    for (const std::size_t part : {std::size_t{0}, lines[count].size() / 2}) {
      SCOPED_TRACE(testing::Message() << count << " lines and " << part << " bytes kept");
      expectEndOfInputAt(kept + lines[count].substr(0, part), count + 1);
    }
  }
}

// What editors and systems do to a saved transcript, line by line.
struct Touch {
  const char* name;
  std::string (*edit)(const std::string& transcript);
};

void PrintTo(const Touch& c, std::ostream* os) { *os << c.name; }

std::string stripped(const std::string& text) {
  std::string edited;
  for (std::string line : linesOf(text)) {
    line.pop_back();
    edited += line.erase(line.find_last_not_of(' ') + 1) + "\n";
  }
  return edited;
}

class DrawTouched : public testing::TestWithParam<Touch> {};

// The touched transcript is read as the original, for a session that is
// bipartite and one that is not, each with rejected pairs and a retry.
TEST_P(DrawTouched, GivesTheOriginalsReport) {
  for (const char* input : {kSampleInput, "5\n3 3\n0 9\nzero 1\n0 1\n1 0\n1 2\n-1 -1\n"}) {
    SCOPED_TRACE(input);
    const std::string transcript = transcriptOf(input);
    const RunResult original = draw(transcript);
    const RunResult touched = draw(GetParam().edit(transcript));
    EXPECT_EQ("", touched.errors);
    EXPECT_EQ(0, touched.status);
    EXPECT_EQ(original.output, touched.output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTouched,
    testing::Values(
        Touch{"SpacesThatEndLinesStripped", stripped},
        Touch{"CarriageReturns", [](const std::string& text) { return eachLine(text, "\r\n"); }},
        Touch{"EmptyLinesAfterTheVerdict", [](const std::string& text) { return text + "\n\n"; }},
        Touch{"AllThree",
              [](const std::string& text) { return eachLine(stripped(text), "\r\n") + "\r\n\n"; }},
        // As Windows' Notepad saves UTF-8.
        Touch{"ByteOrderMark", [](const std::string& text) { return "\xef\xbb\xbf" + text; }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

#ifdef BIPARTITE_PICTURES
const char* const kFormats = "svg, png, pdf, jpg, dot, html, text";
#else
const char* const kFormats = "text";
#endif

struct Usage {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // on standard error, after "bipartite-draw: "
};

void PrintTo(const Usage& c, std::ostream* os) { *os << c.name; }

class DrawUsage : public testing::TestWithParam<Usage> {};

TEST_P(DrawUsage, IsRefusedWithStatusTwo) {
  const Usage& c = GetParam();
  const RunResult result = draw(transcriptOf(kSampleInput), c.arguments);
  EXPECT_EQ("bipartite-draw: " + c.message + "\n", result.errors);
  EXPECT_EQ("", result.output);
  EXPECT_EQ(2, result.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawUsage,
    testing::ValuesIn(std::vector<Usage>{
        {"UnknownOption", {"-x"}, "unknown option '-x'; try 'bipartite-draw --help'"},
        {"LongOptionUnknown",
         {"--format=text"},
         "unknown option '--format=text'; try 'bipartite-draw --help'"},
        {"FormatMissing", {"-T"}, "option '-T' needs a format; try 'bipartite-draw --help'"},
        {"FileMissing", {"-o"}, "option '-o' needs a file; try 'bipartite-draw --help'"},
        {"EngineMissing", {"-K"}, "option '-K' needs an engine; try 'bipartite-draw --help'"},
        {"AttributeWithoutAName",
         {"-G=96"},
         "option '-G' needs NAME=VALUE, not '=96'; try 'bipartite-draw --help'"},
        {"PredictWithoutAPage",
         {"--predict", "-T", "svg"},
         "--predict writes a page: give -T html, not svg; try 'bipartite-draw --help'"},
        {"PredictOfAnUnknownKind",
         {"-T", "html", "--predict=entry,steps"},
         "unknown kind of question 'steps' for --predict (it takes entry, search, verdict); try "
         "'bipartite-draw --help'"},
        {"LiveAsAPicture",
         {"--live", "-T", "svg"},
         "--live writes a page: give -T html; try 'bipartite-draw --help'"},
        {"LiveOfATranscript",
         {"-T", "html", "--live", "session.txt"},
         "--live reads no transcript, not 'session.txt'; try 'bipartite-draw --help'"},
        {"LiveAsHomework",
         {"-T", "html", "--live", "--predict"},
         "--live writes the page a session is typed into: it takes -o alone; try 'bipartite-draw "
         "--help'"},
        {"GradeWithoutASheet",
         {"--grade"},
         "option '--grade' needs a sheet; try 'bipartite-draw --help'"},
        {"GradeWithAFormat",
         {"--grade", "sheet.txt", "-T", "html"},
         "--grade writes grades, not a picture: it takes -o and a transcript alone; try "
         "'bipartite-draw --help'"},
        {"PredictOfNoKind",
         {"-T", "html", "--predict=search,"},
         "unknown kind of question '' for --predict (it takes entry, search, verdict); try "
         "'bipartite-draw --help'"},
        {"UnknownFormat",
         {"-T", "gif"},
         std::string("unknown format 'gif' (this build has ") + kFormats +
             "); try 'bipartite-draw --help'"},
        {"GraphAttributeWithoutAValue",
         {"-G", "dpi"},
         "option '-G' needs NAME=VALUE, not 'dpi'; try 'bipartite-draw --help'"},
        {"TwoTranscripts",
         {"a", "b"},
         "one transcript at a time, not 'b' too; try 'bipartite-draw --help'"},
        {"NoSuchTranscript",
         {"/nonexistent/session.txt"},
         "cannot open /nonexistent/session.txt: No such file or directory"},
        {"TranscriptIsAFolder", {"/"}, "cannot read /: Is a directory"},
        {"OutputInNoFolder",
         {"-o", "/nonexistent/report.txt"},
         "cannot write /nonexistent/report.txt: No such file or directory"},
    }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DrawCommandLine, HelpAndVersionGoToStandardOutput) {
  const RunResult help = draw("", {"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ("", help.errors);
  EXPECT_EQ(
      "Usage: bipartite-draw [-T FORMAT] [-K ENGINE] [-G NAME=VALUE] [--bare | --no-caption]\n",
      help.output.substr(0, help.output.find('\n') + 1));
  const RunResult version = draw("", {"-T", "text", "--version", "-x"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("bipartite-draw (bipartite) 1.1\n",
            version.output.substr(0, version.output.find('\n') + 1));
}

// Options and operand in any order, joined or apart; "-" and "--" as Unix
// tools take them.
TEST(DrawCommandLine, TakesTheUsualForms) {
  const std::string expected = "not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n";
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-Ttext"},
                                                    {"-", "-T", "text"},
                                                    {"-T", "text", "--", "-"},
                                                    {"-T", "svg", "-T", "text"}}) {
    EXPECT_EQ(expected, draw(transcriptOf(kSampleInput), arguments).output);
  }
}

// A folder of its own for each test's files, removed with them.
class Folder {
 public:
  Folder() {
    char name[] = "/tmp/bipartite-draw-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { std::system(("rm -rf " + path_).c_str()); }

  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // The names in the folder, in order.
  std::string listing() const { return runShell("ls -A " + path_); }

  static std::string runShell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;) {
      out += static_cast<char>(c);
    }
    pclose(pipe);
    return out;
  }

 private:
  std::string path_;
};

std::string contents(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// After "--", an operand that starts with "-" is a file's name.
TEST(DrawCommandLine, TakesADashedNameAfterTheOptionsEnd) {
  const Folder folder;
  put(folder.file("-session.txt"), transcriptOf(kSampleInput));
  RunOptions options;
  options.program = Program::kDrawer;
  options.arguments = {"-T", "text", "--", "-session.txt"};
  options.workingFolder = folder.file("");
  const RunResult result = runProgram("", options);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ("not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n", result.output);
}

// A named transcript's message names it before the line.
TEST(DrawRejects, NamesTheTranscriptsFileBeforeTheLine) {
  const Folder folder;
  const std::string transcript = folder.file("session.txt");
  put(transcript, "not a transcript\n");
  const RunResult result = draw("", {"-T", "text", transcript});
  EXPECT_EQ("bipartite-draw: " + transcript + ":1: expected the title line\n", result.errors);
  EXPECT_EQ(1, result.status);
}

// The pairs typed into bipartite, handed over as a file: the hint's command
// names that file, as the user gave it.
TEST(DrawRejects, TypedPairsInAFileGetAHintNamingIt) {
  const Folder folder;
  const std::string pairs = folder.file("pairs.txt");
  put(pairs, kSampleInput);
  const RunResult result = draw("", {"-T", "text", pairs});
  EXPECT_EQ("bipartite-draw: " + pairs +
                ":1: this is what is typed into bipartite (a count, then pairs), not its "
                "transcript; make the transcript with: bipartite < " +
                pairs + " > session.txt\n",
            result.errors);
  EXPECT_EQ(1, result.status);
}

// A non-blocking standard input with nothing in it yet is waited on, as a
// pipe from a program that writes slowly: the transcript arrives in pieces.
TEST(DrawNonBlockingInput, WaitsForATranscriptThatArrivesLate) {
  const std::string transcript = transcriptOf(kSampleInput);
  Session session(true, Program::kDrawer, {"-T", "text"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  session.send(transcript.substr(0, 300));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  session.send(transcript.substr(300));
  EXPECT_EQ(0, session.finish());
  EXPECT_EQ("not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n", session.output());
}

TEST(DrawOutputFile, HoldsTheReportAndKeepsTheFilesPermissions) {
  const Folder folder;
  const std::string transcript = folder.file("session.txt");
  const std::string report = folder.file("report.txt");
  put(transcript, transcriptOf(kSampleInput));
  put(report, "old\n");
  chmod(report.c_str(), 0640);
  const RunResult result = draw("", {"-o", report, "-T", "text", transcript});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.output);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ("not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n", contents(report));
  struct stat status {};
  ASSERT_EQ(0, stat(report.c_str(), &status));
  EXPECT_EQ(0640U, status.st_mode & 07777);
  EXPECT_EQ("report.txt\nsession.txt\n", folder.listing());
}

// A link at the output's name is replaced, never written through.
TEST(DrawOutputFile, ReplacesALinkWithoutWritingThroughIt) {
  const Folder folder;
  const std::string target = folder.file("target.txt");
  put(target, "keep\n");
  ASSERT_EQ(0, symlink(target.c_str(), folder.file("report.txt").c_str()));
  EXPECT_EQ(
      0, draw(transcriptOf(kSampleInput), {"-T", "text", "-o", folder.file("report.txt")}).status);
  EXPECT_EQ("keep\n", contents(target));
  EXPECT_EQ("not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n",
            contents(folder.file("report.txt")));
}

// A FIFO stays a FIFO, as a device or a terminal does: the report goes into
// it, with no file put in its place. The FIFO is the test's own, so that a
// fault here replaces nothing of the machine's.
TEST(DrawOutputFile, WritesIntoAFifoAsItIs) {
  const Folder folder;
  const std::string fifo = folder.file("report");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Open for reading first, so that the drawer's open for writing goes on.
  const std::unique_ptr<int, void (*)(const int*)> reader(
      new int(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), [](const int* fd) {
        if (*fd >= 0) {
          close(*fd);
        }
        delete fd;
      });
  ASSERT_LE(0, *reader);
  const RunResult result = draw(transcriptOf(kSampleInput), {"-T", "text", "-o", fifo});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.errors);
  char buffer[256] = {};
  const ssize_t got = read(*reader, buffer, sizeof buffer);
  EXPECT_EQ("not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n",
            std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0));
  struct stat status {};
  ASSERT_EQ(0, lstat(fifo.c_str(), &status));
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ("report\n", folder.listing());
}

// A new file gets what the umask leaves of 0666, as every Unix tool's does.
TEST(DrawOutputFile, NewFileTakesTheUmask) {
  const Folder folder;
  const std::string report = folder.file("report.txt");
  const mode_t before = umask(027);
  const RunResult result = draw(transcriptOf(kSampleInput), {"-T", "text", "-o", report});
  umask(before);
  EXPECT_EQ(0, result.status);
  struct stat status {};
  ASSERT_EQ(0, stat(report.c_str(), &status));
  EXPECT_EQ(0640U, status.st_mode & 07777);
}

// A name that ends in a slash names a folder, which is never written as a
// file, and nothing is left behind.
TEST(DrawFailure, TrailingSlashIsAFolder) {
  const Folder folder;
  const std::string report = folder.file("report.txt/");
  const RunResult result = draw(transcriptOf(kSampleInput), {"-T", "text", "-o", report});
  EXPECT_EQ("bipartite-draw: cannot write " + report + ": Is a directory\n", result.errors);
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("", folder.listing());
}

TEST(DrawOutputFile, StaysAsItWasWhenTheTranscriptIsBad) {
  const Folder folder;
  const std::string report = folder.file("report.txt");
  put(report, "old\n");
  const RunResult result = draw("not a transcript\n", {"-T", "text", "-o", report});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("bipartite-draw: 1: expected the title line\n", result.errors);
  EXPECT_EQ("old\n", contents(report));
  EXPECT_EQ("report.txt\n", folder.listing());
}

// The rename over a folder fails once the report is written: the temporary
// file goes, and the folder stays.
TEST(DrawFailure, FolderInTheWayLeavesNoTemporaryFile) {
  const Folder folder;
  const std::string report = folder.file("report.txt");
  ASSERT_EQ(0, mkdir(report.c_str(), 0755));
  const RunResult result = draw(transcriptOf(kSampleInput), {"-T", "text", "-o", report});
  EXPECT_EQ("bipartite-draw: cannot write " + report + ": Is a directory\n", result.errors);
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("report.txt\n", folder.listing());
}

TEST(DrawFailure, FullStandardOutputEndsWithStatusTwo) {
  RunOptions options;
  options.program = Program::kDrawer;
  options.outputPath = "/dev/full";
  const RunResult result = runProgram(transcriptOf(kSampleInput), options);
  EXPECT_EQ("bipartite-draw: cannot write standard output: No space left on device\n",
            result.errors);
  EXPECT_EQ(2, result.status);
}

// A pseudo-terminal of the test's own, never the session's terminal: its
// other end is the path that the program is given.
class Terminal {
 public:
  Terminal() : fd_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    EXPECT_LE(0, fd_);
    EXPECT_EQ(0, grantpt(fd_));
    EXPECT_EQ(0, unlockpt(fd_));
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() { close(fd_); }

  std::string path() const { return ptsname(fd_); }

 private:
  int fd_;  // owns the terminal's controlling end
};

TEST(DrawTerminal, NoTranscriptAndATerminalOnStandardInputIsRefusedAtOnce) {
  const Terminal terminal;
  RunOptions options;
  options.program = Program::kDrawer;
  options.inputPath = terminal.path();
  options.timeout = std::chrono::seconds(5);
  const RunResult result = runProgram("", options);
  EXPECT_EQ(
      "bipartite-draw: reads a session's transcript from standard input or a file, not from a "
      "terminal; usage: bipartite-draw [-T FORMAT] [-K ENGINE] [-G NAME=VALUE] [--bare | "
      "--no-caption] [--predict[=KINDS]] [-o FILE] [TRANSCRIPT]\n",
      result.errors);
  EXPECT_EQ(2, result.status);
}

#ifdef BIPARTITE_PICTURES
// The help names the engines that -K takes, which are those this build's
// Graphviz has, as an unknown engine's refusal lists them.
TEST(DrawCommandLine, HelpNamesTheEnginesThisBuildHas) {
  const RunResult refused = draw("", {"-K", "nope"});
  const std::string listed = "(this build has ";
  const std::size_t from = refused.errors.find(listed) + listed.size();
  const std::string engines = refused.errors.substr(from, refused.errors.find(')', from) - from);
  ASSERT_NE(std::string::npos, engines.find("neato"));
  std::string help = draw("", {"--help"}).output;
  // The list as one line, its wrapping undone.
  for (std::size_t at = help.find("\n             "); at != std::string::npos;
       at = help.find("\n             ")) {
    help.replace(at, 14, " ");
  }
  EXPECT_NE(std::string::npos, help.find("this build's engines: " + engines + "\n")) << help;
}

// Binary bytes would garble the screen; text, and svg, are written to it.
TEST(DrawTerminal, BinaryFormatIsNotWrittenToATerminal) {
  const Terminal terminal;
  const Folder folder;
  put(folder.file("session.txt"), transcriptOf(kSampleInput));
  for (const std::string format : {"png", "pdf", "jpg", "svg", "text"}) {
    SCOPED_TRACE(format);
    RunOptions options;
    options.program = Program::kDrawer;
    options.arguments = {"-T", format, folder.file("session.txt")};
    options.outputPath = terminal.path();
    const RunResult result = runProgram("", options);
    const bool binary = format == "png" || format == "pdf" || format == "jpg";
    EXPECT_EQ(binary ? "bipartite-draw: a " + format +
                           " picture is not written to a terminal; give -o FILE\n"
                     : "",
              result.errors);
    EXPECT_EQ(binary ? 2 : 0, result.status);
  }
}

struct Named {
  const char* name;
  std::vector<std::string> arguments;  // before "-o FILE"
  std::string file;
  std::string start;  // of the bytes written
};

void PrintTo(const Named& c, std::ostream* os) { *os << c.name; }

class DrawOutputName : public testing::TestWithParam<Named> {};

TEST_P(DrawOutputName, NamesTheFormatUnlessTGivesIt) {
  const Named& c = GetParam();
  const Folder folder;
  const std::size_t slash = c.file.find('/');
  if (slash != std::string::npos) {
    ASSERT_EQ(0, mkdir(folder.file(c.file.substr(0, slash)).c_str(), 0700));
  }
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end(), {"-o", folder.file(c.file)});
  const RunResult result = draw(transcriptOf(kSampleInput), arguments);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(0, result.status);
  const std::string written = contents(folder.file(c.file));
  EXPECT_EQ(c.start, written.substr(0, c.start.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOutputName,
    testing::ValuesIn(std::vector<Named>{
        {"Svg", {}, "graph.svg", "<?xml"},
        {"Png", {}, "graph.png", "\x89PNG\r\n\x1a\n"},
        {"Jpg", {}, "graph.jpg", "\xff\xd8\xff"},
        {"JpegInCapitals", {}, "graph.JPEG", "\xff\xd8\xff"},
        {"TJpeg", {"-T", "jpeg"}, "graph.out", "\xff\xd8\xff"},
        {"PdfInCapitals", {}, "graph.PDF", "%PDF-"},
        {"Dot", {}, "graph.dot", "graph "},
        {"Gv", {}, "graph.gv", "graph "},
        {"Html", {}, "steps.html", "<!DOCTYPE html>"},
        {"Text", {}, "report.txt", "not bipartite\n"},
        {"UnknownExtensionKeepsTheDefault", {}, "graph.out", "<?xml"},
        {"DotInAFoldersName", {}, "pictures.png/graph", "<?xml"},
        {"TWinsOverTheExtension", {"-T", "text"}, "graph.png", "not bipartite\n"},
    }),
    [](const auto& p) { return std::string(p.param.name); });

// The attributes of the body of the page for transcript with these
// arguments after -T html, after its count of steps.
std::string bodyAttributes(const std::string& transcript, const std::vector<std::string>& more) {
  std::vector<std::string> arguments = {"-T", "html"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  const RunResult result = draw(transcript, arguments);
  EXPECT_EQ(0, result.status) << result.errors;
  const std::string opening = "<body data-steps=\"";
  const std::size_t start = result.output.find(opening);
  if (start == std::string::npos) {
    return "no body";
  }
  const std::size_t count = result.output.find('"', start + opening.size());
  return result.output.substr(count + 1, result.output.find('>', count) - count - 1);
}

// The session's hash that a homework page of transcript names.
std::string sessionOf(const std::string& transcript) {
  const std::string body = bodyAttributes(transcript, {"--predict"});
  const std::string named = "data-session=\"";
  const std::size_t at = body.find(named);
  return at == std::string::npos ? "none" : body.substr(at + named.size(), 16);
}

// A homework page names the kinds of question it asks, each once, in the
// order given, and its session; a page that is not homework names neither
// and is not locked.
TEST(DrawPage, HomeworkNamesTheKindsOfQuestionItAsksAndItsSession) {
  const std::string transcript = transcriptOf(kSampleInput);
  const std::string session = sessionOf(transcript);
  EXPECT_EQ(std::string::npos, session.find_first_not_of("0123456789abcdef")) << session;
  const std::string named = " data-session=\"" + session + "\"";
  EXPECT_EQ(" data-locked data-asks=\"entry search verdict\"" + named,
            bodyAttributes(transcript, {"--predict"}));
  EXPECT_EQ(" data-locked data-asks=\"search entry\"" + named,
            bodyAttributes(transcript, {"--predict=search,entry,search"}));
  EXPECT_EQ(" data-locked data-asks=\"verdict\"" + named,
            bodyAttributes(transcript, {"--predict=verdict"}));
  EXPECT_EQ("", bodyAttributes(transcript, {}));
}

// The session's hash is the transcript's: one more pair, rejected, makes
// another session; so does one token fewer that was not an integer.
TEST(DrawPage, HomeworkOfAnotherSessionNamesAnotherHash) {
  const std::string session = sessionOf(transcriptOf(kSampleInput));
  std::string rejected = kSampleInput;
  rejected.insert(rejected.find("-1 -1"), "0 0\n");
  std::string untried = kSampleInput;
  untried.erase(untried.find("x\n"), 2);
  EXPECT_NE(session, sessionOf(transcriptOf(rejected)));
  EXPECT_NE(session, sessionOf(transcriptOf(untried)));
}
#endif

}  // namespace
