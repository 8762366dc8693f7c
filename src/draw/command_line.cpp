#include "command_line.h"

#include <algorithm>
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

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& formats) {
  CommandLine line;
  line.format = formats.front();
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
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (std::find(formats.begin(), formats.end(), line.format) == formats.end()) {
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
