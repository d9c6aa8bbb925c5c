// Where the program's own file lies, and where its data files are looked for after the current
// directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sorvane {

// The directory that holds the running program's own file; empty when the system does not say.
std::filesystem::path ProgramDirectory();

// The directory that holds the running program, the data directory of the installation it
// belongs to (PREFIX/share/sorvane beside PREFIX/bin), then the configured installed data
// directory.
std::vector<std::string> DataDirectories();

}  // namespace sorvane
