// Files in the tests.
#include "testfiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace sorvane::testing {

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path) {
  // Binary mode keeps line breaks byte for byte; an empty file gives an empty string, not an
  // exception.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

fs::path ShippedTablePath() {
  return fs::path(SORVANE_DATA_DIR) / CharacterNameFileName;
}

CharacterNameTable ReadTableFile(const fs::path& path) {
  CharacterNameTable table;
  ReadCharacterNames(table, ReadFileBytes(path));
  return table;
}

const CharacterNameTable& ShippedTable() {
  // Built on the first call; if reading throws, the table stays unbuilt and the next call tries
  // again.
  static const CharacterNameTable table = ReadTableFile(ShippedTablePath());
  return table;
}

ScratchDirectory::ScratchDirectory(const std::string& prefix) {
  const std::string pattern = (fs::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable copy that ends in a null; the
  // name read back below is the directory really made.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code, a failed removal is ignored; an exception leaving a destructor would end
  // the test program.
  std::error_code error;
  fs::remove_all(path_, error);
}

}  // namespace sorvane::testing
