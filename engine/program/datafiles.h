// Where the program's data files, the character-name table and the help file, are found, and
// how they are read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvane {

// The places a data file is looked for, in this order: the current directory, then
// `dataDirectories` as the application names them (beside the program, the data directory
// next to the program's directory, the installed data directory).
std::vector<std::string> DataFilePlaces(const std::vector<std::string>& dataDirectories);

// The path of `name` in the first of those places where it is a regular file that can be
// opened for reading; none when no place has it.
std::optional<std::string> FindDataFile(const std::string& name,
                                        const std::vector<std::string>& dataDirectories);

// The bytes of `name` where FindDataFile finds it; none when no place has it or it cannot be
// read to its end.
std::optional<std::string> ReadDataFile(const std::string& name,
                                        const std::vector<std::string>& dataDirectories);

}  // namespace sorvane
