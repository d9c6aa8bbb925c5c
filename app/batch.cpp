// The batch conversion: converts a file or standard input as the window would and writes the
// result to standard output. No window, no clipboard, no message boxes: problems go to standard
// error with a non-zero exit status.
#include "batch.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <string_view>

#include "batchoutput.h"
#include "charsets.h"
#include "commandline.h"
#include "decoding.h"
#include "driver.h"
#include "filenames.h"
#include "linebreaks.h"
#include "store.h"
#include "text.h"

namespace sorvane {
namespace {

constexpr const char* ConvertCommand = "--convert";
constexpr const char* HelpCommand = "--help";
constexpr const char* VersionCommand = "--version";
// Forces the charset of the input: "--encoding NAME" or "--encoding=NAME", before the file name.
constexpr std::string_view EncodingOption = "--encoding";

// The name that stands for standard input, as for most filters.
constexpr const char* StandardInputName = "-";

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
    "Options: X hex codes, h HTML, H HTML with format markers, P/p keep/remove\n"
    "prestrings, C/c and N/n keep/remove breaks before capitals and numbers, S keep breaks\n"
    "after short lines, T keep indented lines, Q quiet run (window only).\n";

// Reads the whole of `in`; false when the stream fails other than by reaching its end.
bool ReadAll(std::istream& in, std::string& bytes) {
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) return false;
  // Standard input is read through the C library, which keeps its read errors to itself.
  if (&in == &std::cin && std::ferror(stdin)) return false;
  return true;
}

// Reads the named file whole; false when it cannot be opened or read.
bool ReadFile(const std::string& name, std::string& bytes) {
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return false;
  std::ifstream file(name, std::ios::binary);
  // Read into a buffer of the file's size, not one grown (and copied) step by step.
  if (const auto size = std::filesystem::file_size(name, error); !error) bytes.reserve(size);
  return file && ReadAll(file, bytes);
}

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

// The input text, its line breaks turned into CR LF as when a file is opened; the notices that
// the window would show are not wanted here. A page that declares only charsets that are not
// known is read as UTF-8, and the batch says so.
Text InputText(std::string_view bytes, const ByteDecoding& decoding, std::ostream& err) {
  const DecodedBytes decoded = DecodeFileBytes(bytes, decoding);
  if (!decoded.UnknownCharset.empty()) {
    err << "Sorvane: unknown charset " << PrintableLabel(decoded.UnknownCharset)
        << " declared; read as UTF-8\n";
  }
  Text text = decoded.Content;
  // Text without any CR has LF breaks or none: the passes treat a bare LF exactly like CR LF and
  // the result is written with LF breaks, so turning its LFs into CR LF first would change
  // nothing but the time it takes.
  if (text.find(Cr) != Text::npos) NormaliseLineBreaks(text, SIZE_MAX);
  return text;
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

void Convert(Text& text, const Store& store) {
  if (store.DocMode == "H") {
    RunHtmlConversion(text, store);
  } else {
    RunPlainPasses(text, store);
  }
}

int RunConvert(std::vector<std::string> convertArgs, std::istream& in, std::ostream& out,
               std::ostream& err, const std::vector<std::string>& dataDirectories) {
  ByteDecoding decoding;
  if (!TakeEncodingOption(convertArgs, decoding.ForcedCharset)) {
    err << "Sorvane: " << EncodingOption << " needs the name of an encoding\n";
    return UnknownEncodingStatus;
  }
  if (!decoding.ForcedCharset.empty() && !Charset(decoding.ForcedCharset).Known()) {
    err << "Sorvane: unknown encoding " << decoding.ForcedCharset << "\n";
    return UnknownEncodingStatus;
  }
  const CommandLine commandLine =
      ParseCommandLine(CommandLineFromArguments(convertArgs, PathExists));
  const Store store = BatchStore(commandLine, dataDirectories);
  decoding.Html = store.DocMode == "H";

  std::string bytes;
  const std::string fileName = FileNameBytes(commandLine.FileName);
  if (fileName.empty() || fileName == StandardInputName) {
    if (!ReadAll(in, bytes)) {
      err << "sorvane: cannot read standard input.\n";
      return StreamFailureStatus;
    }
  } else if (!ReadFile(fileName, bytes)) {
    err << "Can't find " << EncodeUtf8(ShownFileName(commandLine.FileName))
        << ". Check file name and path.\n";
    return FileNotFoundStatus;
  }

  Text text = InputText(bytes, decoding, err);
  std::string().swap(bytes);  // the decoded text is all that is needed from here on
  Convert(text, store);
  if (!WriteWithLfBreaks(text, out)) {
    err << "sorvane: cannot write standard output.\n";
    return StreamFailureStatus;
  }
  return 0;
}

}  // namespace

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
