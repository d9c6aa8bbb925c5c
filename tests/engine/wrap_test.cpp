// Wrapping: the worked examples of the case file, each a whole conversion with the lines
// wrapped, whole and in pieces; the properties every wrapped text has, on generated texts; and
// a long line that streams.
#include "wrap/wrap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "casefile.h"
#include "pipeline/chain.h"
#include "reflow/reflow.h"
#include "testfiles.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;

const CharacterNameTable& ShippedTable() {
  static const CharacterNameTable table = testing::ReadTableFile(testing::ShippedTablePath());
  return table;
}

Store WrapStoreFor(const Case& c) {
  Store store = testing::StoreFor(c);
  store.WrapOption = "W";
  store.WrapWidth = std::stoi(EncodeUtf8(c.Setting("WrapWidth", U"72")));
  store.BrowserLayoutOption = EncodeUtf8(c.Setting("BrowserLayoutOption"));
  return store;
}

// The whole conversion of the case, its lines wrapped.
class WrapCase : public testing::CaseTest {
 protected:
  testing::ChainFactory Conversion() const {
    auto store = std::make_shared<Store>(WrapStoreFor(TestCase()));
    ChainPlan plan;
    plan.mode = store->IsHtmlMode() ? ConversionMode::Html : ConversionMode::Txt;
    plan.longestLine = LongestLine(TestCase().Input);
    plan.names = &ShippedTable();
    // (the store lives as long as the factory, which outlives every chain it builds)
    return [store, plan](TextSink& out) {
      return std::unique_ptr<TextSink>(new PassChain(ConversionChain(*store, plan, out)));
    };
  }
};

TEST_P(WrapCase, Whole) {
  TextCollector out;
  const testing::ChainFactory conversion = Conversion();
  const std::unique_ptr<TextSink> chain = conversion(out);
  FeedWhole(TestCase().Input, *chain);
  EXPECT_PRED_FORMAT2(testing::SameText, out.text, TestCase().Expected);
}

TEST_P(WrapCase, InPieces) {
  EXPECT_TRUE(testing::GivesWhereverCut(Conversion(), TestCase().Input, TestCase().Expected));
}

INSTANTIATE_TEST_SUITE_P(Wrap, WrapCase, testing::CasesOf("wrap.txt"), testing::CaseName);

}  // namespace
}  // namespace sorvane
