// The batch conversion reads its input once for each pass: what happens when the input cannot
// be read again as it was, or standard input cannot be kept for the later passes.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <utility>

#include "batch/batch.h"
#include "batchrun.h"
#include "program/commandline.h"
#include "testfiles.h"
#include "testtext.h"

namespace sorvane {
namespace {

// Mail of many short paragraphs, so that the result is written long before the input ends.
const std::string Mail =
    testing::Repeat(std::string("A line of a paragraph\nand its end.\n\n"), 40000);

// Input in memory whose passes from `failingPass` on fail: reading after `failAfter` bytes; or
// whose later passes cannot start at all.
class FailingInput final : public BatchInput {
 public:
  FailingInput(std::string bytes, std::size_t failAfter, bool restarts, int failingPass = 2)
      : bytes_(std::move(bytes)),
        failAfter_(failAfter),
        restarts_(restarts),
        failingPass_(failingPass) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    if (pass_ >= failingPass_ && at_ >= failAfter_) return std::nullopt;
    const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
    std::memcpy(buffer.data(), bytes_.data() + at_, count);
    at_ += count;
    return count;
  }
  bool Restart() override {
    ++pass_;
    at_ = 0;
    return restarts_;
  }
  bool Unchanged() const override { return true; }

 private:
  std::string bytes_;
  std::size_t failAfter_;
  bool restarts_;
  int failingPass_;
  int pass_ = 1;
  std::size_t at_ = 0;
};

// Input in memory handed out `step` bytes at a time, so that every pass gets its text in
// pieces that end at every place.
class TrickleInput final : public BatchInput {
 public:
  TrickleInput(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    // The step must be at least 1, since a count of 0 reads as the end of the input. With SIZE_MAX
    // only the buffer and the remaining bytes limit the count.
    const std::size_t count = std::min({buffer.size(), step_, bytes_.size() - at_});
    std::memcpy(buffer.data(), bytes_.data() + at_, count);
    at_ += count;
    return count;
  }
  bool Restart() override {
    at_ = 0;
    return true;
  }
  bool Unchanged() const override { return true; }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

using Outcome = testing::BatchOutcome;

// The name given here serves the messages: the tests expect it back in "cannot read mail.txt",
// although no such file is opened.
Outcome Convert(BatchInput& input) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunConversion(input, "mail.txt", true, Store(), ByteDecoding(), out, err);
  return {out.str(), err.str(), status};
}

// Inputs whose conversion depends on characters on both sides of a cut, each with its options.
TEST(BatchPasses, InputReadInPiecesOfAnySizeConvertsAlike) {
  struct Row {
    const char* Options;
    std::string Input;
  } rows[] = {
      {"", "Para one\r\ngoes on.\r\n\r\n> quoted\r\n> > deeper\r\n>\r\n> again\r\n"},
      {"/p", "> a\r\r\n> b\n\n  * item\n    more\n"},
      {"/X",
       "caf=E9 =C3=A9t=\r\n=C3=A9 line=\r\n> quoted=\r\n> next =?UTF-8?Q?Gr=C3=BC?=\r\n "
       "=?UTF-8?Q?=C3=9Fe?=\r\nContent-Type: text/plain;\r\n charset=koi8-r\r\n\r\n=F0=D2\r\n"},
      {"/h",
       "<p>A <b\r\nclass=x>bold</b> &amp; &#233; &eacute;<br>\r\n<ul><li>one<li>two</ul>  \r\n"},
      {"/XH", "<meta charset=utf-8><p>=C3=A9 caf\xC3\xA9 <i>x</i> &lt; \xE2\x80\x94</p>   "},
      {"", "\xEF\xBB\xBFutf-8 \xC3\xA9 and a stray \xE9 byte\rCR only\rbreaks\r"},
      {"/M",
       "From a@x Mon Jan  4 10:00:00 2027\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
       "boundary=b\r\n\r\n--b\r\nContent-Type: text/plain; charset=koi8-r\r\n"
       "Content-Transfer-Encoding: quoted-printable\r\n\r\n=F0=D2 soft=\r\nbreak\r\n--b\r\n"
       "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0K\r\n--b--\r\n"},
      {"/M", "Subject: not a message\r\ncaf=E9\r\n"},
      {"", std::string("\xFF\xFE"
                       "a\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0",
                       16)},
  };
  for (const Row& row : rows) {
    Store store;
    ApplyOptionLetters(ReadOptionLetters(DecodeBytes(row.Options)), store);
    store.Prestring = U">";
    const auto convert = [&](std::size_t step) {
      TrickleInput input(row.Input, step);
      std::ostringstream out;
      std::ostringstream err;
      ByteDecoding decoding;
      decoding.Html = store.DocMode == "H";
      EXPECT_EQ(RunConversion(input, "in", true, store, decoding, out, err), 0);
      return out.str();
    };
    const std::string whole = convert(SIZE_MAX);
    for (const std::size_t step :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}}) {
      EXPECT_EQ(convert(step), whole) << row.Options << " in pieces of " << step;
    }
  }
}

