#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the drawer's command line asks for:
//   bipartite-draw [-T FORMAT] [-K ENGINE] [-G NAME=VALUE]... [--bare | --no-caption]
//                  [--predict[=KINDS]]
//                  [-o FILE] [TRANSCRIPT]
//   bipartite-draw --grade SHEET [-o FILE] [TRANSCRIPT]
//   bipartite-draw -T html --live [-o FILE]
//   bipartite-draw --help | --version
struct CommandLine {
  enum class Action { kDraw, kGrade, kHelp, kVersion, kUsageError };

  Action action = Action::kDraw;
  std::string format;      // one of the formats built in
  std::string engine;      // one of the engines built in; empty for the drawer's choice
  std::string outputPath;  // empty for standard output
  std::string transcript;  // "-" for standard input; empty when none was named
  std::string sheet;       // for kGrade: the answer sheet's file
  bool live = false;       // the page a session is typed into, of no transcript
  // Graphviz's graph attributes, NAME and VALUE, in the order given.
  std::vector<std::pair<std::string, std::string>> graphAttributes;
  bool bare = false;    // the graph alone: no colours, marks or caption
  bool caption = true;  // the caption and its key above the picture
  // --predict's kinds of question, entry, search or verdict, each once, in the order
  // given: the page in predict mode, locked on, asking those alone. Empty
  // for a page that is not homework.
  std::vector<std::string> predicted;
  std::string error;  // for kUsageError: what is wrong, as a phrase
};

// Reads args (the arguments after the program's name) in the usual Unix way:
// a value follows its option as the next argument or joined to it (-Ttext,
// -Gdpi=192), "--" ends the options, and "-" alone is standard input. The first --help
// or --version wins over everything after it. formats are those built in,
// the default first, and engines gives the layout engines built in; it is
// called only for -K, since finding them starts Graphviz. Without -T, the
// extension of -o's FILE names the format, as Graphviz's own commands take
// it; -T wins over it. --predict alone asks every kind of question.
// --grade SHEET grades an answer sheet against the transcript, and takes no
// option of a picture's.
CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& formats,
                             const std::function<std::vector<std::string>()>& engines);

// Whether format's bytes are binary, not text: no terminal shows them.
bool isBinaryFormat(const std::string& format);
