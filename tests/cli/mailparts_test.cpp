// Whole mails in the batch: a message's text parts kept in a temporary file once they outgrow
// the memory give what they give held in memory, the file leaves nothing behind, and a part that
// cannot be kept is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "batch/batchoutput.h"
#include "batch/spool.h"
#include "batchrun.h"
#include "casefile.h"
#include "mail/mail.h"
#include "sametext.h"
#include "testfiles.h"
#include "testtext.h"

namespace sorvane {
namespace {

// `bytes` read as a message, fed in pieces of `length`, its parts kept in `held` and what the
// parts of an alternative gave in holders `makeHolder` makes (in memory when none is given).
Text ReadMessage(const std::string& bytes, const Store& store, MailSource source,
                 std::size_t length, PartHolder* held = nullptr, PartHolderMaker makeHolder = {}) {
  TextCollector out;
  MailReader reader(store, source, out, held, std::move(makeHolder));
  for (std::size_t at = 0; at < bytes.size(); at += length) {
    reader.Put(std::string_view(bytes).substr(at, length));
  }
  reader.Finish();
  return out.text;
}

Store MailStore() {
  Store store;
  store.MailOption = "M";
  store.DataDirectories = {SORVANE_DATA_DIR};
  return store;
}

class SpooledMailCase : public testing::CaseTest {};

// Every worked example with its parts, and what an alternative's parts gave, in holders that move
// to a file after 16 bytes.
TEST_P(SpooledMailCase, GivesWhatTheMemoryGives) {
  const std::string bytes = testing::CaseBytes(TestCase().Input);
  Store store = testing::StoreFor(TestCase());
  store.MailOption = "M";
  SpooledPartHolder held("mail.txt", 16);
  std::string choiceProblem;
  EXPECT_PRED_FORMAT2(testing::SameText,
                      ReadMessage(bytes, store, MailSource::Bytes, 7, &held,
                                  SpooledPartHolders("mail.txt", choiceProblem, 16)),
                      ReadMessage(bytes, store, MailSource::Bytes, bytes.size()));
  EXPECT_EQ(held.Problem(), "");
  EXPECT_EQ(choiceProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Mail, SpooledMailCase, testing::CasesOf("mail.txt"), testing::CaseName);

std::string Base64(std::string_view bytes) {
  constexpr std::string_view Digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    unsigned group = 0;
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[at + k]) : 0U);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out.push_back(k <= count ? Digits[group >> (18 - 6 * k) & 0x3F] : '=');
    }
    if (out.size() % 77 == 76) out.push_back('\n');
  }
  return out + "\n";
}

// A part of `type` whose body is `bytes` in base64, so that the message is ASCII throughout.
std::string Base64Part(const std::string& type, const std::string& bytes) {
  return "--b\nContent-Type: " + type + "\nContent-Transfer-Encoding: base64\n\n" + Base64(bytes);
}

// Parts of every kind far longer than a piece read back, their characters of two and more bytes
// and a stateful charset's escapes cut by the pieces anywhere: read from the file they are kept
// in, they give what the window's reading of the whole decoded text gives.
TEST(SpooledMail, LargePartsOfEveryKindReadInPiecesAsWhole) {
  const std::string utf8 = testing::Repeat(
      std::string("A caf\xC3\xA9 line, na\xC3\xAFve and cr\xC3\xA8me,\nand its end.\n\n"
                  "> quoted \xE2\x80\x94 text\n> goes on\n\n"),
      5000);
  const std::string shiftJis =
      testing::Repeat(std::string("\x93\xFA\x96\x7B\x8C\xEA text\nends.\n\n"), 20000);
  const std::string flowed = testing::Repeat(
      std::string("> flowed caf\xC3\xA9 \n> on and \n> ends\nplain \nline\n"), 8000);
  const std::string html = testing::Repeat(
      std::string("<p>caf\xC3\xA9 &amp; cr\xC3\xA8me</p>\n<pre>a  b</pre>\n"), 8000);
  const std::string iso2022jp = testing::Repeat(std::string("\x1B$BF|K\\\x1B(B text\n"), 20000);
  const std::string message =
      "From: a@x.org\nDate: Mon, 4 Jan 2027 10:00:00 +0000\nMIME-Version: 1.0\n"
      "Content-Type: multipart/mixed; boundary=b\n\n" +
      Base64Part("text/plain; charset=utf-8", utf8) +
      Base64Part("text/plain; charset=shift_jis", shiftJis) +
      Base64Part("text/plain; charset=utf-8; format=flowed; delsp=yes", flowed) +
      Base64Part("text/html; charset=utf-8", html) +
      Base64Part("text/enriched; charset=iso-2022-jp", iso2022jp) + "--b--\n";
  const Store store = MailStore();
  SpooledPartHolder held("mail.txt", 1024);
  const Text spooled = ReadMessage(message, store, MailSource::Bytes, 1000, &held);
  EXPECT_EQ(held.Problem(), "");
  const Text whole = ReadMessage(message, store, MailSource::WindowText, message.size());
  EXPECT_PRED_FORMAT2(testing::SameText, spooled, whole);
  EXPECT_NE(spooled.find(U"\u65E5\u672C\u8A9E text ends."), Text::npos);
  EXPECT_NE(spooled.find(U"\u65E5\u672C text"), Text::npos);
}

