// Tag rendering, one tag at a time: the cases in tags.txt give the state before the tag and
// expect the replacement, the two indications and the state fields the tag changed.
#include "html/tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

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

class TagCase : public testing::CaseTest {};

TEST_P(TagCase, Whole) {
  const Case& c = TestCase();
  const TagRenderState before = StateFor(c);
  TagRenderState after = before;
  const RenderedTag tag = RenderTag(c.Input, after, c.Setting("ShowTagsOption") == U"y");
  const Text rendered = Visible(tag.Replacement) + U"|" + Indications(tag, before, after);
  EXPECT_PRED_FORMAT2(testing::SameText, rendered, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagCase, testing::CasesOf("tags.txt"), testing::CaseName);

// A tag text whose characters all lie below 256 renders the same held a byte each: the
// replacement, the part of the tag text it shows, the indications and the state.
TEST(Tags, NarrowTagTextsRenderAsTheirWideText) {
  for (const Case& c : testing::ReadCaseFile("tags.txt")) {
    const Text& tag = c.Input;
    if (!std::all_of(tag.begin(), tag.end(), [](char32_t ch) { return ch < 256; })) continue;
    SCOPED_TRACE(c.Title);
    const std::u8string narrow(tag.begin(), tag.end());
    const bool tagsShown = c.Setting("ShowTagsOption") == U"y";
    TagRenderState wideState = StateFor(c);
    TagRenderState narrowState = wideState;
    RenderedTag wide;
    RenderedTag bytes;
    RenderTag(tag, wideState, tagsShown, wide);
    RenderTag(narrow, narrowState, tagsShown, bytes);
    EXPECT_EQ(Visible(bytes.Replacement), Visible(wide.Replacement));
    EXPECT_EQ(std::tie(bytes.PartAt, bytes.PartBegin, bytes.PartLength, bytes.PartInUpperCase),
              std::tie(wide.PartAt, wide.PartBegin, wide.PartLength, wide.PartInUpperCase));
    EXPECT_EQ(Indications(bytes, StateFor(c), narrowState),
              Indications(wide, StateFor(c), wideState));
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
