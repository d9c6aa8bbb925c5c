// Whole mails: the worked examples of mail.txt read from their bytes whole and cut anywhere, and
// read from the window's text; texts that are no message convert as without the option.
#include "mail/mail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "casefile.h"
#include "mail/headers.h"
#include "pipeline/chain.h"
#include "program/driver.h"
#include "sametext.h"
#include "testpieces.h"

namespace sorvane {
namespace {

Store MailStore(const testing::Case& testCase) {
  Store store = testing::StoreFor(testCase);
  store.MailOption = "M";
  return store;
}

// `bytes` read as the batch reads them once it has found a message: in pieces of `length`
// (0: whole), or cut in two at `cut`.
Text ReadMessage(const std::string& bytes, const Store& store, size_t length, size_t cut = 0) {
  TextCollector out;
  MailReader reader(store, MailSource::Bytes, out);
  if (length == 0) {
    reader.Put(std::string_view(bytes).substr(0, cut));
    reader.Put(std::string_view(bytes).substr(cut));
  } else {
    for (size_t i = 0; i < bytes.size(); i += length) {
      reader.Put(std::string_view(bytes).substr(i, length));
    }
  }
  reader.Finish();
  return out.text;
}

class MailCase : public testing::CaseTest {};

TEST_P(MailCase, Whole) {
  const std::string bytes = testing::CaseBytes(TestCase().Input);
  MessageCheck check;
  check.Put(bytes);
  ASSERT_EQ(check.Finish(), MessageCheck::Verdict::Message);
  EXPECT_PRED_FORMAT2(testing::SameText, ReadMessage(bytes, MailStore(TestCase()), 0),
                      TestCase().Expected);
}

TEST_P(MailCase, InPieces) {
  const std::string bytes = testing::CaseBytes(TestCase().Input);
  const Store store = MailStore(TestCase());
  const Text whole = ReadMessage(bytes, store, 0);
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    ASSERT_EQ(ReadMessage(bytes, store, 0, cut), whole) << "cut at " << cut;
    MessageCheck check;
    check.Put(std::string_view(bytes).substr(0, cut));
    check.Put(std::string_view(bytes).substr(cut));
    ASSERT_EQ(check.Finish(), MessageCheck::Verdict::Message) << "cut at " << cut;
  }
  EXPECT_EQ(ReadMessage(bytes, store, 1), whole);
}

// The window has the text as characters: an 8-bit part in them is re-read from their bytes.
TEST_P(MailCase, InTheWindow) {
  Text text = DecodeUtf8(testing::CaseBytes(TestCase().Input));
  RunPlainPasses(text, MailStore(TestCase()));
  EXPECT_PRED_FORMAT2(testing::SameText, text, TestCase().Expected);
}

// The chain's pass of whole mails gives the same wherever the window's text is cut.
TEST_P(MailCase, InTheWindowInPieces) {
  const Store store = MailStore(TestCase());
  struct Chain final : TextSink {
    Chain(const Store& store, TextSink& out) : chain(ConversionChain(store, ChainPlan(), out)) {}
    void Put(std::u32string_view piece) override { chain.Put(piece); }
    void Finish() override { chain.Finish(); }
    PassChain chain;
  };
  const testing::ChainFactory make = [&store](TextSink& out) {
    return std::make_unique<Chain>(store, out);
  };
  EXPECT_TRUE(testing::GivesWhereverCut(make, DecodeUtf8(testing::CaseBytes(TestCase().Input)),
                                        TestCase().Expected));
}

INSTANTIATE_TEST_SUITE_P(Mail, MailCase, testing::CasesOf("mail.txt"), testing::CaseName);

// An 8-bit part with a character above U+00FF in the window was never bytes: it stands as it is.
TEST(MailPass, WindowTextAboveTheBytesStandsAsItIs) {
  Text text =
      U"MIME-Version: 1.0\r\nContent-Type: text/plain; charset=koi8-r\r\n"
      U"Content-Transfer-Encoding: 8bit\r\n\r\nПривет, \u00f0\u00d2\r\n";
  Store store;
  store.MailOption = "M";
  RunPlainPasses(text, store);
  EXPECT_EQ(text, Text(U"Привет, \u00f0\u00d2\r\n"));
}

// A text that does not begin as a message converts as it does without the option, in the window
// and in a chain fed in pieces.
TEST(MailPass, TextsThatAreNoMessageConvertAsWithoutTheOption) {
  const Text texts[] = {
      U"Subject: x\r\nSubject: y\r\nthe notes go on\r\nand on",
      U"Subject: lunch\r\nLocation: the usual place\r\n\r\nSee you there\r\nand bring the plans.",
      U"From: Ann\r\nTo: Bob\r\n\r\nneither a date nor a MIME version\r\nso no message",
      U"Date: today\r\nFrom: Ann",
      U"From ann Mon Jan  4 10:00:00 2027\r\nnot a header\r\n\r\ntext",
      U"Just a few\r\nlines of text caf=E9\r\n",
      U"",
  };
  for (const Text& text : texts) {
    for (const char* hex : {"", "X"}) {
      Store plain;
      plain.HexOption = hex;
      Store mails = plain;
      mails.MailOption = "M";
      Text without = text;
      RunPlainPasses(without, plain);
      Text with = text;
      RunPlainPasses(with, mails);
      EXPECT_EQ(with, without) << testing::Mark(text);
      MessageCheck check;
      check.Put(EncodeUtf8(text));
      EXPECT_EQ(check.Finish(), MessageCheck::Verdict::NotMessage) << testing::Mark(text);
    }
  }
}

// The text `times` times over.
std::string Times(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t k = 0; k < times; ++k) out += text;
  return out;
}