TEST(BatchPasses, AReadErrorAfterTheOutputBeganStopsIt) {
  FailingInput whole(Mail, SIZE_MAX, true);
  const std::string converted = Convert(whole).Out;
  // Mail is 40000 times 36 bytes, 1440000 in all, so a later pass fails from byte 720000 on, when
  // part of the result is already out.
  FailingInput failing(Mail, Mail.size() / 2, true);
  const Outcome outcome = Convert(failing);
  EXPECT_EQ(outcome.Err, "sorvane: cannot read mail.txt\n");
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_FALSE(outcome.Out.empty());
  EXPECT_LT(outcome.Out.size(), converted.size());
  // What was written before the error must be the start of the full result, with nothing added or
  // altered.
  EXPECT_EQ(converted.compare(0, outcome.Out.size(), outcome.Out), 0) << "not a prefix";
}

TEST(BatchPasses, AnInputThatChangedBetweenPassesGivesNoOutput) {
  // Here the restart itself is refused, before any output, so unlike a read error halfway through
  // a later pass it must leave the output empty.
  FailingInput changed(Mail, SIZE_MAX, false);
  const Outcome outcome = Convert(changed);
  EXPECT_EQ(outcome.Out, "");
  EXPECT_EQ(outcome.Err, "sorvane: cannot read mail.txt\n");
  EXPECT_EQ(outcome.Status, 1);
}

TEST(BatchPasses, AFileThatChangesCannotBeReadAgain) {
  const testing::ScratchDirectory dir("sorvane-passes");
  const auto path = dir / "mail.txt";
  testing::WriteFileBytes(path, "first text\n");
  FileInput file(path.string());
  ASSERT_TRUE(file.Opened() && file.Regular());
  char buffer[64];
  ASSERT_EQ(file.Read(buffer), 11u);
  EXPECT_TRUE(file.Restart());
  // The new text has 24 bytes against 11, so the file differs in size even where its times are too
  // coarse to tell the two writes apart.
  testing::WriteFileBytes(path, "the second, longer text\n");
  EXPECT_FALSE(file.Unchanged());
  EXPECT_FALSE(file.Restart());
}

// A named file whose reading fails in the first pass, at its start or after its head, has been
// opened: the failure is reported as a failed reading, with the system's reason.
TEST(BatchPasses, AFileWhoseFirstReadingFailsIsReported) {
  for (const std::size_t failAfter : {std::size_t{0}, Mail.size() / 2}) {
    FailingInput failing(Mail, failAfter, true, 1);
    const Outcome outcome = Convert(failing);
    EXPECT_EQ(outcome.Out, "") << failAfter;
    EXPECT_EQ(outcome.Err, "sorvane: cannot read mail.txt: Input/output error\n") << failAfter;
    EXPECT_EQ(outcome.Status, 1) << failAfter;
  }
}

// A file that another program rewrites between the passes, through this input's Restart().
class RewrittenBetweenPasses final : public BatchInput {
 public:
  RewrittenBetweenPasses(BatchInput& file, std::function<void()> rewrite)
      : file_(file), rewrite_(std::move(rewrite)) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override { return file_.Read(buffer); }
  bool Restart() override {
    if (rewrite_) std::exchange(rewrite_, nullptr)();
    return file_.Restart();
  }
  bool Unchanged() const override { return file_.Unchanged(); }

 private:
  BatchInput& file_;
  std::function<void()> rewrite_;
};

