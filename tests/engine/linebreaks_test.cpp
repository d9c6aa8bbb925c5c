// Line-break conversion after reading a file: the worked examples of linebreaks.txt, each with
// the notices it shows, and the limit on the grown text.
#include "linebreaks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "casefile.h"

namespace sorvane {
namespace {

using testing::Case;

// The notices follow the converted text, each introduced by this mark.
constexpr char32_t NoticeMark = U'¶';

const bool registered = [] {
  testing::RegisterCases("LineBreakCases", "linebreaks.txt", [](const Case& c) {
    Text text = c.Input;
    const LineBreakReport report = NormaliseLineBreaks(text, SIZE_MAX);
    for (const Text& notice : LineBreakNotices(report, EncodeUtf8(c.Setting("DocMode")))) {
      text += NoticeMark + notice;
    }
    return text;
  });
  return true;
}();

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
