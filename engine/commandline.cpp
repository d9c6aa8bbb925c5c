// Parsing of the command line into file name, option text and prestring, and of the option
// letters into the settings they preset.
#include "commandline.h"

namespace sorvane {

CommandLineText CommandLineFromString(const Text& line) { return {line, line.find(U'/')}; }

CommandLineText CommandLineFromArguments(const std::vector<std::string>& args,
                                         const std::function<bool(const std::string&)>& pathExists) {
  (void)pathExists;
  CommandLineText result;
  for (const auto& arg : args) {
    if (!result.Line.empty()) result.Line.push_back(Blank);
    result.Line += FromUtf8(arg);
  }
  return result;
}

CommandLine ParseCommandLine(const CommandLineText& commandLine) {
  CommandLine result;
  result.FileName = commandLine.Line;
  return result;
}

OptionLetters ReadOptionLetters(const Text& optionText) {
  (void)optionText;
  return {};
}

void ApplyOptionLetters(const OptionLetters& letters, Store& store) {
  (void)letters;
  (void)store;
}

}  // namespace sorvane
