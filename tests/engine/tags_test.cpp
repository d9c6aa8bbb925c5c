// Tag rendering, one tag at a time: the cases in tags.txt give the state before the tag and
// expect the replacement (with the part of the tag text it shows), the two indications and the
// state fields the tag changed.
#include "html/tags.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "casefile.h"
#include "sametext.h"
#include "testtext.h"

namespace sorvane {
namespace {

using testing::Case;
using testing::Visible;

Text Flag(bool value) {
  return value ? U"y" : U"n";
}

Text Marker(const Text& marker) {
  return marker == U"• " ? Text(U"bullet") : marker;
}

TagRenderState StateFor(const Case& c) {
  TagRenderState state;
  auto number = [&](const char* name) { return std::stoll(EncodeUtf8(c.Setting(name, U"0"))); };
  state.InScript = c.Setting("InScript") == U"y";
  state.ListLevel = static_cast<int>(number("ListLevel"));
  state.ListMarker = c.Setting("ListMarker") == U"bullet" ? Text(U"• ") : c.Setting("ListMarker");
  state.ItemNumber = number("ItemNumber");
  state.TableJustStarted = c.Setting("TableJustStarted") == U"y";
  state.RowJustStarted = c.Setting("RowJustStarted") == U"y";
  return state;
}

// "indent", "endsline" and every field of `after` that differs from `before`.
Text Indications(const RenderedTag& tag, const TagRenderState& before,
                 const TagRenderState& after) {
  std::vector<Text> words;
  if (tag.Indent) words.emplace_back(U"indent");
  if (tag.EndsLine) words.emplace_back(U"endsline");
  if (after.InScript != before.InScript) words.push_back(U"InScript=" + Flag(after.InScript));
  if (after.ListLevel != before.ListLevel) {
    words.push_back(U"ListLevel=" + DecimalText(after.ListLevel));
  }
  if (after.ListMarker != before.ListMarker) {
    words.push_back(U"ListMarker=" + Marker(after.ListMarker));
  }
  if (after.ItemNumber != before.ItemNumber) {
    words.push_back(U"ItemNumber=" + DecimalText(after.ItemNumber));
  }
  if (after.TableJustStarted != before.TableJustStarted) {
    words.push_back(U"TableJustStarted=" + Flag(after.TableJustStarted));
  }
  if (after.RowJustStarted != before.RowJustStarted) {
    words.push_back(U"RowJustStarted=" + Flag(after.RowJustStarted));
  }
  Text line;
  for (const Text& word : words) line += (line.empty() ? U"" : U" ") + word;
  return line;
}

// The replacement, with the part of the tag text it shows in place, "|" and the indications.
Text Rendered(const Case& c, CharsView tag) {
  const TagRenderState before = StateFor(c);
  TagRenderState after = before;
  RenderedTag rendered;
  RenderTag(tag, after, c.Setting("ShowTagsOption") == U"y", rendered);
  Text replacement = rendered.Replacement;
  if (rendered.PartAt != std::u32string_view::npos) {
    Text part;
    tag.AppendTo(part, rendered.PartBegin, rendered.PartLength);
    replacement.insert(rendered.PartAt,
                       rendered.PartInUpperCase ? InUpperCase(part) : InLowerCase(part));
  }
  return Visible(replacement) + U"|" + Indications(rendered, before, after);
}

class TagCase : public testing::CaseTest {};

TEST_P(TagCase, Whole) {
  const Case& c = TestCase();
  EXPECT_PRED_FORMAT2(testing::SameText, Rendered(c, std::u32string_view(c.Input)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagCase, testing::CasesOf("tags.txt"), testing::CaseName);

// A tag text renders the same held as a long tag is, a byte a character with those above 255
// standing apart, and written in capitals.
TEST(Tags, EveryTagRendersAlikeHeldAByteEachAndInCapitals) {
  for (const Case& c : testing::ReadCaseFile("tags.txt")) {
    SCOPED_TRACE(c.Title);
    const Text expected = Rendered(c, std::u32string_view(c.Input));
    std::string bytes;
    std::vector<CharsView::Apart> apart;
    for (const char32_t ch : c.Input) {
      if (!FitsInByte(ch)) apart.push_back({bytes.size(), ch});
      bytes.push_back(FitsInByte(ch) ? static_cast<char>(ch) : '\0');
    }
    EXPECT_EQ(Rendered(c, CharsView::OfBytes(bytes, apart.data(), apart.size())), expected);
    const Text capitals = InUpperCase(c.Input);
    EXPECT_EQ(Rendered(c, std::u32string_view(capitals)), expected);
  }
}

// The state carries from tag to tag: one marker and one count for all open lists.
TEST(Tags, InnerNumberedListLeavesItsCountToTheOuterList) {
  TagRenderState state;
  auto render = [&](const Text& tag) { return Visible(RenderTag(tag, state, false).Replacement); };
  EXPECT_EQ(render(U"ul"), U"\r\n");
  EXPECT_EQ(render(U"li"), U"\r\n\t• ");
  EXPECT_EQ(render(U"ol"), U"\r\n");
  EXPECT_EQ(render(U"li"), U"\r\n\t\t1. ");
  EXPECT_EQ(render(U"li"), U"\r\n\t\t2. ");
  EXPECT_EQ(render(U"/ol"), U"");
  EXPECT_EQ(render(U"li"), U"\r\n\t3. ");
  EXPECT_EQ(render(U"/ul"), U"");
  EXPECT_EQ(render(U"/ul"), U"");
  EXPECT_EQ(state.ListLevel, 0);
}

}  // namespace
}  // namespace sorvane
