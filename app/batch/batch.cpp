// The batch conversion: converts a file or standard input as the window would and writes the
// result to standard output. No window, no clipboard, no message boxes: problems go to standard
// error with a non-zero exit status.
#include "batch/batch.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "batch/batchinput.h"
#include "batch/batchoutput.h"
#include "batch/messages.h"
#include "bytes/charsets.h"
#include "bytes/decoding.h"
#include "html/charnames.h"
#include "mail/mail.h"
#include "pipeline/chain.h"
#include "pipeline/conversion.h"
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

// Exit statuses: 2 for a usage error and for an input that cannot be opened (a file that is
// missing, unreadable or a directory, a charset that is not known), 1 for a failure while
// reading, spooling or writing.
constexpr int UsageStatus = 2;
constexpr int CannotOpenStatus = 2;
constexpr int StreamFailureStatus = 1;

constexpr const char* TryHelp = "Try 'sorvane --help' for more information.\n";

// Every line at most 79 columns.
constexpr const char* UsageHead =
    "Usage: sorvane [FILE] [/OPTIONS] ['PRESTRING']\n"
    "  or:  sorvane --open FILE [/OPTIONS] ['PRESTRING']\n"
    "  or:  sorvane --convert [LONG-OPTION]... [--] [FILE] [/OPTIONS] ['PRESTRING']\n"
    "  or:  sorvane -h | --help | -V | --version\n"
    "Clean up pasted text: re-flow hard-wrapped and quoted mail, decode =E9 hex\n"
    "codes, render HTML as text. Without --convert the window opens, with FILE\n"
    "loaded (Ctrl+U shows it); --open FILE opens and converts FILE in the window.\n"
    "\n"
    "--convert writes FILE (standard input when FILE is absent or \"-\") converted to\n"
    "standard output as UTF-8. The input is read as UTF-8 unless it starts with a\n"
    "byte-order mark, --encoding names its charset, or in HTML mode the page\n"
    "declares one.\n"
    "\n"
    "Option letters, after one \"/\" (\"/CS\"):\n"
    "  X     decode =FF hex codes, soft line breaks and encoded mail words\n"
    "  h, H  HTML mode; H shows format markers such as {BOLD}\n"
    "  L     HTML mode in the browser layout\n"
    "  P, p  keep all prestrings, remove all (default: keep the first)\n"
    "  C, c  keep, remove the break before a line that starts with a capital\n"
    "  N, n  keep, remove the break before a line that starts with a digit\n"
    "  S     keep the break after short lines\n"
    "  T     keep the break before indented lines\n"
    "  F     clean up a text copied from a PDF\n"
    "  M     read whole mails: headers, parts, attachments named\n"
    "  W     wrap lines at 72 columns (W66: at 66; 20 to 999)\n"
    "  Q     quiet run: convert the clipboard, without a window\n"
    "\n"
    "Long options of --convert, before FILE:\n";

constexpr const char* UsageTail =
    "      --prestring=TEXT     the prestring (default \">\"); a quoted one wins\n"
    "      --encoding=NAME      the input's charset: koi8-r, latin-1, windows_1252\n"
    "      --                   the next argument is FILE, whatever it begins with\n"
    "  -h, --help               show this help and exit\n"
    "  -V, --version            show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 the window is not installed, or reading, spooling or\n"
    "writing failed; 2 a usage error or an input that cannot be opened.\n"
    "\n"
    "Report bugs to <maintainers@sorvane.org>.\n";

// The column at which the usage's long options name their letters.
constexpr size_t LetterColumn = 27;

// The usage: its head, a line for each long option that stands for letters, and its tail. An
// option with values takes one line for all of them ("--caps=keep|join  the letters C, c").
std::string Usage() {
  std::string usage = UsageHead;
  const std::span<const LongOption> options = LongOptions();
  for (size_t i = 0; i < options.size();) {
    const std::string_view name = options[i].Name;
    std::string values;
    std::string letters;
    size_t count = 0;
    for (; i < options.size() && options[i].Name == name; ++i, ++count) {
      if (count > 0) {
        values += "|";
        letters += ", ";
      }
      values += options[i].Value;
      letters += EncodeUtf8(Text(1, options[i].Letter));
    }
    std::string word = "      --" + std::string(name);
    if (!values.empty()) word += "=" + values;
    word.resize(std::max(word.size() + 1, LetterColumn), ' ');
    usage += word;
    usage += count > 1 ? "the letters " : "the letter ";
    usage += letters;
    usage += '\n';
  }
  return usage + UsageTail;
}