// A message whose text part is more than the memory keeps.
const std::string LargeMessage =
    "From: a@x.org\nDate: Mon, 4 Jan 2027 10:00:00 +0000\nMIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n" +
    testing::Repeat(std::string("A line of a para=\ngraph in caf=C3=A9s\nand its end.\n\n"),
                    PartMemoryLength / 40);

// An alternative without a text/plain part whose text/html part lays out to more than the memory
// keeps of it until the alternative has chosen.
const std::string LargeAlternative =
    "From: a@x.org\nDate: Mon, 4 Jan 2027 10:00:00 +0000\nMIME-Version: 1.0\n"
    "Content-Type: multipart/alternative; boundary=alt\n\n--alt\nContent-Type: text/html\n\n" +
    testing::Repeat(std::string("<p>An HTML paragraph of caf&#233;s</p>\n"),
                    ChoiceMemoryLength / 64) +
    "--alt\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\nAAAA\n--alt--\n";

// The messages kept in part in a file, and a text of each that only its conversion shows.
const struct {
  const std::string& Message;
  std::string Shown;
} LargeMessages[] = {
    {LargeMessage, "A line of a paragraph"},
    {LargeAlternative, "An HTML paragraph of caf\xC3\xA9s"},
};

TEST(SpooledMail, ALargePartIsKeptInAFileThatLeavesNothingBehind) {
  for (const auto& large : LargeMessages) {
    std::ostringstream expected;
    {
      const Store store = MailStore();
      BatchWriter writer(expected);
      MailReader reader(store, MailSource::Bytes, writer);
      reader.Put(large.Message);
      reader.Finish();
    }
    EXPECT_NE(expected.str().find(large.Shown), std::string::npos);
    const testing::ScratchDirectory dir("sorvane-parts");
    const testing::ScratchDirectory tmp("sorvane-tmp");
    testing::WriteFileBytes(dir / "large.eml", large.Message);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--convert", "/M"},
          std::vector<std::string>{"--convert", (dir / "large.eml").string(), "/M"}}) {
      const testing::BatchOutcome outcome =
          testing::RunBatchWithTemporaryDirectory(args, large.Message, tmp.Path().string());
      EXPECT_EQ(outcome.Err, "");
      EXPECT_EQ(outcome.Status, 0);
      EXPECT_TRUE(outcome.Out == expected.str()) << "the results differ";
      EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
    }
  }
}

TEST(SpooledMail, APartThatCannotBeKeptIsReportedAndNotConverted) {
  for (const auto& large : LargeMessages) {
    const testing::ScratchDirectory dir("sorvane-parts");
    testing::WriteFileBytes(dir / "large.eml", large.Message);
    const std::string file = (dir / "large.eml").string();
    const struct {
      std::vector<std::string> Args;
      std::string Named;
    } rows[] = {
        {{"--convert", "/M"}, "standard input"},
        {{"--convert", file, "/M"}, file},
    };
    for (const auto& row : rows) {
      const testing::BatchOutcome outcome =
          testing::RunBatchWithTemporaryDirectory(row.Args, large.Message, "/nonexistent/sorvane");
      EXPECT_EQ(outcome.Err, "sorvane: cannot spool " + row.Named +
                                 " in /nonexistent/sorvane: No such file or directory\n");
      EXPECT_EQ(outcome.Status, 1);
      EXPECT_EQ(outcome.Out.find(large.Shown), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace sorvane
