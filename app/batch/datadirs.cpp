// The data directories: beside the program, then where the installation puts its data.
#include "batch/datadirs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef SORVANE_INSTALLED_DATA_DIR
#define SORVANE_INSTALLED_DATA_DIR "/usr/share/sorvane"
#endif

namespace sorvane {

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path();
}

std::vector<std::string> DataDirectories() {
  std::vector<std::string> directories;
  if (const auto directory = ProgramDirectory(); !directory.empty()) {
    directories.push_back(directory.string());
    // An installation moved to another prefix keeps its data beside its bin directory.
    directories.push_back((directory.parent_path() / "share" / "sorvane").string());
  }
  if (std::find(directories.begin(), directories.end(), SORVANE_INSTALLED_DATA_DIR) ==
      directories.end()) {
    directories.emplace_back(SORVANE_INSTALLED_DATA_DIR);
  }
  return directories;
}

}  // namespace sorvane
