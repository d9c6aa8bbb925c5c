// The batch commands' entry: reads the arguments, opens the input and converts it as the window
// would, writing the result to standard output. No window, no clipboard, no message boxes:
// problems go to standard error with a non-zero exit status.
#include "batch/batch.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "batch/batchinput.h"
#include "batch/batchusage.h"
#include "batch/messages.h"
#include "bytes/charsets.h"
#include "bytes/decoding.h"
#include "program/commandline.h"
#include "program/convertoptions.h"
#include "program/filenames.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane {
namespace {

constexpr const char* ConvertCommand = "--convert";
constexpr const char* HelpCommand = "--help";
constexpr const char* ShortHelpCommand = "-h";
constexpr const char* VersionCommand = "--version";
constexpr const char* ShortVersionCommand = "-V";
// The first arguments that the window reads: a file to open, and the program started again as
// the help viewer or the clipboard's owner.
constexpr std::array<std::string_view, 3> WindowFlags = {"--open", "--help-viewer",
                                                         "--serve-clipboard"};
// Forces the charset of the input: "--encoding NAME" or "--encoding=NAME", before the file name.
constexpr std::string_view EncodingOption = "--encoding";
constexpr std::string_view LongOptionPrefix = "--";

// The name that stands for standard input, as for most filters.
constexpr const char* StandardInputName = "-";
// How messages name standard input.
constexpr const char* StandardInputShownName = "standard input";

// The store a batch run starts from: the defaults, the letters of the long options and of the
// option text, and the prestring box's text: a quoted prestring, else --prestring, else ">".
Store BatchStore(const CommandLine& commandLine, const ConvertOptions& options,
                 const std::vector<std::string>& dataDirectories) {
  Store store;
  store.DataDirectories = dataDirectories;
  ApplyOptionLetters(ReadOptionLetters(options.Letters + U' ' + commandLine.OptionText), store);
  const Text prestring =
      commandLine.HasPrestring ? commandLine.Prestring : options.Prestring.value_or(Text(U">"));
  store.Prestring = prestring;
  store.DefaultPrestring = prestring;
  return store;
}

// Why a file named on the command line cannot be opened, with the status: a missing file (or a
// missing directory on its path) as the window says it, any other reason as the system gives it.
int CannotOpen(const std::string& shownName, int error, std::ostream& err) {
  if (error == ENOENT || error == ENOTDIR) {
    err << "Can't find " << shownName << ". Check file name and path.\n";
  } else if (error == EISDIR) {
    err << ProgramMessage(Speaker::Batch, shownName + " is a directory") << "\n";
  } else {
    err << ProgramMessage(Speaker::Batch, "cannot read " + shownName + ": " + std::strerror(error))
        << "\n";
  }
  return CannotOpenStatus;
}

int RunConvert(const std::vector<std::string>& convertArgs, std::istream& in, std::ostream& out,
               std::ostream& err, const std::vector<std::string>& dataDirectories) {
  const ConvertOptions options = ReadConvertOptions(convertArgs, PathExists);
  if (!options.Error.empty()) return UsageError(options.Error, err);
  if (options.Asked == ConvertOptions::Request::Help) return PrintUsage(out);
  if (options.Asked == ConvertOptions::Request::Version) return PrintVersion(out);
  ByteDecoding decoding;
  if (options.EncodingGiven && options.Encoding.empty()) {
    err << ProgramMessage(Speaker::Batch,
                          std::string(EncodingOption) + " needs the name of an encoding")
        << "\n";
    return UsageStatus;
  }
  if (options.EncodingGiven) {
    decoding.ForcedCharset = TypedCharsetLabel(options.Encoding);
    if (!Charset(decoding.ForcedCharset).Known()) {
      err << ProgramMessage(Speaker::Batch, "unknown encoding " + PrintableLabel(options.Encoding))
          << "\n";
      return CannotOpenStatus;
    }
  }
  // After "--" the next argument is the file name whole, whatever it holds; the option words and
  // the prestring after it are read as always.
  std::vector<std::string> rest(convertArgs.begin() + static_cast<std::ptrdiff_t>(options.Taken),
                                convertArgs.end());
  std::optional<std::string> namedAfterEnd;
  if (options.FileFollows && !rest.empty()) {
    namedAfterEnd = rest.front();
    rest.erase(rest.begin());
  }
  CommandLine commandLine = ParseCommandLine(CommandLineFromArguments(rest, PathExists));
  if (namedAfterEnd) {
    Text name = FileNameFromBytes(*namedAfterEnd);
    if (!commandLine.FileName.empty()) name += U' ' + commandLine.FileName;
    commandLine.FileName = name;
  }
  const Store store = BatchStore(commandLine, options, dataDirectories);
  decoding.Html = store.IsHtmlMode();

  // A file-size limit makes writing past it fail rather than end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string fileName = FileNameBytes(commandLine.FileName);
  if (fileName.empty() || fileName == StandardInputName) {
    if (&in != &std::cin) {
      StreamInput input(in);
      return RunConversion(input, StandardInputShownName, false, store, decoding, out, err);
    }
    // Standard input is read without the C library's buffer; a file there is read again as it
    // is, anything else is kept for the later passes.
    FileInput file(STDIN_FILENO);
    if (file.Regular()) {
      return RunConversion(file, StandardInputShownName, false, store, decoding, out, err);
    }
    StreamInput input(STDIN_FILENO);
    return RunConversion(input, StandardInputShownName, false, store, decoding, out, err);
  }
  const std::string shownName = EncodeUtf8(FileNameInMessage(commandLine.FileName));
  FileInput file(fileName);
  if (!file.Opened()) return CannotOpen(shownName, file.OpenError(), err);
  if (file.Regular()) return RunConversion(file, shownName, true, store, decoding, out, err);
  // A pipe or a device is read once, like standard input, through the descriptor already open:
  // opening a named pipe again would wait for a writer that may be gone.
  StreamInput input(file.Descriptor(), shownName);
  return RunConversion(input, shownName, true, store, decoding, out, err);
}

}  // namespace

bool IsBatchCommand(const std::string& firstArgument) {
  return firstArgument == ConvertCommand || firstArgument == HelpCommand ||
         firstArgument == ShortHelpCommand || firstArgument == VersionCommand ||
         firstArgument == ShortVersionCommand;
}

std::optional<int> RefuseWindowArguments(const std::vector<std::string>& args, std::ostream& err) {
  if (args.empty()) return std::nullopt;
  const std::string& first = args[0];
  const bool longOption = first.size() > LongOptionPrefix.size() &&
                          first.compare(0, LongOptionPrefix.size(), LongOptionPrefix) == 0;
  if (!longOption || PathExists(first)) return std::nullopt;
  if (std::find(WindowFlags.begin(), WindowFlags.end(), first) != WindowFlags.end()) {
    return std::nullopt;
  }
  return UsageError(UnrecognizedOption(first), err);
}

std::span<const std::string_view> WindowArgumentFlags() {
  return WindowFlags;
}

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, const std::vector<std::string>& dataDirectories) {
  if (!args.empty() && args[0] == ConvertCommand) {
    return RunConvert(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err,
                      dataDirectories);
  }
  if (!args.empty() && (args[0] == VersionCommand || args[0] == ShortVersionCommand)) {
    return PrintVersion(out);
  }
  return PrintUsage(out);
}

}  // namespace sorvane
