// The conversion chain: the text flows through its stages in order (line breaks, hex codes, then
// the reflow or the HTML scan), each seeing what the one before it made, wherever the pieces
// are cut; a chain of no stages hands the text on as it is.
#include "pipeline/chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "html/charnames.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

struct Row {
  const char* Shows;
  ConversionMode Mode;
  std::string HexOption;
  std::optional<LineBreakForm> Breaks;
  ChainEnd End;
  Text Input;
  Text Expected;
};

TEST(ConversionChain, EachStageReadsWhatTheOneBeforeMade) {
  CharacterNameTable names;
  ReadCharacterNames(names, "amp,&\r\n");
  const Row rows[] = {
      {"no stages", ConversionMode::Txt, "", std::nullopt, ChainEnd::BeforeReflow,
       U"a\rb=41 <b> &amp;", U"a\rb=41 <b> &amp;"},
      {"a CR break becomes CR LF, so the = before it is a soft line break", ConversionMode::Txt,
       "X", LineBreakForm{Cr}, ChainEnd::BeforeReflow, U"ca=\rfe\r", U"cafe\r\n"},
      {"a decoded line break is joined by the reflow", ConversionMode::Txt, "X", std::nullopt,
       ChainEnd::Converted, U"one=0Atwo", U"one two"},
      {"decoded brackets make a tag", ConversionMode::Html, "X", std::nullopt, ChainEnd::Converted,
       U"=3Cb=3Ex &amp;", U"{BOLD}x &"},
      {"without hex codes the scan sees the codes", ConversionMode::Html, "", std::nullopt,
       ChainEnd::Converted, U"=3Cb=3Ex", U"=3Cb=3Ex"},
  };
  for (const Row& row : rows) {
    Store store;
    store.HexOption = row.HexOption;
    store.ShowTagsOption = "y";
    store.Prestring = U">";
    ChainPlan plan;
    plan.mode = row.Mode;
    plan.end = row.End;
    plan.lineBreaks = row.Breaks;
    plan.names = &names;
    const testing::ChainFactory make = [&](TextSink& out) {
      return std::unique_ptr<TextSink>(new PassChain(ConversionChain(store, plan, out)));
    };
    TextCollector whole;
    PassChain chain = ConversionChain(store, plan, whole);
    FeedWhole(row.Input, chain);
    EXPECT_EQ(whole.text, row.Expected) << row.Shows;
    EXPECT_EQ(testing::FirstDifferingCut(make, row.Input), Text::npos) << row.Shows;
  }
}

// The end of the text reaches the chain's sink through every stage.
TEST(ConversionChain, FinishReachesTheSink) {
  class FinishCount final : public TextSink {
   public:
    void Put(std::u32string_view) override {}
    void Finish() override { ++Finished; }
    int Finished = 0;
  };
  for (const char* hex : {"", "X"}) {
    Store store;
    store.HexOption = hex;
    ChainPlan plan;
    plan.end = ChainEnd::BeforeReflow;
    FinishCount sink;
    PassChain chain = ConversionChain(store, plan, sink);
    chain.Put(U"text");
    chain.Finish();
    EXPECT_EQ(sink.Finished, 1) << hex;
  }
}

}  // namespace
}  // namespace sorvane
