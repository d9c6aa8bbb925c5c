// The batch conversion: converts a file or standard input as the window would and writes the
// result to standard output. No window, no clipboard, no message boxes: problems go to standard
// error with a non-zero exit status.
#include "batch/batch.h"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>

#include "batch/batchinput.h"
#include "batch/batchoutput.h"
#include "batch/messages.h"
#include "bytes/charsets.h"
#include "bytes/decoding.h"
#include "html/charnames.h"
#include "pipeline/chain.h"
#include "pipeline/conversion.h"
#include "program/commandline.h"
#include "program/filenames.h"
#include "program/store.h"
#include "text/text.h"

namespace sorvane {
namespace {

constexpr const char* ConvertCommand = "--convert";
constexpr const char* HelpCommand = "--help";
constexpr const char* VersionCommand = "--version";
// Forces the charset of the input: "--encoding NAME" or "--encoding=NAME", before the file name.
constexpr std::string_view EncodingOption = "--encoding";

// The name that stands for standard input, as for most filters.
constexpr const char* StandardInputName = "-";
// How messages name standard input.
constexpr const char* StandardInputShownName = "standard input";

// Exit statuses: a file that cannot be read or a charset that is not known, and any other
// trouble with the streams.
constexpr int FileNotFoundStatus = 2;
constexpr int UnknownEncodingStatus = 2;
constexpr int StreamFailureStatus = 1;

constexpr const char* Usage =
    "Usage: sorvane [FILE] [/OPTIONS] ['PRESTRING']\n"
    "       sorvane --convert [--encoding NAME] [FILE] [/OPTIONS] ['PRESTRING']\n"
    "       sorvane --help | --version\n"
    "--convert writes FILE (standard input when FILE is absent or \"-\") converted to standard\n"
    "output as UTF-8. The input is read as UTF-8 unless it starts with a byte-order mark,\n"
    "--encoding names its charset, or in HTML mode the page declares one.\n"
    "Options: X hex codes, h HTML, H HTML with format markers, L HTML laid out as a\n"
    "browser does, P/p keep/remove prestrings, C/c and N/n keep/remove breaks before\n"
    "capitals and numbers, S keep breaks after short lines, T keep indented lines, Q quiet\n"
    "run (window only).\n";

// Bytes read at a time.
constexpr std::size_t ReadLength = std::size_t{1} << 16;

// Takes a leading "--encoding NAME" or "--encoding=NAME" off `args` into `encoding`. False when
// the option is there without a name.
bool TakeEncodingOption(std::vector<std::string>& args, std::string& encoding) {
  if (args.empty() || args[0].substr(0, EncodingOption.size()) != EncodingOption) return true;
  const std::string_view rest = std::string_view(args[0]).substr(EncodingOption.size());
  size_t taken = 1;
  if (rest.empty()) {
    if (args.size() < 2) return false;
    encoding = args[1];
    taken = 2;
  } else if (rest[0] == '=') {
    encoding = rest.substr(1);
  } else {
    return true;  // another word that merely begins like the option
  }
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(taken));
  return !encoding.empty();
}

// A charset name from a page as one line of standard error: UTF-8, control characters shown as
// "?", so that a page cannot break the line or send the terminal commands.
std::string PrintableLabel(std::string_view label) {
  Text text = DecodeBytes(label);
  for (char32_t& ch : text) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) ch = U'?';
  }
  return EncodeUtf8(text);
}

// The store a batch run starts from: the defaults, the letters, and the prestring box's text.
Store BatchStore(const CommandLine& commandLine, const std::vector<std::string>& dataDirectories) {
  Store store;
  store.DataDirectories = dataDirectories;
  ApplyOptionLetters(ReadOptionLetters(commandLine.OptionText), store);
  const Text prestring = commandLine.HasPrestring ? commandLine.Prestring : Text(U">");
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
    // Line lengths are measured in the first pass unless hex codes change them.
    const bool measureLines = !html && store_.HexOption != "X";
    InputSurvey survey(measureLines);
    if (!SurveyPass(survey, measureLines)) return FirstPassFailure();
    std::size_t longestLine = survey.LongestLine();
    if (!html && store_.HexOption == "X") {
      ConvertedLineMeasure measure(store_, survey);
      if (!input_.Restart() || !LaterPass(measure)) return ReadFailure();
      longestLine = measure.LongestLine();
    }
    if (!input_.Restart()) return ReadFailure();

    CharacterNameTable table;
    if (html) LoadCharacterNames(table, store_.DataDirectories);
    BatchWriter writer(out_);
    ChainPlan plan = FilePlan(store_, survey);
    plan.longestLine = longestLine;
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
  // The first pass: reads the head, chooses the decoding, and hands the text to `survey`.
  // UTF-8 is surveyed as its bytes when no lines are measured: its CRs and LFs are its bytes
  // 13 and 10, whatever else it holds.
  bool SurveyPass(InputSurvey& survey, bool measureLines) {
    std::string head;
    bool ended = false;
    while (head.size() < DecidingLength && !ended) {
      const std::optional<std::size_t> count = input_.Read(buffer_);
      if (!count) return false;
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
  bool ReadThrough(const Take& take, std::size_t& bytes, const BatchWriter* writer) {
    while (true) {
      const std::optional<std::size_t> count = input_.Read(buffer_);
      if (!count) return false;
      if (*count == 0) return true;
      bytes += *count;
      take(std::string_view(buffer_.data(), *count));
      if (writer != nullptr && !writer->Good()) return false;
    }
  }

  // A stream that could not be kept for the later passes says so, a named file that could not
  // be read counts as one that cannot be found.
  int FirstPassFailure() {
    const std::string problem = input_.ReadProblem();
    if (problem.empty() && fromFile_) {
      err_ << "Can't find " << shownName_ << ". Check file name and path.\n";
      return FileNotFoundStatus;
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
};

int RunConvert(std::vector<std::string> convertArgs, std::istream& in, std::ostream& out,
               std::ostream& err, const std::vector<std::string>& dataDirectories) {
  ByteDecoding decoding;
  if (!TakeEncodingOption(convertArgs, decoding.ForcedCharset)) {
    err << ProgramMessage(Speaker::Batch,
                          std::string(EncodingOption) + " needs the name of an encoding")
        << "\n";
    return UnknownEncodingStatus;
  }
  if (!decoding.ForcedCharset.empty() && !Charset(decoding.ForcedCharset).Known()) {
    err << ProgramMessage(Speaker::Batch,
                          "unknown encoding " + PrintableLabel(decoding.ForcedCharset))
        << "\n";
    return UnknownEncodingStatus;
  }
  const CommandLine commandLine =
      ParseCommandLine(CommandLineFromArguments(convertArgs, PathExists));
  const Store store = BatchStore(commandLine, dataDirectories);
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
  if (!file.Opened()) {
    err << "Can't find " << shownName << ". Check file name and path.\n";
    return FileNotFoundStatus;
  }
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
         firstArgument == VersionCommand;
}

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, const std::vector<std::string>& dataDirectories) {
  if (!args.empty() && args[0] == ConvertCommand) {
    return RunConvert(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err,
                      dataDirectories);
  }
  if (!args.empty() && args[0] == VersionCommand) {
    out << "sorvane " << SORVANE_VERSION << "\n";
  } else {
    out << Usage;
  }
  if (!out.flush()) return StreamFailureStatus;
  return 0;
}

}  // namespace sorvane
