// The line reflow and its prestring rules: the worked examples of the case files, the same
// examples with LF breaks, and texts too large to write out as cases.
#include "reflow/reflow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "casefile.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;
using testing::Repeat;

Text RunReflow(const Case& testCase) {
  Text text = testCase.Input;
  Reflow(text, testing::StoreFor(testCase));
  return text;
}

// Each case of the case files, reflowed whole, and fed to the pass in pieces: as it is, writing
// lines as they come before their break, and holding what it holds compactly from the least
// length on.
class ReflowCase : public testing::CaseTest {
 protected:
  testing::ChainFactory Pass(const ReflowLimits& limits = {}) const {
    return [store = testing::StoreFor(TestCase()), longest = LongestLine(TestCase().Input), limits](
               TextSink& out) { return std::make_unique<ReflowPass>(store, longest, out, limits); };
  }
};

TEST_P(ReflowCase, Whole) {
  EXPECT_PRED_FORMAT2(testing::SameText, RunReflow(TestCase()), TestCase().Expected);
}

// Wherever the pieces end, the result is the whole text's: a cut inside a CR LF, a prestring or
// the spaces behind it changes nothing.
TEST_P(ReflowCase, InPieces) {
  EXPECT_TRUE(testing::GivesWhereverCut(Pass(), TestCase().Input, TestCase().Expected));
}

// A line is written as it comes, before its break, once it is long: here from its second
// character on.
TEST_P(ReflowCase, LinesWrittenBeforeTheirBreakInPieces) {
  EXPECT_TRUE(
      testing::GivesWhereverCut(Pass({.longLine = 1}), TestCase().Input, TestCase().Expected));
}

// Runs of blanks or tabs held as counts from a run of one or two on, in the text still to be
// read and at the end of the result, the text still to be read held a byte a character from a
// character or two on, and lines written as they come from their second character on.
TEST_P(ReflowCase, HeldCompactlyInPieces) {
  const ReflowLimits limitsTried[] = {
      {.longRun = 1},
      {.longRun = 2},
      {.longLine = 1, .longRun = 1},
      {.longLine = 1, .longRun = 3},
      {.manyChars = 1},
      {.longLine = 1, .longRun = 2, .manyChars = 2},
  };
  for (const ReflowLimits& limits : limitsTried) {
    EXPECT_TRUE(testing::GivesWhereverCut(Pass(limits), TestCase().Input, TestCase().Expected))
        << "limits " << limits.longLine << " " << limits.longRun << " " << limits.manyChars;
  }
}

INSTANTIATE_TEST_SUITE_P(Reflow, ReflowCase, testing::CasesOf("reflow.txt"), testing::CaseName);
INSTANTIATE_TEST_SUITE_P(Prestrings, ReflowCase, testing::CasesOf("prestrings.txt"),
                         testing::CaseName);

TEST(Reflow, LfBreaksGiveTheResultOfCrLfBreaks) {
  for (const char* file : {"reflow.txt", "prestrings.txt"}) {
    for (Case testCase : testing::ReadCaseFile(file)) {
      // A prestring holding a CR reads the CR of a CR LF break, which LF text lacks.
      if (testCase.Has("Breaks") || testCase.Setting("Prestring").find(Cr) != Text::npos) {
        continue;
      }
      testCase.Input = CrLfToLf(testCase.Input);
      EXPECT_EQ(testing::Mark(RunReflow(testCase)), testing::Mark(CrLfToLf(testCase.Expected)))
          << file << ":" << testCase.Line << ": " << testCase.Title;
    }
  }
}

TEST(Reflow, LongestLineCountsCharactersPlusTwo) {
  EXPECT_EQ(LongestLine(U""), 2u);
  EXPECT_EQ(LongestLine(U"ab\r\n\tcde\r\n"), 6u);
  EXPECT_EQ(LongestLine(U"ab\ncd\r\nx\r"), 4u);  // a lone CR is a character of its line
}

// Measured before the line breaks are converted, as they will be after.
TEST(Reflow, LongestLineOnceBreaksAreConverted) {
  const auto measured = [](MeasuredBreaks breaks, const Text& text) {
    LongestLineMeasure measure(breaks);
    for (const char32_t ch : text) measure.Put(Text(1, ch));
    measure.Finish();
    return measure.Longest();
  };
  EXPECT_EQ(measured(MeasuredBreaks::AsTheyAre, U"ab\r\r\ncd"), 5u);
  EXPECT_EQ(measured(MeasuredBreaks::LfOnceConverted, U"ab\r\r\ncd"), 4u);
  EXPECT_EQ(measured(MeasuredBreaks::LfOnceConverted, U"a\rbc\nd"), 6u);
  EXPECT_EQ(measured(MeasuredBreaks::CrOnceConverted, U"abc\r\rd\r"), 5u);
  EXPECT_EQ(measured(MeasuredBreaks::CrOnceConverted, U"abcd"), 6u);
}