constexpr const char* VersionText =
    "sorvane " SORVANE_VERSION "\n" SORVANE_COPYRIGHT
    "\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Bytes read at a time.
constexpr std::size_t ReadLength = std::size_t{1} << 16;

// A charset name from a page as one line of standard error: UTF-8, control characters shown as
// "?", so that a page cannot break the line or send the terminal commands.
std::string PrintableLabel(std::string_view label) {
  Text text = DecodeBytes(label);
  for (char32_t& ch : text) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) ch = U'?';
  }
  return EncodeUtf8(text);
}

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

// One conversion of an input, read in passes: the first decides what the later ones need to
// know of the whole text, the last converts it and writes the result.
class Conversion {
 public:
  Conversion(BatchInput& input, const std::string& shownName, bool fromFile, const Store& store,
             const ByteDecoding& decoding, std::ostream& out, std::ostream& err)
      : input_(input),
        shownName_(shownName),
        fromFile_(fromFile),
        store_(store),
        decoding_(decoding),
        out_(out),
        err_(err),
        buffer_(ReadLength) {}

  int Run() {
    const bool html = store_.DocMode == "H";
    if (store_.ReadsWholeMails() && !html) return RunOnMails();
    // Line lengths are measured in the first pass unless hex codes or the clean-up of a PDF copy
    // change them.
    const bool afterStages = store_.DecodesHexCodes() || store_.CleansPdfCopy();
    const bool measureLines = !html && !afterStages;
    InputSurvey survey(measureLines);
    if (!SurveyPass(survey, measureLines)) return FirstPassFailure();
    std::size_t longestLine = survey.LongestLine();
    std::optional<ConvertedLineMeasure> measure;
    if (!html && afterStages) {
      measure.emplace(store_, survey);
      if (!input_.Restart() || !LaterPass(*measure)) return ReadFailure();
      longestLine = measure->LongestLine();
    }
    if (!input_.Restart()) return ReadFailure();

    CharacterNameTable table;
    if (html) LoadCharacterNames(table, store_.DataDirectories);
    BatchWriter writer(out_);
    ChainPlan plan = FilePlan(store_, survey);
    plan.longestLine = longestLine;
    plan.words = measure ? measure->Words() : nullptr;
    plan.names = &table;
    PassChain conversion = ConversionChain(store_, plan, writer);
    if (!LaterPass(conversion, &writer)) {
      out_.flush();
      return writer.Good() ? ReadFailure() : WriteFailure();
    }
    if (!writer.Good()) return WriteFailure();
    if (!input_.Unchanged()) return ReadFailure();
    return 0;
  }

 private:
  // With whole mails read: a message is read from its bytes as they come, in the pass that
  // finds it is one; any other text is converted as it is without the option.
  int RunOnMails() {
    MessageCheck check;
    std::string head;  // what was read until the check decided
    std::size_t bytes = 0;
    const auto checkBytes = [&check, &head](std::string_view piece) {
      head += piece;
      check.Put(piece);
    };
    if (!ReadThrough(checkBytes, bytes, nullptr, &check)) return FirstPassFailure();
    if (check.Finish() != MessageCheck::Verdict::Message) {
      if (!input_.Restart()) return ReadFailure();
      Store plain = store_;
      plain.MailOption.clear();
      return Conversion(input_, shownName_, fromFile_, plain, decoding_, out_, err_).Run();
    }
    input_.EndKeeping();
    BatchWriter writer(out_);
    MailReader reader(store_, MailSource::Bytes, writer);
    reader.Put(head);
    head = std::string();
    if (!ReadThrough([&reader](std::string_view piece) { reader.Put(piece); }, bytes, &writer)) {
      out_.flush();
      return writer.Good() ? ReadFailure() : WriteFailure();
    }
    reader.Finish();
    if (!writer.Good()) return WriteFailure();
    return 0;
  }

