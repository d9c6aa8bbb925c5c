// The batch conversion's options before FILE, read from the front of its arguments.
#include "program/convertoptions.h"

#include <array>

#include "program/filenames.h"
#include "text/text.h"

namespace sorvane {
namespace {

// Reads options from the front of an argument list until a file name, "--", a request for help or
// version, an encoding without a value, or an error ends them. Options found in the table become
// letters, the ones ReadOptionLetters knows, while the encoding and the prestring are kept as
// texts of their own. Taken tells the caller how many arguments were used up.
constexpr std::string_view EndOfOptions = "--";
constexpr std::string_view LongPrefix = "--";
constexpr std::string_view EncodingName = "encoding";
constexpr std::string_view PrestringName = "prestring";

// An option with a choice of values has one row for each; an empty value marks an option that
// takes none. ValuesOf and the search for the letter both rely on this.
constexpr std::array<LongOption, 12> LongOptionTable = {{
    {"html", "", U'h'},
    {"tags", "", U'H'},
    {"hex", "", U'X'},
    {"keep-quotes", "", U'P'},
    {"remove-quotes", "", U'p'},
    {"caps", "keep", U'C'},
    {"caps", "join", U'c'},
    {"numbers", "keep", U'N'},
    {"numbers", "join", U'n'},
    {"short-lines", "", U'S'},
    {"indented", "", U'T'},
    {"browser-layout", "", U'L'},
}};

std::span<const LongOption> Table() {
  return LongOptionTable;
}

bool NamesOption(std::string_view name) {
  for (const LongOption& option : Table()) {
    if (option.Name == name) return true;
  }
  return false;
}

// The values an option takes, as "keep or join".
std::string ValuesOf(std::string_view name) {
  std::string values;
  for (const LongOption& option : Table()) {
    if (option.Name != name) continue;
    if (!values.empty()) values += " or ";
    values += option.Value;
  }
  return values;
}

}  // namespace

std::span<const LongOption> LongOptions() {
  return Table();
}

std::string UnrecognizedOption(std::string_view arg) {
  // (the word as a message shows a name: its control characters as "?")
  return "unrecognized option '" + EncodeUtf8(FileNameInMessage(FileNameFromBytes(arg))) + "'";
}

ConvertOptions ReadConvertOptions(const std::vector<std::string>& args,
                                  const std::function<bool(const std::string&)>& pathExists) {
  ConvertOptions options;
  size_t i = 0;
  // Ends the options after the argument at `i` (and any value it took).
  const auto endAfter = [&options, &i] { options.Taken = i + 1; };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Until the option is accepted, Taken stays at its own index, even if its value came from the
    // next argument; an error therefore leaves Taken at the faulty option.
    options.Taken = i;
    if (arg == EndOfOptions) {
      options.FileFollows = true;
      endAfter();
      return options;
    }
    if (arg == "-h" || arg == "--help" || arg == "-V" || arg == "--version") {
      options.Asked = arg == "-h" || arg == "--help" ? ConvertOptions::Request::Help
                                                     : ConvertOptions::Request::Version;
      endAfter();
      return options;
    }
    // The first argument that isn't a long option, such as "notes.txt" or "-x", is left for the
    // caller.
    if (arg.size() <= LongPrefix.size() || arg.compare(0, LongPrefix.size(), LongPrefix) != 0) {
      return options;
    }
    const size_t equals = arg.find('=');
    // Without a "=", the length computed from npos is huge and substr stops at the end:
    // "--caps=keep" and "--caps" both give "caps".
    const std::string name = arg.substr(LongPrefix.size(), equals - LongPrefix.size());
    std::optional<std::string> value;
    if (equals != std::string::npos) value = arg.substr(equals + 1);
    if (name != EncodingName && name != PrestringName && !NamesOption(name)) {
      // A file whose name only looks like an option.
      if (pathExists(arg)) return options;
      options.Error = UnrecognizedOption(arg);
      return options;
    }
    const bool takesValue =
        name == EncodingName || name == PrestringName || !ValuesOf(name).empty();
    if (!takesValue) {
      if (value) {
        options.Error = "option '--" + name + "' doesn't allow an argument";
        return options;
      }
    } else if (!value && i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: in "--caps --hex", "--hex" is the value
      // and is then rejected as invalid.
      value = args[++i];
    }
    if (name == EncodingName) {
      options.EncodingGiven = true;
      options.Encoding = value.value_or("");
      // A missing or empty encoding ends the reading without an error; EncodingGiven with an empty
      // Encoding tells the caller so.
      if (options.Encoding.empty()) {
        endAfter();
        return options;
      }
      continue;
    }
    if (!value && takesValue) {
      options.Error = "option '--" + name + "' requires an argument";
      return options;
    }
    if (name == PrestringName) {
      options.Prestring = FromUtf8(*value);
      continue;
    }
    bool found = false;
    for (const LongOption& option : Table()) {
      // An option without a value compares as "", which matches its row's empty value; "--caps="
      // matches neither "keep" nor "join".
      if (option.Name == name && option.Value == value.value_or("")) {
        options.Letters.push_back(option.Letter);
        found = true;
      }
    }
    if (!found) {
      // Only an option that takes a value gets here, so `value` is set.
      options.Error =
          "invalid argument '" + *value + "' for '--" + name + "' (" + ValuesOf(name) + ")";
      return options;
    }
  }
  // Every argument was an option or its value, so none is left for a file.
  options.Taken = args.size();
  return options;
}

}  // namespace sorvane
