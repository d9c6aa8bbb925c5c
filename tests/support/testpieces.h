// Feeding a pass its text in pieces cut at chosen places, to show that where a piece ends never
// changes the result.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pipeline/pieces.h"
#include "sametext.h"

namespace sorvane::testing {

// Builds a fresh chain of passes that ends in `out`.
using ChainFactory = std::function<std::unique_ptr<TextSink>(TextSink& out)>;

// The chain's result on `text` fed in two pieces cut at `cut`.
inline Text ResultCutAt(const ChainFactory& make, std::u32string_view text, std::size_t cut) {
  TextCollector out;
  const std::unique_ptr<TextSink> chain = make(out);
  if (cut > 0) chain->Put(text.substr(0, cut));
  if (cut < text.size()) chain->Put(text.substr(cut));
  chain->Finish();
  return out.text;
}

// The chain's result on `text` fed in pieces of `length` characters.
inline Text ResultInPiecesOf(const ChainFactory& make, std::u32string_view text,
                             std::size_t length) {
  TextCollector out;
  const std::unique_ptr<TextSink> chain = make(out);
  for (std::size_t i = 0; i < text.size(); i += length) chain->Put(text.substr(i, length));
  chain->Finish();
  return out.text;
}

// The chain's result on `text` fed one character at a time.
inline Text ResultByCharacters(const ChainFactory& make, std::u32string_view text) {
  return ResultInPiecesOf(make, text, 1);
}

// The first cut (or text.size() + 1 for one character at a time) at which the result differs
// from the whole text's; npos when none does.
inline std::size_t FirstDifferingCut(const ChainFactory& make, std::u32string_view text) {
  TextCollector whole;
  {
    const std::unique_ptr<TextSink> chain = make(whole);
    FeedWhole(text, *chain);
  }
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    if (ResultCutAt(make, text, cut) != whole.text) return cut;
  }
  if (ResultByCharacters(make, text) != whole.text) return text.size() + 1;
  return std::u32string_view::npos;
}

// Success when the chain gives `expected` for `text` fed whole, cut in two at every place and fed
// one character at a time; otherwise a failure that names the first feeding that differs and shows
// where its result parts from `expected`.
inline ::testing::AssertionResult GivesWhereverCut(const ChainFactory& make,
                                                   std::u32string_view text,
                                                   std::u32string_view expected,
                                                   const char* expectedName = "the expected text") {
  const Text whole = ResultCutAt(make, text, 0);
  if (whole != expected) return SameText("the result fed whole", expectedName, whole, expected);
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    const Text result = ResultCutAt(make, text, cut);
    if (result != expected) {
      const std::string fed = "the result cut at " + std::to_string(cut);
      return SameText(fed.c_str(), expectedName, result, expected);
    }
  }
  const Text result = ResultByCharacters(make, text);
  if (result != expected) {
    return SameText("the result fed a character at a time", expectedName, result, expected);
  }
  return ::testing::AssertionSuccess();
}

// Success when the chain gives for `text` cut in two at every place and fed one character at a
// time what it gives for the text fed whole; otherwise a failure as above.
inline ::testing::AssertionResult SameWhereverCut(const ChainFactory& make,
                                                  std::u32string_view text) {
  TextCollector whole;
  {
    const std::unique_ptr<TextSink> chain = make(whole);
    FeedWhole(text, *chain);
  }
  return GivesWhereverCut(make, text, whole.text, "the result fed whole");
}

}  // namespace sorvane::testing
