#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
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

// The format that path's extension names, or "" for none.
std::string formatOfExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    return "";
  }
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> kNamed[] = {
      {"svg", "svg"}, {"png", "png"},   {"pdf", "pdf"},  {"dot", "dot"},
      {"gv", "dot"},  {"html", "html"}, {"htm", "html"}, {"txt", "text"}};
  for (const auto& [named, format] : kNamed) {
    if (extension == named) {
      return format;
    }
  }
  return "";
}

}  // namespace

bool isBinaryFormat(const std::string& format) { return format == "png" || format == "pdf"; }

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& formats) {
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
    } else if (arg == "--help" || arg == "--version") {
      CommandLine asked;
      asked.action = arg == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
      return asked;
    } else if (arg[1] == 'T' || arg[1] == 'o') {
      const bool format = arg[1] == 'T';
      std::string value = arg.substr(2);
      if (arg.size() == 2 && i + 1 < args.size()) {
        value = args[++i];
      }
      if (value.empty()) {
        return usageError(std::string("option '-") + arg[1] + "' needs " +
                          (format ? "a format" : "a file"));
      }
      (format ? line.format : line.outputPath) = value;
      formatGiven = formatGiven || format;
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  const auto built = [&] {
    return std::find(formats.begin(), formats.end(), line.format) != formats.end();
  };
  if (!formatGiven) {
    line.format = formatOfExtension(line.outputPath);
    if (line.format.empty()) {
      line.format = formats.front();
    } else if (!built()) {
      return usageError("the name '" + line.outputPath + "' asks for " + line.format +
                        ", which this build lacks (it has " + listed(formats) + ")");
    }
  }
  if (!built()) {
    return usageError("unknown format '" + line.format + "' (this build has " + listed(formats) +
                      ")");
  }
  if (operands.size() > 1) {
    return usageError("one transcript at a time, not '" + operands[1] + "' too");
  }
  if (!operands.empty()) {
    line.transcript = operands[0];
  }
  return line;
}