// Body lines far longer than the reader holds of a line go on in pieces; what each encoding
// reads from a line's end (trailing blanks, a soft break, a code cut by a piece, a CR) and from
// its start (a boundary) stays as it reads from a whole line, however the bytes are fed.
TEST(MailLongLines, ReadInPiecesAsWhole) {
  const std::size_t times = (std::size_t{1} << 17) / 24 + 1;
  const std::string base64Line = Times("Q2Fmw6kgbGluZSwg", times);  // "Café line, "
  const struct {
    const char* Name;
    std::string Encoding;
    std::string Body;
    std::string Shown;
  } rows[] = {
      {"quoted-printable, codes, lone = and a soft break with blanks", "quoted-printable",
       Times("caf=C3=A9 and = sign=3D ", times) + "end=  \t\r\nmore\r\n",
       Times("café and = sign= ", times) + "endmore\r\n"},
      {"quoted-printable, trailing blanks", "quoted-printable", Times("x=3Dy ", times) + "   \r\n",
       Times("x=y ", times).substr(0, 4 * times - 1) + "\r\n"},
      {"8bit with its CR", "8bit", Times("abc = d\r ", times) + "\r\n",
       Times("abc = d\r ", times) + "\r\n"},
      {"base64 on one line", "base64", base64Line + "\r\n", Times("Café line, ", times) + "\r\n"},
      {"base64 broken on one line", "base64", "Q2Fm" + Times("w6k*?", times) + "\r\n",
       "Caf" + Times("w6k*?", times) + "\r\n"},
  };
  for (const auto& row : rows) {
    const std::string message =
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
        "Content-Type: text/enriched; charset=utf-8\r\nContent-Transfer-Encoding: " +
        row.Encoding + "\r\n\r\n" + row.Body + "--b\r\nContent-Type: text/enriched\r\n\r\n" +
        Times("-", 1 << 17) + "\r\nafter\r\n--b--\r\n";
    const Text expected = DecodeUtf8(row.Shown + "\r\n" + Times("-", 1 << 17) + "\r\nafter\r\n");
    Store store;
    store.MailOption = "M";
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{4093}}) {
      if (length == 1 && row.Body.size() > 200000) continue;
      EXPECT_PRED_FORMAT2(testing::SameText, ReadMessage(message, store, length, 77), expected)
          << row.Name << ", pieces of " << length;
    }
  }
}

TEST(MailHeaders, ParametersAndSizes) {
  mail::Charsets charsets;
  EXPECT_EQ(
      mail::ReadParameters("attachment; filename*=utf-8''Caf%C3%A9%20menu.pdf", charsets).Name,
      Text(U"Café menu.pdf"));
  EXPECT_EQ(
      mail::ReadParameters("attachment; filename*0*=iso-8859-1''r%E9; filename*1=sum.txt", charsets)
          .Name,
      Text(U"résum.txt"));
  EXPECT_EQ(mail::ReadParameters("image/png; name=\"=?UTF-8?B?w6lsw6kucG5n?=\"", charsets).Name,
            Text(U"élé.png"));
  EXPECT_EQ(mail::ReadParameters("Multipart/Mixed; boundary=\"a b;c\"", charsets).Boundary,
            "a b;c");
  const std::pair<std::uint64_t, std::string> sizes[] = {
      {0, "0 bytes"},      {1023, "1023 bytes"}, {1024, "1 KB"},         {1025, "2 KB"},
      {1048576, "1.0 MB"}, {1572864, "1.5 MB"},  {104857600, "100.0 MB"}};
  for (const auto& [bytes, shown] : sizes) EXPECT_EQ(mail::ShownSize(bytes), shown);
}

}  // namespace
}  // namespace sorvane