TEST(Reflow, LinesOfAThousandPrestrings) {
  const Text quote = Repeat(U"> ", 1000);
  const Text input = quote + U"one\r\n" + quote + U"two\r\n";
  struct Row {
    std::string mode;
    Text expected;
  } rows[] = {
      {"L", quote + U"one two\r\n"},
      {"R", U"one two\r\n"},
      {"K", input},
  };
  for (const Row& row : rows) {
    Store store;
    store.Prestring.push_back(U'>');
    store.PrestringMode = row.mode;
    Text text = input;
    Reflow(text, store);
    EXPECT_EQ(text, row.expected) << row.mode;
  }
}

// Lines whose step reads to their end before it can be decided, and a result that ends in a long
// run of blanks: a pass that read them again for every piece would take the square of their
// length, here fed a character at a time.
TEST(Reflow, LinesWhoseStepReadsToTheirEndComeACharacterAtATime) {
  constexpr size_t Long = 200000;
  const Text blanks = Repeat(U" ", Long);
  for (const Text& input : {Text(U"one\r\n") + blanks + U"two\r\n", blanks + U"x",
                            U"a\r\n" + blanks, U"x" + blanks + U"y"}) {
    Text whole = input;
    const Store store;
    Reflow(whole, store);
    const testing::ChainFactory chain = [&store, &input](TextSink& out) {
      return std::make_unique<ReflowPass>(store, LongestLine(input), out);
    };
    EXPECT_TRUE(testing::ResultByCharacters(chain, input) == whole);
  }
}

// Runs of blanks and tabs where the rules count them, keep them or remove them, and lines whose
// step reads to the end of many prestrings, some with a character of 256 or above (U+0100 and
// U+10FFFF among NULs too): long ones with
// the default limits, fed in pieces, and short ones held compactly from one to three characters
// on, fed a character at a time and cut at every place. They give what they give held in full.
TEST(Reflow, RunsOfBlanksTabsAndPrestrings) {
  const auto inputs = [](std::size_t length) {
    const Text blanks = Repeat(U" ", length);
    const Text tabs = Repeat(U"\t", length);
    const Text quotes = Repeat(U"> ", 2 * length);
    return std::vector<Text>{
        U"First.\r\n" + blanks + U"Indented.\r\n" + blanks + U"x\r\n",
        U"one\r\n" + blanks + U"\r\ntwo" + blanks + U"\r\nthree" + blanks + U"x" + blanks,
        U"one\r\n\t" + tabs + U"two\r\n" + blanks + U"\t" + tabs + U" three\r\n",
        U"> one\r\n>" + blanks + U"two\r\n> * " + blanks + U"three\r\n" + tabs,
        U"x" + blanks + U")\r\nNext" + blanks + U"\r\n" + blanks + U")\r\n",
        U"a b  c   d" + blanks + U"e" + tabs + U"f \t g" + blanks + U"\r\n",
        U"> a\r\n" + quotes + U"b\u00e9\r\n" + quotes + U"\u20ac c\r\n" + quotes + U">\r\n> d",
        // the first and the last character above a byte, with NULs beside them
        U"> a\r\n" + quotes + Text(U"\0\u0100\0", 3) + blanks + quotes + Text(U"\U0010FFFF\0", 2) +
            blanks + U"\r\n",
    };
  };
  const ReflowLimits full{.longRun = Text::npos, .manyChars = Text::npos};
  for (const auto& [mode, indent] : {std::pair{"L", ""}, {"L", "I"}, {"K", ""}, {"R", "I"}}) {
    Store store;
    store.Prestring.push_back(U'>');
    store.PrestringMode = mode;
    store.IndentOption = indent;
    const auto chain = [&store](const Text& input, ReflowLimits limits) {
      return testing::ChainFactory([&store, &input, limits](TextSink& out) {
        return std::make_unique<ReflowPass>(store, LongestLine(input), out, limits);
      });
    };
    const std::string where = std::string(mode) + indent;
    for (const Text& input : inputs(300000)) {
      const Text expected = testing::ResultInPiecesOf(chain(input, full), input, input.size());
      const auto held = chain(input, {});
      EXPECT_TRUE(testing::ResultInPiecesOf(held, input, 4093) == expected) << where;
      EXPECT_TRUE(testing::ResultInPiecesOf(held, input, 1 << 20) == expected) << where;
    }
    for (const Text& input : inputs(7)) {
      const Text expected = testing::ResultInPiecesOf(chain(input, full), input, input.size());
      for (const ReflowLimits& limits : {ReflowLimits{.longLine = 1, .longRun = 3, .manyChars = 4},
                                         ReflowLimits{.longLine = 1, .longRun = 1, .manyChars = 1},
                                         ReflowLimits{.longRun = 2, .manyChars = 9}}) {
        const auto held = chain(input, limits);
        EXPECT_EQ(testing::ResultByCharacters(held, input), expected) << where;
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
          ASSERT_EQ(testing::ResultCutAt(held, input, cut), expected) << where << cut;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sorvane
