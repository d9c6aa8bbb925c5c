// The HTML conversion with a small character-name table: no crash, a result that never ends
// with a blank, and the same result every time. The scan fed in pieces gives what it gives for
// the whole page; the text of a page outside its tags keeps every character that is not white
// space, in order, where no tag hides any (no script, style or title) and no reference stands.
// The browser layout alike: fed in pieces it gives its whole text, and a page of text without
// tags or references keeps every character that is not white space, in order.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "fuzzinput.h"
#include "html/charnames.h"
#include "html/html.h"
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

// The text of `source` outside its tags, or none where a tag may hide text or a "<" is never
// closed.
std::optional<sorvane::Text> TextOutsideTags(const sorvane::Text& source) {
  sorvane::Text lower = source;
  for (char32_t& ch : lower) ch = sorvane::AsciiLower(ch);
  for (const char32_t* hiding : {U"script", U"style", U"title", U"&"}) {
    if (lower.find(hiding) != sorvane::Text::npos) return std::nullopt;
  }
  sorvane::Text outside;
  for (size_t at = 0; at < source.size();) {
    const size_t open = source.find(U'<', at);
    outside += source.substr(at, open == sorvane::Text::npos ? open : open - at);
    if (open == sorvane::Text::npos) break;
    const size_t close = source.find(U'>', open);
    if (close == sorvane::Text::npos) return std::nullopt;
    at = close + 1;
  }
  return outside;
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
  const sorvane::Text scanned = sorvane::HtmlToText(source, shown, table);
  sorvane::TextCollector scannedPieces;
  sorvane::HtmlPass scan(shown, table, scannedPieces);
  for (size_t at = 0; at < source.size(); at += piece) {
    scan.Put(std::u32string_view(source).substr(at, piece));
  }
  scan.Finish();
  if (scannedPieces.text != scanned) std::abort();
  if (const auto outside = TextOutsideTags(source); outside && !KeepsWords(*outside, scanned)) {
    std::abort();
  }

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