// Sets the modification time of `path` to `nanoseconds` into one and the same second.
void SetModifiedWithinASecond(const std::filesystem::path& path, long nanoseconds) {
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The same size, and a modification time that differs in its nanoseconds (caught before the
// conversion begins) or, as on a file system that keeps whole seconds, not at all: then only the
// bytes tell, once the conversion has read them all.
TEST(BatchPasses, AFileRewrittenWithTheSameSizeInTheSameSecondCannotBeReadAgain) {
  for (const long rewritten : {200L, 100L}) {
    SCOPED_TRACE(rewritten);
    const testing::ScratchDirectory dir("sorvane-passes");
    const auto path = dir / "mail.txt";
    testing::WriteFileBytes(path, "first text\n");
    SetModifiedWithinASecond(path, 100);
    FileInput file(path.string());
    ASSERT_TRUE(file.Opened() && file.Regular());
    RewrittenBetweenPasses input(file, [&path, rewritten] {
      testing::WriteFileBytes(path, "other text\n");
      SetModifiedWithinASecond(path, rewritten);
    });
    const Outcome outcome = Convert(input);
    EXPECT_EQ(outcome.Out, rewritten == 100 ? "other text\n" : "");
    EXPECT_THAT(outcome.Err, ::testing::EndsWith("cannot read mail.txt\n"));
    EXPECT_EQ(outcome.Status, 1);
  }
}

// A file read from an offset: each pass reads from there, in pieces of any size, and a rewrite
// of the same bytes in the same place is no change.
TEST(BatchPasses, AFileIsReadAgainFromTheOffsetItWasGivenAt) {
  const testing::ScratchDirectory dir("sorvane-passes");
  const auto path = dir / "mail.txt";
  testing::WriteFileBytes(path, "skipped\nfirst line\nsecond line\n");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 8, SEEK_SET), 8);
  FileInput file(fd);
  const auto readAll = [&file](std::size_t piece) {
    std::string bytes;
    char buffer[64];
    while (const auto count = file.Read(std::span<char>(buffer, piece))) {
      if (*count == 0) break;
      bytes.append(buffer, *count);
    }
    return bytes;
  };
  EXPECT_EQ(readAll(64), "first line\nsecond line\n");
  for (const std::size_t piece : {1U, 7U, 9U}) {
    ASSERT_TRUE(file.Restart()) << piece;
    EXPECT_EQ(readAll(piece), "first line\nsecond line\n") << piece;
    EXPECT_TRUE(file.Unchanged()) << piece;
  }
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 31);
  ::close(fd);
}

// Runs the batch on standard input `input` with TMPDIR set to `tmpdir`.
Outcome ConvertStandardInput(const std::string& input, const std::string& tmpdir) {
  return testing::RunBatchWithTemporaryDirectory({"--convert"}, input, tmpdir);
}

TEST(BatchPasses, LargeStandardInputIsSpooledAndConverted) {
  const testing::ScratchDirectory dir("sorvane-spool");
  const Outcome spooled = ConvertStandardInput(Mail, dir.Path().string());
  EXPECT_EQ(spooled.Err, "");
  EXPECT_EQ(spooled.Status, 0);
  EXPECT_EQ(spooled.Out,
            testing::Repeat(std::string("A line of a paragraph and its end.\n\n"), 40000));
  // The spool file must be gone once the run is over.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(BatchPasses, NoTemporaryDirectoryIsReported) {
  const Outcome outcome = ConvertStandardInput(Mail, "/nonexistent/sorvane");
  EXPECT_EQ(outcome.Out, "");
  EXPECT_EQ(outcome.Err,
            "sorvane: cannot spool standard input in /nonexistent/sorvane: No such file or "
            "directory\n");
  EXPECT_EQ(outcome.Status, 1);
}

TEST(BatchPasses, NoSpaceForTheSpoolIsReportedAndNothingIsLeft) {
  const testing::ScratchDirectory dir("sorvane-spool");
  rlimit saved = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit is kept, so the process may raise the soft one
  // again afterwards without privileges.
  rlimit small = saved;
  small.rlim_cur = Mail.size() / 2;  // above the part kept in memory
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with EFBIG instead, the "File too large" of the expected message.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const Outcome outcome = ConvertStandardInput(Mail, dir.Path().string());
  // The limit holds for the whole process, so it is lifted before the checks, whose reports may
  // themselves go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(outcome.Out, "");
  EXPECT_EQ(outcome.Err, "sorvane: cannot spool standard input in " + dir.Path().string() +
                             ": File too large\n");
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace sorvane
