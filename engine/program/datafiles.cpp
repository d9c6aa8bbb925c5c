// Where the program's data files are found: the current directory first, so that a user can
// put a table of their own beside their files, then the directories that came with the program.
#include "program/datafiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace sorvane {

std::vector<std::string> DataFilePlaces(const std::vector<std::string>& dataDirectories) {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  std::vector<std::string> places{error ? std::string(".") : current.string()};
  places.insert(places.end(), dataDirectories.begin(), dataDirectories.end());
  return places;
}

std::optional<std::string> FindDataFile(const std::string& name,
                                        const std::vector<std::string>& dataDirectories) {
  for (const std::string& place : DataFilePlaces(dataDirectories)) {
    const std::filesystem::path candidate = std::filesystem::path(place) / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    if (std::ifstream(candidate, std::ios::binary).is_open()) return candidate.string();
  }
  return std::nullopt;
}

}  // namespace sorvane
