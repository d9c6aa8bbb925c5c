// The HTML conversion with a small character-name table: no crash, a result that never ends
// with a blank, and the same result every time.
#include <cstdlib>

#include "fuzzinput.h"
#include "html/charnames.h"
#include "program/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  sorvane::CharacterNameTable table;
  sorvane::ReadCharacterNames(table,
                              "amp,&\r\nlt,<\r\ngt,>\r\nnbsp,#160\r\neuro,#128\r\n"
                              "hellip,#8230\r\nempty,\r\n\"co,ma\",\",\"\r\n");
  sorvane::Text text = sorvane::DecodeBytes(input.Rest());
  sorvane::Text again = text;
  sorvane::RunHtmlPasses(text, store, table);
  if (!text.empty() && text.back() == U' ') std::abort();
  sorvane::RunHtmlPasses(again, store, table);
  if (again != text) std::abort();
  return 0;
}
