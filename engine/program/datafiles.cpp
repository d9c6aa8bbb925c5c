// Where the program's data files are found, and how they are read: the current directory first,
// so that a user can put a table of their own beside their files, then the directories that came
// with the program.
#include "program/datafiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sorvane {
namespace {

bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // In one read where the size is known; a file that changes meanwhile is read to its end.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error) {
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return false;
    in.clear();
  }
  bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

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

std::optional<std::string> ReadDataFile(const std::string& name,
                                        const std::vector<std::string>& dataDirectories) {
  const std::optional<std::string> file = FindDataFile(name, dataDirectories);
  std::string bytes;
  if (!file.has_value() || !ReadFile(*file, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace sorvane
