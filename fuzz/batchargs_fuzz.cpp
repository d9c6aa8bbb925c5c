// The batch command as a whole: arguments (separated by NUL bytes) and standard input drawn from
// the input, run in a directory of its own with a few files to name, standard input spooled to
// a temporary file past a small size. No crash; a run ends with one of its statuses; a status of
// 0 leaves standard error empty but for the notice of an unknown declared charset; every line
// on standard error is a line of text without control characters.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "fuzzinput.h"

namespace {

namespace fs = std::filesystem;

// The directory the runs take place in, made once: its files are the names a run may give.
const fs::path& Playground() {
  static const fs::path dir = [] {
    fs::path made = fs::temp_directory_path() / ("sorvane-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made / "tmp");
    std::ofstream(made / "a") << "one\ntwo\n\nthree=E9\n";
    std::ofstream(made / "b.htm") << "<meta charset=koi8-r><p>\xF0\xD2 &amp; <b>x</b>";
    fs::create_directories(made / "dir");
    ::setenv("TMPDIR", (made / "tmp").c_str(), 1);
    fs::current_path(made);
    return made;
  }();
  return dir;
}

// An argument as a run may give it: a name in the playground, never one elsewhere (a name of
// the system's such as /dev/zero would never end).
std::string Confined(std::string arg) {
  for (size_t i = 1; i < arg.size(); ++i) {
    if (arg[i] == '/') arg[i] = '_';
  }
  if (arg.size() > 1 && arg[0] == '/' && fs::exists(fs::path(arg))) arg[1] = '_';
  if (arg.find("..") != std::string::npos) arg = "a";
  return arg;
}

// A C0 control character, DEL, or a C1 control character in UTF-8 (0xC2 and 0x80 to 0x9F).
bool HasControlCharacter(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Playground();
  sorvane::fuzz::FuzzInput input(data, size);
  const std::string_view argBytes = input.Bytes(64);
  std::vector<std::string> args{"--convert"};
  size_t start = 0;
  while (start < argBytes.size()) {
    size_t end = argBytes.find('\0', start);
    if (end == std::string_view::npos) end = argBytes.size();
    args.push_back(Confined(std::string(argBytes.substr(start, end - start))));
    start = end + 1;
  }
  std::istringstream in{std::string(input.Rest())};
  std::ostringstream out;
  std::ostringstream err;
  const int status = sorvane::RunBatch(args, in, out, err, {SORVANE_DATA_DIR});
  if (status != 0 && status != 1 && status != 2) std::abort();
  std::istringstream lines(err.str());
  for (std::string line; std::getline(lines, line);) {
    if (HasControlCharacter(line)) std::abort();
    if (status == 0 && line.find("declared; read as UTF-8") == std::string::npos) std::abort();
  }
  if (!fs::is_empty(Playground() / "tmp")) std::abort();
  return 0;
}
