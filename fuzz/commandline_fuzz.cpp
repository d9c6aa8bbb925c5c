// The command-line parser in its single-string and argument forms: no crash, a file name
// without trailing blanks, and the arguments joined with single blanks, the file-name part
// byte for byte.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "program/commandline.h"
#include "program/filenames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const uint8_t existing = input.Byte();
  const std::string_view rest = input.Rest();

  const sorvane::CommandLine single =
      sorvane::ParseCommandLine(sorvane::CommandLineFromString(sorvane::DecodeBytes(rest)));
  if (!single.FileName.empty() && single.FileName.back() == U' ') std::abort();
  sorvane::Store store;
  sorvane::ApplyOptionLetters(sorvane::ReadOptionLetters(single.OptionText), store);

  // Arguments are separated by NUL bytes; a path "exists" by a rule drawn from the input.
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\0', start);
    if (end == std::string_view::npos) end = rest.size();
    args.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  const auto pathExists = [existing](const std::string& path) {
    return !path.empty() && (static_cast<uint8_t>(path.size()) & existing) != 0;
  };
  const sorvane::CommandLineText fromArgs = sorvane::CommandLineFromArguments(args, pathExists);
  if (fromArgs.OptionSlash != sorvane::Text::npos &&
      (fromArgs.OptionSlash >= fromArgs.Line.size() ||
       fromArgs.Line[fromArgs.OptionSlash] != U'/')) {
    std::abort();
  }
  // Without an apostrophe the line is the arguments joined with blanks: up to the option word
  // they keep their bytes exactly, after it they are decoded as any text.
  if (rest.find('\'') == std::string_view::npos) {
    const size_t split = std::min(fromArgs.OptionSlash, fromArgs.Line.size());
    std::string head;
    sorvane::Text tail;
    size_t at = 0;
    bool inTail = false;
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) {
        if (inTail) tail.push_back(U' ');
        if (!inTail) head.push_back(' ');
        ++at;
      }
      if (at == split) inTail = true;
      if (inTail) {
        tail += sorvane::DecodeBytes(args[i]);
      } else {
        head += args[i];
        at += sorvane::FileNameFromBytes(args[i]).size();
      }
    }
    if (sorvane::FileNameBytes(fromArgs.Line.substr(0, split)) != head) std::abort();
    if (fromArgs.Line.substr(split) != tail) std::abort();
  }
  sorvane::ParseCommandLine(fromArgs);
  return 0;
}
