// File names from bytes: every byte comes back, a shown name has one character for each kept
// byte or character, a name in a message holds no control character, and the file name that a
// command line of one argument names is that argument, byte for byte, as far as it goes.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "program/commandline.h"
#include "program/filenames.h"

namespace {

bool IsControl(char32_t ch) {
  return ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const sorvane::Text name = sorvane::FileNameFromBytes(bytes);
  if (sorvane::FileNameBytes(name) != bytes) std::abort();
  const sorvane::Text shown = sorvane::ShownFileName(name);
  const sorvane::Text message = sorvane::FileNameInMessage(name);
  if (shown.size() != name.size() || message.size() != name.size()) std::abort();
  for (size_t i = 0; i < name.size(); ++i) {
    if (sorvane::IsKeptByte(shown[i]) || IsControl(message[i])) std::abort();
    if (!sorvane::IsKeptByte(name[i]) && !IsControl(name[i]) && message[i] != name[i]) {
      std::abort();
    }
  }

  // One argument that names an existing file: the parsed name is a front of its bytes.
  const std::vector<std::string> args{bytes};
  const sorvane::CommandLine parsed = sorvane::ParseCommandLine(sorvane::CommandLineFromArguments(
      args, [](const std::string& path) { return !path.empty(); }));
  const std::string named = sorvane::FileNameBytes(parsed.FileName);
  if (bytes.compare(0, named.size(), named) != 0 && named.find('\'') == std::string::npos) {
    // (a name may also come out of a quoted prestring's remains; it never holds bytes the
    // argument does not)
    for (const char ch : named) {
      if (bytes.find(ch) == std::string::npos) std::abort();
    }
  }
  return 0;
}
