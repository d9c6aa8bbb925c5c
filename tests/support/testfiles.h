// Files in the tests: whole files as bytes, the shipped character-name table, and a directory of
// a test's own.
#pragma once

#include <filesystem>
#include <string>

#include "html/charnames.h"

namespace sorvane::testing {

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The character-name table the program ships, in the source tree.
std::filesystem::path ShippedTablePath();

// A character-name table read from a file.
CharacterNameTable ReadTableFile(const std::filesystem::path& path);
// The shipped table, read once for all the tests of a program.
const CharacterNameTable& ShippedTable();

// A fresh directory under the test temporary directory, removed with everything in it when the
// object goes. The name is unique even among tests that run at the same time.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& prefix);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace sorvane::testing
