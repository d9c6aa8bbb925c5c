// Line-break conversion after reading a file: the worked examples of linebreaks.txt, each with
// the notices it shows, and the limit on the grown text. Each example is also surveyed and
// converted in pieces cut at every place.
#include "linebreaks/linebreaks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "casefile.h"
#include "sametext.h"
#include "testpieces.h"

namespace sorvane {
namespace {

using testing::Case;

// The notices follow the converted text, each introduced by this mark.
constexpr char32_t NoticeMark = U'¶';

// What a survey finds, written out as text when the text ends, so that the findings of a survey
// fed in pieces can be compared with those of one fed the whole text.
class SurveyFindings final : public TextSink {
 public:
  explicit SurveyFindings(TextSink& out) : out_(out) {}

  void Put(std::u32string_view piece) override { survey_.Put(piece); }
  void Finish() override {
    survey_.Finish();
    const LineBreakReport report = survey_.Report();
    out_.Put(DecimalText(survey_.Form().Converted) + U" " + DecimalText(report.MultipleCr) + U" " +
             DecimalText(report.NewlineCode) + U" " +
             DecimalText(static_cast<long long>(survey_.MostAdded())));
    out_.Finish();
  }

 private:
  LineBreakSurvey survey_;
  TextSink& out_;
};

// The survey and the conversion of `text` in pieces give what they give for the whole text.
void ExpectSameInPieces(const Text& text, const std::string& name) {
  const auto survey = [](TextSink& out) { return std::make_unique<SurveyFindings>(out); };
  EXPECT_TRUE(testing::SameWhereverCut(survey, text)) << name << ": the survey";
  LineBreakSurvey whole;
  FeedWhole(text, whole);
  const auto pass = [form = whole.Form()](TextSink& out) {
    return std::make_unique<LineBreakPass>(form, out);
  };
  EXPECT_TRUE(testing::SameWhereverCut(pass, text)) << name << ": the conversion";
}

class LineBreakCase : public testing::CaseTest {};

TEST_P(LineBreakCase, Whole) {
  Text text = TestCase().Input;
  const LineBreakReport report = NormaliseLineBreaks(text, SIZE_MAX);
  for (const Text& notice : LineBreakNotices(report, EncodeUtf8(TestCase().Setting("DocMode")))) {
    text += NoticeMark + notice;
  }
  EXPECT_PRED_FORMAT2(testing::SameText, text, TestCase().Expected);
}

TEST_P(LineBreakCase, InPieces) {
  ExpectSameInPieces(TestCase().Input, TestCase().Title);
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, LineBreakCase, testing::CasesOf("linebreaks.txt"),
                         testing::CaseName);

struct BreakRow {
  const char* Name;
  Text Input;
  Text Expected;
  bool MultipleCr;
  int NewlineCode;
};

// Where a piece may end inside what decides the conversion: between a CR and its LF, inside a
// run of CRs, at a CR LF that ends the text or has one more character after it.
TEST(LineBreaks, TheBreaksThatDecide) {
  const BreakRow rows[] = {
      {"OnlyAFinalCrLf", U"one\r\n", U"one\r\n", false, 0},
      {"OnlyAFinalCrCrLf", U"one\r\r\n", U"one\r\n", true, 0},
      {"CrLfWithOneCharacterAfterIt", U"a\nb\r\nc", U"a\nb\r\nc", false, 0},
      {"CrLfWithALineBreakAfterIt", U"a\r\n\n", U"a\r\n\n", false, 0},
      {"CrCrLfWithOneCharacterAfterIt", U"a\r\r\nb\nc", U"a\r\nb\nc", true, 0},
      {"CrsAtTheEndOfAnLfText", U"a\nb\r\r", U"a\r\nb\r\r", false, 10},
      {"CrsAtTheEndOfACrText", U"a\rb\r\r", U"a\r\nb\r\n\r\n", false, 13},
  };
  for (const BreakRow& row : rows) {
    ExpectSameInPieces(row.Input, row.Name);
    Text text = row.Input;
    const LineBreakReport report = NormaliseLineBreaks(text, SIZE_MAX);
    EXPECT_PRED_FORMAT2(testing::SameText, text, row.Expected) << row.Name;
    EXPECT_EQ(report.MultipleCr, row.MultipleCr) << row.Name;
    EXPECT_EQ(report.NewlineCode, row.NewlineCode) << row.Name;
  }
}

// UTF-8 surveyed as its bytes, cut anywhere, decides as its text does.
TEST(LineBreaks, BytesOfUtf8SurveyAsTheirText) {
  std::vector<Text> inputs;
  for (const Case& c : testing::ReadCaseFile("linebreaks.txt")) inputs.push_back(c.Input);
  for (const Text& extra : {Text(U"caf\u00e9\r\n\u2014\r"), Text(U"\U0001F600\r\r\nx\n")}) {
    inputs.push_back(extra);
  }
  for (const Text& input : inputs) {
    LineBreakSurvey text;
    FeedWhole(input, text);
    const std::string bytes = EncodeUtf8(input);
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      LineBreakSurvey survey;
      survey.PutBytes(std::string_view(bytes).substr(0, cut));
      survey.PutBytes(std::string_view(bytes).substr(cut));
      EXPECT_EQ(survey.Form().Converted, text.Form().Converted) << EncodeUtf8(input) << cut;
      EXPECT_EQ(survey.Report().MultipleCr, text.Report().MultipleCr) << EncodeUtf8(input) << cut;
    }
  }
}

struct LimitRow {
  const char* Name;
  Text Input;
  size_t MaxLength;
  bool TooLong;
};

// "a LF b LF" grows from 4 to 6 characters.
const LimitRow LimitRows[] = {
    {"GrownTextAtTheLimitFits", U"a\nb\n", 6, false},
    {"GrownTextOnePastTheLimitIsTooLong", U"a\nb\n", 5, true},
    {"CrTextOnePastTheLimitIsTooLong", U"a\rb\r", 5, true},
    {"PcTextIsNeverTooLong", U"a\r\nb\r\nc", 1, false},
    {"TextWithoutBreaksIsNeverTooLong", U"abc", 1, false},
};

TEST(LineBreaks, TooLongOnlyWhenTheGrownTextPassesTheLimit) {
  for (const LimitRow& row : LimitRows) {
    Text text = row.Input;
    EXPECT_EQ(NormaliseLineBreaks(text, row.MaxLength).TooLong, row.TooLong) << row.Name;
  }
}

}  // namespace
}  // namespace sorvane
