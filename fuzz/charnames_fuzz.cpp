// The character-name file reader: no crash, every name read is answered by its first entry, and
// what a lookup gives is short and holds no control character but TAB.
#include <algorithm>
#include <cstdlib>

#include "html/charnames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::CharacterNameTable table;
  sorvane::ReadCharacterNames(table, std::string_view(reinterpret_cast<const char*>(data), size));
  if (table.Names.size() != table.Values.size()) std::abort();
  const auto control = [](char32_t ch) {
    return (ch < 0x20 && ch != U'\t') || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
  };
  for (size_t i = 0; i < table.Names.size(); ++i) {
    const auto found = sorvane::LookupCharacterName(table, table.Names[i]);
    size_t first = 0;
    while (table.Names[first] != table.Names[i]) ++first;
    if (found != table.Values[first]) std::abort();
    if (found && (found->size() > sorvane::MaxValueFieldLength ||
                  std::any_of(found->begin(), found->end(), control))) {
      std::abort();
    }
  }
  return 0;
}
