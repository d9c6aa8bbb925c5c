// The character-name file reader: no crash, and every name read is answered by its first entry.
#include <cstdlib>

#include "html/charnames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::CharacterNameTable table;
  sorvane::ReadCharacterNames(table, std::string_view(reinterpret_cast<const char*>(data), size));
  if (table.Names.size() != table.Values.size()) std::abort();
  for (size_t i = 0; i < table.Names.size(); ++i) {
    const auto found = sorvane::LookupCharacterName(table, table.Names[i]);
    if (!found) std::abort();
    size_t first = 0;
    while (table.Names[first] != table.Names[i]) ++first;
    if (*found != table.Values[first]) std::abort();
  }
  return 0;
}
