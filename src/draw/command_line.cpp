#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

CommandLine usageError(std::string error) {
  CommandLine wrong;
  wrong.action = CommandLine::Action::kUsageError;
  wrong.error = std::move(error);
  return wrong;
}

std::string listed(const std::vector<std::string>& formats) {
  std::string all;
  for (const std::string& format : formats) {
    all += (all.empty() ? "" : ", ") + format;
  }
  return all;
}

// An option that takes a value, and where the value goes.
struct ValueOption {
  char name;
  const char* value;  // what the value is, as a usage error names it
  std::string CommandLine::*field;
};

const ValueOption* valueOption(char name) {
  // Static, since the pointer returned points into the table and is used after the call.
  static const ValueOption kOptions[] = {{'T', "a format", &CommandLine::format},
                                         {'K', "an engine", &CommandLine::engine},
                                         {'o', "a file", &CommandLine::outputPath}};
  const auto* const found =
      std::find_if(std::begin(kOptions), std::end(kOptions),
                   [&](const ValueOption& option) { return option.name == name; });
  return found == std::end(kOptions) ? nullptr : found;
}

// The format that path's extension names, or "" for none.
std::string formatOfExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A slash after the last dot puts that dot in a directory's name: out.d/graph has no extension,
  // while out.d/graph.PNG gives PNG, which is lowered to png.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    return "";
  }
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> kNamed[] = {
      {"svg", "svg"}, {"png", "png"}, {"pdf", "pdf"},   {"jpg", "jpg"},  {"jpeg", "jpg"},
      {"dot", "dot"}, {"gv", "dot"},  {"html", "html"}, {"htm", "html"}, {"txt", "text"}};
  for (const auto& [named, format] : kNamed) {
    if (extension == named) {
      return format;
    }
  }
  return "";
}

// Settles line's format: -T's, or else the one the output's extension
// names, or else the default. Returns what is wrong with it, or "".
std::string formatError(CommandLine& line, bool formatGiven,
                        const std::vector<std::string>& formats) {
  const auto built = [&] {
    return std::find(formats.begin(), formats.end(), line.format) != formats.end();
  };
  // JPEG's two names, as Graphviz takes them.
  if (line.format == "jpeg") {
    line.format = "jpg";
  }
  // An extension the table does not know falls back on the first format, which needs formats not
  // to be empty; one it knows but this build lacks is refused. With text alone built in, g.xyz is
  // written as text and g.svg is an error.
  if (!formatGiven) {
    line.format = formatOfExtension(line.outputPath);
    if (line.format.empty()) {
      line.format = formats.front();
    } else if (!built()) {
      return "the name '" + line.outputPath + "' asks for " + line.format +
             ", which this build lacks (it has " + listed(formats) + ")";
    }
  }
  return built() ? ""
                 : "unknown format '" + line.format + "' (this build has " + listed(formats) + ")";
}

// What is wrong with engine, one of have or not, or "".
std::string engineError(const std::string& engine, const std::vector<std::string>& have) {
  if (std::find(have.begin(), have.end(), engine) != have.end()) {
    return "";
  }
  return "unknown engine '" + engine + "' (this build has " +
         (have.empty() ? std::string("none: it draws no pictures") : listed(have)) + ")";
}

// The kinds of question --predict asks, every one when it names none.
const std::vector<std::string> kQuestionKinds = {"entry", "search", "verdict"};

// Reads --predict or --predict=KINDS, a comma-separated list, into asked.
// Returns what is wrong with it, or "".
std::string predictError(const std::string& arg, std::vector<std::string>& asked) {
  const std::size_t equals = arg.find('=');
  if (equals == std::string::npos) {
    asked = kQuestionKinds;
    return "";
  }
  asked.clear();
  const std::string kinds = arg.substr(equals + 1);
  for (std::size_t from = 0; from <= kinds.size();) {
    const std::size_t comma = std::min(kinds.find(',', from), kinds.size());
    const std::string kind = kinds.substr(from, comma - from);
    if (std::find(kQuestionKinds.begin(), kQuestionKinds.end(), kind) == kQuestionKinds.end()) {
      return "unknown kind of question '" + kind + "' for --predict (it takes " +
             listed(kQuestionKinds) + ")";
    }
    if (std::find(asked.begin(), asked.end(), kind) == asked.end()) {
      asked.push_back(kind);
    }
    from = comma + 1;
  }
  return "";
}

