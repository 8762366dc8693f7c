// bipartite-draw: reads a bipartite session's transcript back, proves it by
// replaying it, and writes the certificate of its verdict.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "descriptor.h"
#include "failure.h"
#include "homework.h"
#include "output_file.h"
#ifdef BIPARTITE_PICTURES
#include "attributes.h"
#include "page.h"
#include "picture.h"
#endif
#include "report.h"
#include "source.h"
#include "transcript_reader.h"

namespace {

// A transcript, or a sheet, that is not what it should be.
constexpr int kRefused = 1;

// The layout engines built in.
std::vector<std::string> engines() {
#ifdef BIPARTITE_PICTURES
  // Each call makes a Graphviz context, lists its layout plugins and frees it again, so the list
  // is the one this machine's Graphviz gives at that moment.
  return picture::engines();
#else
  return {};
#endif
}

// The formats built in, the default first.
std::vector<std::string> formats() {
#ifdef BIPARTITE_PICTURES
  std::vector<std::string> all = picture::kFormats;
  // Appended after the picture formats, so that the head of kFormats stays the default. Neither
  // name reaches Graphviz: drawing() asks for svg and wraps it in a page for html, and main writes
  // text without drawing.
  all.emplace_back("html");
  all.emplace_back("text");
  return all;
#else
  return {"text"};
#endif
}

// The short form, for the one-line refusal of a terminal as input; --help prints kUsage instead.
const char* const kUsageLine =
    "usage: bipartite-draw [-T FORMAT] [-K ENGINE] [-G NAME=VALUE] [--bare | --no-caption] "
    "[--predict[=KINDS]] [-o FILE] [TRANSCRIPT]";

// In a build with pictures the text holds the marker @ENGINES@, which usage() swaps for the list
// of engines. Keep the marker last on its line and the option text indented by 13 columns: the
// wrapping there counts on both.
const char* const kUsage =
    "Usage: bipartite-draw [-T FORMAT] [-K ENGINE] [-G NAME=VALUE] [--bare | --no-caption]\n"
    "                      [--predict[=KINDS]] [-o FILE] [TRANSCRIPT]\n"
    "  or:  bipartite-draw --grade SHEET [-o FILE] [TRANSCRIPT]\n"
    "  or:  bipartite-draw -T html --live [-o FILE]\n"
    "Read the transcript of a bipartite session (its standard output), prove it\n"
    "by replaying the session's graph and search, and write the certificate of\n"
    "its verdict: the two sides of a bipartite graph, or the odd cycle of one\n"
    "that is not, as a picture or as text.\n"
    "\n"
    "With no TRANSCRIPT, or when TRANSCRIPT is -, read standard input.\n"
    "\n"
#ifdef BIPARTITE_PICTURES
    "  -T FORMAT  the output format: svg (the default), png, pdf, jpg (or jpeg),\n"
    "             dot (the graph's description with its styling, for Graphviz),\n"
    "             html (a page that steps through the search, one step at a time,\n"
    "             with the picture, the stack, both arrays and the trace), or text,\n"
    "             the report below; a picture or a page holds at most 2500 vertices\n"
    "             and 7500 edges, and text any number; -T dot describes any size\n"
    "  -K ENGINE  lay the picture or the page out with Graphviz's ENGINE in place\n"
    "             of the drawer's choice: of dot's rows for a bipartite picture and\n"
    "             neato, circo or sfdp for any, the layout crossing fewest edges,\n"
    "             but never the rows for a page, which shows no sides; this\n"
    "             build's engines: @ENGINES@\n"
    "  -G NAME=VALUE  set Graphviz's graph attribute NAME after the drawer's own,\n"
    "             as dot takes it (-Gdpi=192 for a sharper PNG, -Gbgcolor=transparent);\n"
    "             a name Graphviz does not know gets a warning\n"
    "  --bare     the graph alone, to colour by hand: every vertex and every edge\n"
    "             alike, no caption, laid out so that it shows no sides\n"
    "  --no-caption  the picture without its caption and key\n"
    "  --predict[=KINDS]  with -T html, homework: the page opens in predict\n"
    "             mode, locked on, asks the student's name, then the KINDS of\n"
    "             question, a comma-separated list of entry (each pair), search\n"
    "             (each step) and verdict (is the graph bipartite, and its proof),\n"
    "             all three by default; no jump passes a question not yet\n"
    "             answered, the answers last across a reload, and the last step\n"
    "             sums them up and hands in an answer sheet\n"
#else
    "  -T FORMAT  the output format: text, the report below (this build has no\n"
    "             pictures: it was built without Graphviz)\n"
#endif
    "  --live     with -T html, and no TRANSCRIPT: the page a session is typed\n"
    "             into, the program's own dialogue running in it as WebAssembly\n"
    "  --grade SHEET  grade the answer sheet SHEET, handed in from the homework\n"
    "             page of this TRANSCRIPT: a line for each answer, right or wrong\n"
    "             and what was right, then the score; every answer is recomputed\n"
    "             from the transcript, and the verdict's proof is right if it is\n"
    "             any odd cycle of the graph, or any two-colouring of it\n"
    "  -o FILE    write to FILE, whole or not at all, instead of standard output;\n"
    "             without -T, FILE's extension names the format (.svg, .png, .pdf,\n"
    "             .jpg or .jpeg, .dot or .gv, .html, .txt for text), and -T wins\n"
    "             over it\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "The text report, one item a line:\n"
    "  bipartite, then 'F: ' and 'T: ' with the vertices of each side\n"
    "  not bipartite, then 'odd cycle: ' with the search path that closes it,\n"
    "    and 'conflict: ' with the vertex searched and its same-coloured neighbour\n"
    "\n"
    "Exit status: 0 when the report is written; 1 when the input is not a whole,\n"
    "consistent transcript, or SHEET no sheet of its session (one line on standard\n"
    "error says where); 2 for a usage error, a file that cannot be read or\n"
    "written, or memory that ran out.\n";

// The pieces are joined as adjacent literals, so BIPARTITE_VERSION has to be defined as a quoted
// string.
const char* const kVersion = "bipartite-draw (bipartite) " BIPARTITE_VERSION
                             "\n"
                             "Copyright (c) the bipartite authors. MIT licence.\n";

// The help, with the engines this build's Graphviz has, wrapped as the
// rest of it is.
std::string usage() {
  std::string text = kUsage;
  const std::size_t marker = text.find("@ENGINES@");
  // A build without pictures has no -K entry and so no marker: its help is ready as it stands.
  if (marker == std::string::npos) {
    return text;
  }
  constexpr std::size_t kWidth = 79;
  const std::string indent(13, ' ');
  std::string list;
  // The column the marker starts at, counted from the last newline before it: 13 of indent and 17
  // for "build's engines: " make 30, which is what the first engine's name has already lost of the
  // line.
  std::size_t column = marker - text.rfind('\n', marker) - 1;
  const std::vector<std::string> all = engines();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The comma belongs to its word, so that it is counted in the width and cannot be wrapped onto
    // a line of its own.
    const std::string word = all[i] + (i + 1 < all.size() ? "," : "");
    // The 1 is the space that would go before the word. At column 72 "neato," just fits, as 72 + 1
    // + 6 = 79; at column 73 it goes to a new line, and the column starts again at 13. The first
    // word stays beside the marker's text whatever its length.
    if (i > 0 && column + 1 + word.size() > kWidth) {
      list += "\n" + indent;
      column = indent.size();
    } else if (i > 0) {
      list += ' ';
      ++column;
    }
    list += word;
    column += word.size();
  }
  return text.replace(marker, std::string_view("@ENGINES@").size(), list);
}

