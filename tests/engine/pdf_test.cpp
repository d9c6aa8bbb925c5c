// The clean-up of text copied from a PDF: the worked examples of the case file, converted whole
// and in pieces with the small fixture dictionary, the same texts without any dictionary, and the
// limits of what the clean-up holds.
#include "pdf/pdfcopy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "casefile.h"
#include "pipeline/chain.h"
#include "pipeline/conversion.h"
#include "program/driver.h"
#include "reflow/reflow.h"
#include "reflow/wordchecker.h"
#include "testfiles.h"
#include "testpieces.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;

// DICPATH names `directory` while the object lives.
class DictionaryPath {
 public:
  explicit DictionaryPath(const std::string& directory) {
    if (const char* value = std::getenv("DICPATH")) saved_ = value;
    setenv("DICPATH", directory.c_str(), 1);
  }
  ~DictionaryPath() {
    if (saved_.empty()) {
      unsetenv("DICPATH");
    } else {
      setenv("DICPATH", saved_.c_str(), 1);
    }
  }
  DictionaryPath(const DictionaryPath&) = delete;
  DictionaryPath& operator=(const DictionaryPath&) = delete;

 private:
  std::string saved_;
};

const std::string FixtureDictionaries = std::string(SORVANE_FIXTURES_DIR) + "/dictionary";

Text Converted(const Text& input, const Store& store) {
  Text text = input;
  RunPlainPasses(text, store);
  return text;
}

// The chain of a conversion with what the reflow must know of `input` learnt beforehand, as the
// batch command learns it in its pass before the conversion.
struct SurveyedChain {
  SurveyedChain(const Text& input, const Store& settings) : store(settings), survey(store) {
    ChainPlan before;
    before.end = ChainEnd::BeforeReflow;
    before.pdfDecisionsOut = &decisions;
    PassChain measure = ConversionChain(store, before, survey);
    FeedWhole(input, measure);
    plan.longestLine = survey.LongestLine();
    plan.words = survey.Words();
  }
  Store store;
  ReflowSurvey survey;
  PdfCopyDecisions decisions;  // what the survey's clean-up removed
  ChainPlan plan;
};

class PdfCase : public testing::CaseTest {
 protected:
  DictionaryPath dictionaries_{FixtureDictionaries};
};

TEST_P(PdfCase, Whole) {
  EXPECT_PRED_FORMAT2(testing::SameText, Converted(TestCase().Input, testing::StoreFor(TestCase())),
                      TestCase().Expected);
}

TEST_P(PdfCase, InPieces) {
  const auto surveyed =
      std::make_shared<SurveyedChain>(TestCase().Input, testing::StoreFor(TestCase()));
  const testing::ChainFactory chain = [surveyed](TextSink& out) {
    return std::unique_ptr<TextSink>(
        new PassChain(ConversionChain(surveyed->store, surveyed->plan, out)));
  };
  EXPECT_TRUE(testing::GivesWhereverCut(chain, TestCase().Input, TestCase().Expected));
}

// The same removing the lines the survey's clean-up removed, without deciding again.
TEST_P(PdfCase, RemovesWhatTheSurveyRemovedInPieces) {
  const auto surveyed =
      std::make_shared<SurveyedChain>(TestCase().Input, testing::StoreFor(TestCase()));
  surveyed->plan.pdfDecisions = &surveyed->decisions;
  const testing::ChainFactory chain = [surveyed](TextSink& out) {
    return std::unique_ptr<TextSink>(
        new PassChain(ConversionChain(surveyed->store, surveyed->plan, out)));
  };
  EXPECT_TRUE(testing::GivesWhereverCut(chain, TestCase().Input, TestCase().Expected));
}

// The same with the reflow holding what it holds compactly and writing lines as they come from
// the least length on.
TEST_P(PdfCase, HeldCompactlyInPieces) {
  const auto surveyed =
      std::make_shared<SurveyedChain>(TestCase().Input, testing::StoreFor(TestCase()));
  const testing::ChainFactory chain = [surveyed](TextSink& out) {
    std::vector<PassChain::Stage> stages;
    if (surveyed->store.CleansPdfCopy()) {
      stages.emplace_back([](TextSink& next) { return std::make_unique<PdfCopyPass>(next); });
    }
    stages.emplace_back([surveyed](TextSink& next) {
      return std::make_unique<ReflowPass>(surveyed->store, surveyed->plan.longestLine, next,
                                          ReflowLimits{.longLine = 1, .longRun = 1, .manyChars = 1},
                                          surveyed->plan.words);
    });
    return std::unique_ptr<TextSink>(new PassChain(stages, out));
  };
  EXPECT_TRUE(testing::GivesWhereverCut(chain, TestCase().Input, TestCase().Expected));
}

INSTANTIATE_TEST_SUITE_P(Pdf, PdfCase, testing::CasesOf("pdf.txt"), testing::CaseName);

// Without any dictionary a joined word is known only from the text itself, and nothing fails.
TEST(PdfCopy, WithoutAnyDictionary) {
  const testing::ScratchDirectory empty("dictionaries");
  const DictionaryPath dictionaries(empty.Path().string());
  struct Row {
    Text input;
    Text expected;
  } rows[] = {
      {U"the infor-\r\nmation", U"the infor-mation"},
      {U"the flum-\r\nwatch, the flumwatch", U"the flumwatch, the flumwatch"},
      {U"con\u00AD\r\ntent", U"content"},
      {U"Jean-\r\nPierre", U"Jean-Pierre"},
  };
  Store store;
  store.PdfOption = "F";
  for (const Row& row : rows) {
    EXPECT_EQ(testing::Mark(Converted(row.input, store)), testing::Mark(row.expected));
  }
}

