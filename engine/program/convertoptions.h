// The options of the batch conversion that stand right after --convert, before FILE: the long
// names of the option letters, the input's charset, help and version, and "--", after which the
// next argument is FILE whatever it begins with.
//
//   sorvane --convert --html --encoding=koi8-r page.htm   the letter h, the charset KOI8-R
//   sorvane --convert --caps=join -- -notes.txt /S       the letter c, the file "-notes.txt"
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace sorvane {

// A long option that stands for an option letter, and its letter: "--html" for "h", and for an
// option with a value, each value ("--caps=keep" for "C", "--caps=join" for "c").
struct LongOption {
  std::string_view Name;   // without its "--"
  std::string_view Value;  // "" for an option without a value
  char32_t Letter;
};

// Every long option that stands for a letter, in the order the usage lists them.
std::span<const LongOption> LongOptions();

struct ConvertOptions {
  enum class Request { Convert, Help, Version };
  Request Asked = Request::Convert;
  Text Letters;                   // the letters the long options stand for, in the order given
  std::optional<Text> Prestring;  // --prestring: the last one given
  // --encoding: the charset label as given; given without a name, the options end there, with
  // EncodingGiven and an empty name.
  bool EncodingGiven = false;
  std::string Encoding;
  // How many of the arguments the options took, "--" included; FILE (or the option words, or
  // standard input when nothing follows) comes next.
  size_t Taken = 0;
  // "--" was given: the next argument, when there is one, is FILE whatever it begins with.
  bool FileFollows = false;
  // A usage error: the words after the program's name ("unrecognized option '--bogus'").
  std::string Error;
};

// Reads the options at the front of `args` (the arguments after --convert). They end at "--",
// at the first argument that is no option, and at the first error. An argument of the form
// "--WORD" that is no option is an error unless `pathExists` says it names a file; "-" and any
// other argument that begins with "-" or "/" end the options.
ConvertOptions ReadConvertOptions(const std::vector<std::string>& args,
                                  const std::function<bool(const std::string&)>& pathExists);

// The message of an unrecognized option, as "unrecognized option '--WORD'".
std::string UnrecognizedOption(std::string_view arg);

}  // namespace sorvane