// Whether arg is the long option name, alone or with its value joined by "=".
bool isLong(const std::string& arg, const std::string& name) {
  return arg.rfind(name, 0) == 0 && (arg.size() == name.size() || arg[name.size()] == '=');
}

// Reads args[i], --predict[=KINDS] or --grade SHEET (or --grade=SHEET,
// else the sheet is the next argument, and i moves on to it), into line.
// Returns what is wrong with it, or "".
std::string homeworkError(const std::vector<std::string>& args, std::size_t& i, CommandLine& line) {
  const std::string& arg = args[i];
  if (isLong(arg, "--predict")) {
    return predictError(arg, line.predicted);
  }
  if (arg.size() > std::string_view("--grade").size()) {
    line.sheet = arg.substr(std::string_view("--grade=").size());
  } else if (i + 1 < args.size()) {
    line.sheet = args[++i];
  }
  return line.sheet.empty() ? "option '--grade' needs a sheet" : "";
}

// Settles line, its options read: the format, whether --predict has a page
// to ask on, the engine and the transcript, or the usage error they make.
CommandLine finished(CommandLine& line, bool formatGiven, const std::vector<std::string>& operands,
                     const std::vector<std::string>& formats,
                     const std::function<std::vector<std::string>()>& engines) {
  if (!line.sheet.empty()) {
    if (formatGiven || !line.engine.empty() || !line.graphAttributes.empty() || !line.caption ||
        !line.predicted.empty()) {
      return usageError("--grade writes grades, not a picture: it takes -o and a transcript alone");
    }
    line.action = CommandLine::Action::kGrade;
    line.format = "text";
    formatGiven = true;
  }
  // Settled before the formats, so that a build without pages says why it
  // has no such page.
  if (line.live) {
    line.format = formatGiven ? line.format : formatOfExtension(line.outputPath);
    return line.format != "html" ? usageError("--live writes a page: give -T html")
           : !operands.empty() ? usageError("--live reads no transcript, not '" + operands[0] + "'")
           : !line.predicted.empty() || !line.sheet.empty() || !line.engine.empty() ||
                   !line.graphAttributes.empty() || !line.caption
               ? usageError("--live writes the page a session is typed into: it takes -o alone")
               : line;
  }
  const std::string wrong = formatError(line, formatGiven, formats);
  if (!wrong.empty()) {
    return usageError(wrong);
  }

  if (!line.predicted.empty() && line.format != "html") {
    return usageError("--predict writes a page: give -T html, not " + line.format);
  }
  // Found only for -K, since finding them starts Graphviz.
  const std::string wrongEngine = line.engine.empty() ? "" : engineError(line.engine, engines());
  if (!wrongEngine.empty()) {
    return usageError(wrongEngine);
  }
  if (operands.size() > 1) {
    return usageError("one transcript at a time, not '" + operands[1] + "' too");
  }
  if (!operands.empty()) {
    line.transcript = operands[0];
  }
  return line;
}

}  // namespace

bool isBinaryFormat(const std::string& format) {
  return format == "png" || format == "pdf" || format == "jpg";
}

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& formats,
                             const std::function<std::vector<std::string>()>& engines) {
  CommandLine line;
  bool formatGiven = false;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--live") {
      line.live = true;
    } else if (arg == "--bare" || arg == "--no-caption") {
      line.bare = line.bare || arg == "--bare";
      line.caption = false;
    } else if (isLong(arg, "--predict") || isLong(arg, "--grade")) {
      const std::string wrong = homeworkError(args, i, line);
      if (!wrong.empty()) {
        return usageError(wrong);
      }
    } else if (arg == "--help" || arg == "--version") {
      CommandLine asked;
      asked.action = arg == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
      return asked;
    } else if (arg[1] == 'G') {
      const std::string value = arg.size() == 2 && i + 1 < args.size() ? args[++i] : arg.substr(2);
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) {
        return usageError("option '-G' needs NAME=VALUE, not '" + value + "'");
      }
      line.graphAttributes.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (const ValueOption* option = valueOption(arg[1])) {
      std::string value = arg.substr(2);
      if (arg.size() == 2 && i + 1 < args.size()) {
        value = args[++i];
      }
      if (value.empty()) {
        return usageError(std::string("option '-") + option->name + "' needs " + option->value);
      }
      line.*(option->field) = value;
      formatGiven = formatGiven || option->name == 'T';
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  return finished(line, formatGiven, operands, formats, engines);
}
