// The character-name table file: records of a name and a value, comma-separated.
#include "charnames.h"

namespace sorvane {

void ReadCharacterNames(CharacterNameTable& table, std::string_view fileBytes) {
  (void)fileBytes;
  table = {};
}

bool LoadCharacterNames(CharacterNameTable& table, const std::vector<std::string>& dataDirectories) {
  (void)dataDirectories;
  table = {};
  return false;
}

std::optional<Text> LookupCharacterName(const CharacterNameTable& table, const Text& name) {
  for (size_t i = 0; i < table.Names.size() && i < table.Values.size(); ++i) {
    if (table.Names[i] == name) return table.Values[i];
  }
  return std::nullopt;
}

}  // namespace sorvane
