// A file's conversion fed in pieces against the same conversion fed the whole text, in both
// modes under random settings: wherever the pieces are cut, the result is the same. A text
// without CRs, whose line breaks no conversion without hex codes touches, the window converts
// alike.
#include <cstdlib>
#include <vector>

#include "fuzzinput.h"
#include "html/charnames.h"
#include "pipeline/chain.h"
#include "pipeline/conversion.h"
#include "program/driver.h"

namespace {

using sorvane::Text;

// The conversion's result on `text`, fed in pieces that end at `cuts` (ascending).
Text Converted(const sorvane::Store& store, const sorvane::CharacterNameTable& table,
               const Text& text, const std::vector<size_t>& cuts) {
  sorvane::InputSurvey survey(store.HexOption != "X");
  sorvane::FeedWhole(text, survey);
  std::size_t longest = survey.LongestLine();
  if (store.HexOption == "X") {
    sorvane::ConvertedLineMeasure measure(store, survey);
    sorvane::FeedWhole(text, measure);
    longest = measure.LongestLine();
  }
  sorvane::ChainPlan plan = sorvane::FilePlan(store, survey);
  plan.longestLine = longest;
  plan.names = &table;
  sorvane::TextCollector result;
  sorvane::PassChain conversion = sorvane::ConversionChain(store, plan, result);
  size_t at = 0;
  for (const size_t cut : cuts) {
    conversion.Put(std::u32string_view(text).substr(at, cut - at));
    at = cut;
  }
  conversion.Put(std::u32string_view(text).substr(at));
  conversion.Finish();
  return result.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  store.DocMode = (input.Byte() & 1) != 0 ? "H" : "";
  const uint8_t cutCount = input.Byte() % 9;
  std::vector<uint8_t> cutBytes;
  for (uint8_t i = 0; i < cutCount; ++i) cutBytes.push_back(input.Byte());
  const Text text = sorvane::DecodeBytes(input.Rest());

  std::vector<size_t> cuts;
  size_t at = 0;
  for (const uint8_t step : cutBytes) {
    at = std::min(text.size(), at + step);
    cuts.push_back(at);
  }
  std::vector<size_t> everyCharacter;
  for (size_t i = 1; i < text.size(); ++i) everyCharacter.push_back(i);

  sorvane::CharacterNameTable table;
  sorvane::ReadCharacterNames(table, "amp,&\r\nlt,<\r\ngt,>\r\nnbsp,#160\r\neuro,#128\r\n");
  const Text whole = Converted(store, table, text, {});
  if (Converted(store, table, text, cuts) != whole) std::abort();
  if (Converted(store, table, text, everyCharacter) != whole) std::abort();

  // (with hex codes the batch gives such a text CR LF breaks first, as the window's text has
  // them: the batch's own target holds the two to the same result)
  if (text.find(U'\r') == Text::npos && !store.DecodesHexCodes()) {
    Text window = text;
    if (store.IsHtmlMode()) {
      sorvane::RunHtmlPasses(window, store, table);
    } else {
      sorvane::RunPlainPasses(window, store);
    }
    if (window != whole) std::abort();
  }
  return 0;
}
