// The HTML conversion with a small character-name table: no crash, a result that never ends
// with a blank, and the same result every time. The browser layout too: fed in pieces it gives
// its whole text, and a page of text without tags or references keeps every character that is
// not white space, in order.
#include <algorithm>
#include <cstdlib>

#include "fuzzinput.h"
#include "html/charnames.h"
#include "html/layout/browserlayout.h"
#include "program/driver.h"
#include "text/ascii.h"

namespace {

// Whether the characters of `source` that are not white space stand in `result` in order.
bool KeepsWords(const sorvane::Text& source, const sorvane::Text& result) {
  size_t at = 0;
  for (const char32_t ch : source) {
    if (sorvane::IsAsciiWhiteSpace(ch)) continue;
    at = result.find(ch, at);
    if (at == sorvane::Text::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  const sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  sorvane::CharacterNameTable table;
  sorvane::ReadCharacterNames(table,
                              "amp,&\r\nlt,<\r\ngt,>\r\nnbsp,#160\r\neuro,#128\r\n"
                              "hellip,#8230\r\nempty,\r\n\"co,ma\",\",\"\r\n");
  const size_t piece = 1 + input.Byte() % 97;
  sorvane::Text text = sorvane::DecodeBytes(input.Rest());
  const sorvane::Text source = text;
  sorvane::Text again = text;
  sorvane::RunHtmlPasses(text, store, table);
  if (!text.empty() && text.back() == U' ') std::abort();
  sorvane::RunHtmlPasses(again, store, table);
  if (again != text) std::abort();

  const bool shown = store.ShowsTags();
  const sorvane::Text whole = sorvane::BrowserLayoutToText(source, shown, table);
  sorvane::TextCollector pieces;
  sorvane::BrowserLayoutPass pass(shown, table, pieces);
  for (size_t at = 0; at < source.size(); at += piece) {
    pass.Put(std::u32string_view(source).substr(at, piece));
  }
  pass.Finish();
  if (pieces.text != whole) std::abort();
  const bool plain = std::none_of(source.begin(), source.end(),
                                  [](char32_t ch) { return ch == U'<' || ch == U'&'; });
  if (plain && !KeepsWords(source, whole)) std::abort();
  return 0;
}
