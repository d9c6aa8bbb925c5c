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

using testing::ShippedTable;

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

// ---- Properties, on generated texts

// A line made of known parts: its prefix (leading white, prestrings, a list marker) and its
// words, one blank between them.
struct MadeLine {
  Text lead, quotes, marker;
  std::vector<Text> words;
};

Text LineText(const MadeLine& line) {
  Text text = line.lead + line.quotes + line.marker;
  for (std::size_t i = 0; i < line.words.size(); ++i) {
    if (i > 0) text.push_back(Blank);
    text += line.words[i];
  }
  return text;
}

std::size_t CellsOf(std::u32string_view text) {
  std::size_t column = 0;
  for (const char32_t ch : text) column += CellsAt(ch, column);
  return column;
}

bool IsWide(char32_t ch) {
  return CellsAt(ch, 0) == 2;
}

// The last character of `text` that takes a cell.
char32_t LastTaking(std::u32string_view text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (CellsAt(text[i], 0) != 0) return text[i];
  }
  return Blank;
}

// A line of one word: no blank and no two wide characters side by side in it.
bool IsOneWord(std::u32string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == Blank) return false;
    if (i > 0 && IsWide(text[i - 1]) && IsWide(text[i])) return false;
  }
  return true;
}

std::vector<MadeLine> MadeLines(std::mt19937& random) {
  static const std::vector<Text> leads = {U"", U"", U" ", U"\t", U"  \t"};
  static const std::vector<Text> quotes = {U"", U"", U"> ", U"> > ", U">> "};
  static const std::vector<Text> markers = {U"", U"", U"* ", U"12. ", U"a)  ", U"\u2022\t"};
  static const std::vector<Text> words = {
      U"ab",
      U"word",
      U"wrapping",
      U"e\u0301te",
      U"\u65E5\u672C\u8A9E.",
      U"na\u00efve",
      U"x\u00a0y",
      U"http://example.com/a/very/long/path/that/does/not/fit/anywhere/at/all",
      U"\u4E2D\u6587\u0301\u5B57)",
  };
  const auto pick = [&random](const std::vector<Text>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  std::vector<MadeLine> lines(std::uniform_int_distribution<std::size_t>(1, 4)(random));
  for (MadeLine& line : lines) {
    line.lead = pick(leads);
    line.quotes = pick(quotes);
    line.marker = pick(markers);
    line.words.resize(std::uniform_int_distribution<std::size_t>(0, 30)(random));
    for (Text& word : line.words) word = pick(words);
  }
  return lines;
}

// Every line is wrapped so that (its continuation lines told apart by their CR LF, since the
// lines of the text end in bare LFs): no line is wider than the width unless it is one word
// behind its prefix; every continuation line begins with the line's prefix, blanks in place of
// its marker; joining the lines back gives the line; and wrapping again changes nothing.
TEST(Wrap, GeneratedLinesKeepEveryProperty) {
  std::mt19937 random(27);
  for (int round = 0; round < 300; ++round) {
    const std::vector<MadeLine> lines = MadeLines(random);
    Text input;
    for (const MadeLine& line : lines) input += LineText(line) + U"\n";
    for (const std::size_t width : {std::size_t{20}, std::size_t{33}, std::size_t{72}}) {
      WrapSettings settings;
      settings.width = width;
      settings.prestring = U">";
      const Text wrapped = WrapText(input, settings);
      EXPECT_EQ(WrapText(wrapped, settings), wrapped) << testing::Mark(input);

      std::size_t at = 0;
      for (const MadeLine& line : lines) {
        std::size_t end = wrapped.find(Lf, at);
        while (end != Text::npos && end > 0 && wrapped[end - 1] == Cr)
          end = wrapped.find(Lf, end + 1);
        ASSERT_NE(end, Text::npos);
        Text piece = wrapped.substr(at, end - at);
        at = end + 1;
        const Text first = line.lead + line.quotes + line.marker;
        const Text continuation =
            line.lead + line.quotes +
            Text(CellsOf(line.lead + line.quotes + line.marker) - CellsOf(line.lead + line.quotes),
                 Blank);
        Text joined;
        std::size_t from = 0;
        for (bool isFirst = true;; isFirst = false) {
          const std::size_t cr = piece.find(Cr, from);
          const std::u32string_view part =
              std::u32string_view(piece).substr(from, cr == Text::npos ? Text::npos : cr - from);
          const Text& prefix = isFirst ? first : continuation;
          ASSERT_EQ(part.substr(0, prefix.size()), prefix) << testing::Mark(piece);
          if (CellsOf(part) > width) {
            EXPECT_TRUE(IsOneWord(part.substr(prefix.size()))) << testing::Mark(piece);
          }
          if (isFirst) {
            joined += part;
          } else {
            const std::u32string_view text = part.substr(prefix.size());
            // (the words end in a narrow character, so a break between two wide ones lay
            // inside a word)
            if (!(IsWide(LastTaking(joined)) && IsWide(text.front()))) joined.push_back(Blank);
            joined += text;
          }
          if (cr == Text::npos) break;
          from = cr + 2;
        }
        EXPECT_EQ(joined, LineText(line));
      }
      EXPECT_EQ(at, wrapped.size());
      EXPECT_TRUE(testing::SameWhereverCut(
          [&settings](TextSink& out) { return std::make_unique<WrapPass>(settings, out); }, input));
    }
  }
}

// A line without blanks streams: what comes of it is handed on long before its end.
TEST(Wrap, ALongLineWithoutBlanksStreams) {
  struct Counting final : TextSink {
    void Put(std::u32string_view piece) override { received += piece.size(); }
    void Finish() override {}
    std::size_t received = 0;
  } out;
  WrapPass pass(WrapSettings{}, out);
  const Text piece(1000, U'x');
  for (int i = 0; i < 1000; ++i) pass.Put(piece);
  EXPECT_GT(out.received, 990000u);
  pass.Finish();
  EXPECT_EQ(out.received, 1000000u);
}

}  // namespace
}  // namespace sorvane
