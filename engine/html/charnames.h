// The character-name table: the named character references of HTML and the characters they
// stand for, read from the file "alphatag.dat".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace sorvane {

inline constexpr const char* CharacterNameFileName = "alphatag.dat";

// Entry k of the table is Names[k] with Values[k], in the order of the file's records. A record
// whose value field is longer than MaxValueFieldLength, or whose value holds a control character
// other than TAB, holds no value: its name counts as not found.
inline constexpr size_t MaxValueFieldLength = 32;
struct CharacterNameTable {
  std::vector<Text> Names;
  std::vector<std::optional<Text>> Values;
  // The entry numbers in the order of their names; entries of the same name in file order.
  std::vector<size_t> Index;
};

// Reads the records of a table file's bytes (decoded like any text file) into `table`, and
// indexes their names.
void ReadCharacterNames(CharacterNameTable& table, std::string_view fileBytes);

// Loads "alphatag.dat" from the current directory, else from the first of `dataDirectories`
// that has it. A missing file gives an empty table. Returns whether a file was read.
bool LoadCharacterNames(CharacterNameTable& table, const std::vector<std::string>& dataDirectories);

// The value of the first entry whose name equals `name` exactly (case-sensitive), if there is
// one and it holds a value.
std::optional<Text> LookupCharacterName(const CharacterNameTable& table, const Text& name);

// The same value where it stands in the table, or null.
const Text* FindCharacterName(const CharacterNameTable& table, std::u32string_view name);

}  // namespace sorvane