void writeOut(std::string_view text) {
  if (!writeAll(STDOUT_FILENO, text)) {
    failure::fail("cannot write standard output: ", std::strerror(errno));
  }
}

// Reports a failed system call and ends the program. Call it straight after the failure, while
// errno still tells of it; callers go on as if the file were open, and so rely on it not
// returning.
[[noreturn]] void cannot(const std::string& what, const std::string& path) {
  // Copied first, since building the strings below allocates and may change errno.
  const int error = errno;
  const std::string doing = "cannot " + what + " " + path + ": ";
  failure::fail(doing, std::strerror(error));
}

// The whole of the file at path; a file that cannot be read ends the
// program with status 2.
std::string contents(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    cannot("open", path);
  }
  Source source(fd, path);
  std::string text;
  // An empty peek marks the end of the file. Each chunk is appended before skip moves past it, as
  // it is only a view of what the source holds.
  for (std::string_view chunk; !(chunk = source.peek(Source::kLookahead)).empty();) {
    text += chunk;
    source.skip(chunk.size());
  }
  close(fd);
  return text;
}

// Draws the proved transcript in format into picture. False, after one line
// on standard error, for a graph too large to draw.
#ifdef BIPARTITE_PICTURES
bool drawing(const TranscriptReader& reader, const CommandLine& line, std::string& picture) {
  const std::string& format = line.format;
  // The description is laid out by whoever reads it, so it has no bound.
  const std::string tooLarge = picture::tooLargeToDraw(reader.graph());
  // An empty tooLarge means that the graph fits. This refusal returns false, which main turns into
  // status 1, whereas a failure inside Graphviz below goes through failure::fail.
  if (format != "dot" && !tooLarge.empty()) {
    writeAll(STDERR_FILENO, "bipartite-draw: " + tooLarge + "; -T text reports any size\n");
    return false;
  }
  for (const auto& [name, value] : line.graphAttributes) {
    // Only a warning: the unknown attribute is still handed on with the others, and the picture is
    // still drawn.
    if (!picture::isGraphAttribute(name)) {
      std::string warning = "bipartite-draw: warning: Graphviz has no graph attribute '";
      warning += name;
      warning += "' (-G ";
      warning += name;
      warning += "=";
      warning += value;
      warning += ")\n";
      writeAll(STDERR_FILENO, warning);
    }
  }
  const bool page = format == "html";
  picture::Drawing drawing;
  drawing.engine = line.engine;
  drawing.page = page;
  // Bare wins over the caption setting. The caption is drawn only when it is wanted and the output
  // is not a page, so html without --bare gets kNoCaption either way.
  drawing.marks = line.bare ? picture::Drawing::Marks::kBare
                  // The page tells the end of the search in its own words: a caption
                  // would only spread its picture out to its width.
                  : line.caption && !page ? picture::Drawing::Marks::kAll
                                          : picture::Drawing::Marks::kNoCaption;
  drawing.attributes = line.graphAttributes;
  // One string serves both outcomes: after success picture holds the rendered bytes, after failure
  // the reason, which is why it is passed to fail below. A page is drawn as svg, since html is no
  // format of Graphviz's.
  if (!picture::draw(reader.graph(), reader.search(), reader.steps(), page ? "svg" : format,
                     drawing, picture)) {
    failure::fail("cannot draw: ", picture);
  }
  if (page) {
    // picture goes in as the svg and comes out as the whole page around it.
    picture = page::write(reader.graph(), reader.search(), reader.steps(), reader.pairs(), picture,
                          line.predicted);
  }
  return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  failure::setProgramName("bipartite-draw");
  // operator new calls its handler again and again until memory is found, so a handler that
  // returned without freeing some would loop; this one ends the program instead.
  std::set_new_handler([] { failure::fail("out of memory"); });

  // argv[0] is left out, and an argc of 0 gives an empty list rather than a range that runs
  // backwards. engines is passed as a function, not called here, so Graphviz is asked for its
  // plugins only if the parser needs them.
  const CommandLine line = parseCommandLine(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), formats(), engines);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      writeOut(usage());
      return 0;
    case CommandLine::Action::kVersion:
      writeOut(kVersion);
      return 0;
    // No break is needed: fail does not return.
    case CommandLine::Action::kUsageError:
      failure::fail(line.error, "; try 'bipartite-draw --help'");
    case CommandLine::Action::kDraw:
    case CommandLine::Action::kGrade:
      break;
  }

  // Handled ahead of the checks on standard input, as the live page reads no transcript and may
  // well be asked for at a terminal.
  if (line.live) {
#ifdef BIPARTITE_LIVE
    const std::string page = page::live();
    if (line.outputPath.empty()) {
      writeOut(page);
    } else if (!replaceFile(line.outputPath, page)) {
      cannot("write", line.outputPath);
    }
    return 0;
#else
#ifdef BIPARTITE_PICTURES
    // Either message ends the program, so a build without the live page does not go on to read a
    // transcript.
    failure::fail("this build has no --live page: it was built without emscripten; ",
                  "install emscripten and build again");
#else
    failure::fail("this build has no --live page: it was built without Graphviz and emscripten; ",
                  "install libgraphviz-dev and emscripten and build again");
#endif
#endif
  }

  // Refused before anything is read, so that no one waits for nothing.
  if (line.outputPath.empty() && isBinaryFormat(line.format) && isatty(STDOUT_FILENO) == 1) {
    failure::fail("a " + line.format, " picture is not written to a terminal; give -o FILE");
  }
  // Only a missing TRANSCRIPT is refused here; an explicit - is read even from a terminal.
  if (line.transcript.empty() && isatty(STDIN_FILENO) == 1) {
    failure::fail(
        "reads a session's transcript from standard input or a file, not from a "
        "terminal; ",
        kUsageLine);
  }
  const bool standardInput = line.transcript.empty() || line.transcript == "-";
  const int fd = standardInput ? STDIN_FILENO : open(line.transcript.c_str(), O_RDONLY | O_CLOEXEC);
  // Standard input's descriptor is 0, so only a failed open gets here.
  if (fd < 0) {
    cannot("open", line.transcript);
  }
  Source source(fd, line.transcript, standardInput);
  const bool grading = line.action == CommandLine::Action::kGrade;
  // Read before the transcript, so that a sheet that cannot be read costs
  // no replay.
  const std::string sheet = grading ? contents(line.sheet) : "";
  // The two flags follow what is used below: the steps for grading and for every format but text,
  // the pairs for grading and the html page. The text report needs only the graph and the search.
  TranscriptReader reader(source, grading || line.format != "text",
                          grading || line.format == "html");
  if (!reader.read()) {
    const ReadError& error = reader.error();
    const std::string message =
        "bipartite-draw: " + (standardInput ? std::string() : line.transcript + ":") +
        std::to_string(error.line) + ": " + error.expected + "\n";
    writeAll(STDERR_FILENO, message);
    return kRefused;
  }

  std::string report;
  if (grading) {
    const homework::Grade grade =
        homework::grade(sheet, reader.graph(), reader.pairs(), reader.steps());
    // Not graded means that the sheet itself was refused, with the line at fault. Wrong answers
    // are no refusal: they are lines of the report, and the status is still 0.
    if (!grade.graded) {
      writeAll(STDERR_FILENO, "bipartite-draw: " + line.sheet + ":" + std::to_string(grade.line) +
                                  ": " + grade.error + "\n");
      return kRefused;
    }
    report = grade.report;
  } else if (line.format == "text") {
    report = textReport(reader.graph(), reader.search());
  }
#ifdef BIPARTITE_PICTURES
  else if (!drawing(reader, line, report)) {
    // drawing() has already written its line on standard error.
    return kRefused;
  }
#endif
  // The output is touched only now, with the report complete, so a refused transcript, sheet or
  // graph leaves an existing FILE as it was.
  if (line.outputPath.empty()) {
    writeOut(report);
  } else if (!replaceFile(line.outputPath, report)) {
    cannot("write", line.outputPath);
  }
  return 0;
}