  // The first pass: reads the head, chooses the decoding, and hands the text to `survey`.
  // UTF-8 is surveyed as its bytes when no lines are measured: its CRs and LFs are its bytes
  // 13 and 10, whatever else it holds.
  bool SurveyPass(InputSurvey& survey, bool measureLines) {
    std::string head;
    bool ended = false;
    while (head.size() < DecidingLength && !ended) {
      errno = 0;
      const std::optional<std::size_t> count = input_.Read(buffer_);
      if (!count) {
        readError_ = errno != 0 ? errno : EIO;  // (a reader that gives no reason)
        return false;
      }
      head.append(buffer_.data(), *count);
      ended = *count == 0;
    }
    choice_ = ChooseDecoding(std::string_view(head).substr(0, DecidingLength), decoding_);
    if (!choice_.UnknownCharset.empty()) {
      err_ << ProgramMessage(Speaker::Batch, "unknown charset " +
                                                 PrintableLabel(choice_.UnknownCharset) +
                                                 " declared; read as UTF-8")
           << "\n";
    }
    firstPassBytes_ = head.size();
    if (!measureLines && EncodingOfLabel(choice_.Label) == "utf-8") {
      survey.PutBytes(head);
      const auto surveyBytes = [&survey](std::string_view bytes) { survey.PutBytes(bytes); };
      if (!ReadThrough(surveyBytes, firstPassBytes_, nullptr)) return false;
      survey.Finish();
      return true;
    }
    ByteDecoderPass decoder(choice_, survey);
    decoder.Put(head);
    if (!ReadThrough([&decoder](std::string_view bytes) { decoder.Put(bytes); }, firstPassBytes_,
                     nullptr)) {
      return false;
    }
    decoder.Finish();
    return true;
  }

  // A pass after the first; false when reading failed, the input read differently, or (with a
  // writer) the output failed.
  bool LaterPass(TextSink& sink, const BatchWriter* writer = nullptr) {
    ByteDecoderPass decoder(choice_, sink);
    std::size_t bytes = 0;
    if (!ReadThrough([&decoder](std::string_view piece) { decoder.Put(piece); }, bytes, writer) ||
        bytes != firstPassBytes_) {
      return false;
    }
    decoder.Finish();
    return true;
  }

  // Reads the rest of the input, handing each piece to `take` and counting its bytes in `bytes`
  // (reading on at the end gives nothing more); false when reading or, with a writer, the output
  // failed.
  template <typename Take>
  bool ReadThrough(const Take& take, std::size_t& bytes, const BatchWriter* writer,
                   const MessageCheck* untilDecided = nullptr) {
    while (untilDecided == nullptr || untilDecided->Decided() == MessageCheck::Verdict::Undecided) {
      errno = 0;
      const std::optional<std::size_t> count = input_.Read(buffer_);
      if (!count) {
        readError_ = errno != 0 ? errno : EIO;  // (a reader that gives no reason)
        return false;
      }
      if (*count == 0) return true;
      bytes += *count;
      take(std::string_view(buffer_.data(), *count));
      if (writer != nullptr && !writer->Good()) return false;
    }
    return true;
  }

  // A stream that could not be kept for the later passes says so, as does a named file whose
  // reading failed, with the system's reason.
  int FirstPassFailure() {
    const std::string problem = input_.ReadProblem();
    if (problem.empty() && fromFile_) {
      err_ << ProgramMessage(Speaker::Batch,
                             "cannot read " + shownName_ + ": " + std::strerror(readError_))
           << "\n";
      return StreamFailureStatus;
    }
    err_ << ProgramMessage(Speaker::Batch,
                           problem.empty() ? "cannot read standard input." : problem)
         << "\n";
    return StreamFailureStatus;
  }

  // The input could not be read again as the first pass read it.
  int ReadFailure() {
    err_ << ProgramMessage(Speaker::Batch, "cannot read " + shownName_) << "\n";
    return StreamFailureStatus;
  }

  int WriteFailure() {
    err_ << ProgramMessage(Speaker::Batch, "cannot write standard output.") << "\n";
    return StreamFailureStatus;
  }

  BatchInput& input_;
  const std::string& shownName_;
  const bool fromFile_;
  const Store& store_;
  const ByteDecoding& decoding_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<char> buffer_;
  DecodingChoice choice_;
  std::size_t firstPassBytes_ = 0;
  int readError_ = EIO;  // why the last read failed
};

// A usage error: its message, the hint at --help, and the usage error's status.
int UsageError(const std::string& message, std::ostream& err) {
  err << ProgramMessage(Speaker::Batch, message) << "\n" << TryHelp;
  return UsageStatus;
}

int PrintUsage(std::ostream& out) {
  out << Usage();
  return out.flush() ? 0 : StreamFailureStatus;
}

int PrintVersion(std::ostream& out) {
  out << VersionText;
  return out.flush() ? 0 : StreamFailureStatus;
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

int RunConversion(BatchInput& input, const std::string& shownName, bool fromFile,
                  const Store& store, const ByteDecoding& decoding, std::ostream& out,
                  std::ostream& err) {
  return Conversion(input, shownName, fromFile, store, decoding, out, err).Run();
}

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