// Only the joined word is asked about, and only where a word is split at a line end.
TEST(PdfCopy, AsksTheCheckerOnlyAboutJoinedWords) {
  class Checker final : public WordChecker {
   public:
    bool Knows(std::u32string_view word) override {
      asked.emplace_back(word);
      return word == U"between";
    }
    std::vector<Text> asked;
  };
  const auto checker = std::make_shared<Checker>();
  Store store;
  store.PdfOption = "F";
  store.Dictionaries = checker;
  EXPECT_EQ(Converted(U"a well-known fact\r\nbe-\r\ntween zorb-\r\nfle", store),
            U"a well-known fact between zorb-fle");
  EXPECT_EQ(checker->asked, (std::vector<Text>{U"between", U"zorbfle"}));
}

TEST(PdfCopy, FixtureDictionaryKnowsItsWordsOnly) {
  const DictionaryPath dictionaries(FixtureDictionaries);
  HunspellDictionaries checker;
  EXPECT_TRUE(checker.AnyLoaded());
  EXPECT_TRUE(checker.Knows(U"information"));
  EXPECT_FALSE(checker.Knows(U"wellknown"));
}

// What the clean-up holds is bounded: a line is decided once the window has passed it, and the
// table of line shapes forgets the shape seen least recently.
TEST(PdfCopy, DecidesOverABoundedWindow) {
  struct Row {
    const char* what;
    PdfCopyLimits limits;
    Text input;
    Text expected;
  } rows[] = {
      {"a run of page numbers within the window goes",
       {.windowLines = 3},
       U"a\n1\nb\n2\n3\nc\n",
       U"a\nb\nc\n"},
      {"its first number has left the window when the third comes",
       {.windowLines = 2},
       U"a\n1\nb\n2\n3\nc\n",
       U"a\n1\nb\nc\n"},
      {"the window holds at most so many characters",
       {.windowChars = 4},
       U"a\n1\nb\n2\n3\nc\n",
       U"a\n1\nb\nc\n"},
      {"a header counts on while its shape is held",
       {.shapes = 2},
       U"Head Line 1\na\nHead Line 2\nb\nHead Line 3\n",
       U"a\nb\n"},
      {"a shape pushed out counts from nothing again",
       {.shapes = 1},
       U"Head Line 1\nx y 5\nHead Line 2\nx y 6\nHead Line 3\n",
       U"Head Line 1\nx y 5\nHead Line 2\nx y 6\nHead Line 3\n"},
      {"a long line goes on as it comes, what was held before it decided",
       {.windowChars = 8},
       U"1\n2\n" + testing::Repeat(U"x", 20) + U"\n3\n",
       U"1\n2\n" + testing::Repeat(U"x", 20) + U"\n"},
      {"a page-number line too long for the window stays, however it comes",
       {.windowChars = 8},
       U"a\n1\nb\n2\n" + testing::Repeat(U" ", 12) + U"3\nc\n",
       U"a\n1\nb\n2\n" + testing::Repeat(U" ", 12) + U"3\nc\n"},
  };
  for (const Row& row : rows) {
    const testing::ChainFactory pass = [&row](TextSink& out) {
      return std::make_unique<PdfCopyPass>(out, row.limits);
    };
    EXPECT_TRUE(testing::GivesWhereverCut(pass, row.input, row.expected)) << row.what;
    // A clean-up that removes what one before it removed gives the same.
    PdfCopyDecisions decisions;
    TextCollector first;
    PdfCopyPass recording(first, row.limits);
    recording.RecordInto(decisions);
    FeedWhole(row.input, recording);
    ASSERT_TRUE(decisions.Usable()) << row.what;
    const testing::ChainFactory replay = [&row, &decisions](TextSink& out) {
      auto replaying = std::make_unique<PdfCopyPass>(out, row.limits);
      replaying->Replay(decisions);
      return replaying;
    };
    EXPECT_TRUE(testing::GivesWhereverCut(replay, row.input, row.expected)) << row.what;
  }
}

// A record of the lines removed is of use only once the clean-up has finished, and only while it
// holds every line removed; the conversion decides again where it is of no use.
TEST(PdfCopy, RecordsTheLinesRemovedWithinItsBound) {
  const Text input = U"a\n1\nb\n2\nc\n3\nd\n";
  struct Row {
    const char* what;
    std::size_t mostLines;
    bool finished;
    bool usable;
  } rows[] = {
      {"all three lines recorded", 3, true, true},
      {"one line more than the record holds", 2, true, false},
      {"the text not yet at its end", 3, false, false},
  };
  for (const Row& row : rows) {
    PdfCopyDecisions decisions(row.mostLines);
    TextCollector first;
    PdfCopyPass recording(first, {});
    recording.RecordInto(decisions);
    recording.Put(input);
    if (row.finished) recording.Finish();
    EXPECT_EQ(decisions.Usable(), row.usable) << row.what;
    Store store;
    store.PdfOption = "F";
    ChainPlan plan;
    plan.end = ChainEnd::BeforeReflow;
    plan.pdfDecisions = &decisions;
    TextCollector out;
    PassChain chain = ConversionChain(store, plan, out);
    FeedWhole(input, chain);
    EXPECT_EQ(out.text, U"a\nb\nc\nd\n") << row.what;
  }
}

}  // namespace
}  // namespace sorvane
