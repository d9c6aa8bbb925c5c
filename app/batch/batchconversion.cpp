// One conversion of an input in its passes, whole mails read as they come.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "batch/batchinput.h"
#include "batch/batchoutput.h"
#include "batch/batchusage.h"
#include "batch/messages.h"
#include "batch/spool.h"
#include "bytes/charsets.h"
#include "bytes/decoding.h"
#include "html/charnames.h"
#include "mail/mail.h"
#include "pipeline/chain.h"
#include "pipeline/conversion.h"
#include "program/store.h"

namespace sorvane {
namespace {

// Bytes read at a time.
constexpr std::size_t ReadLength = std::size_t{1} << 16;

// One conversion of an input, read in passes: the first decides what the later ones need to
// know of the whole text, the last converts it and writes the result.
class Conversion {
 public:
  Conversion(BatchInput& input, const std::string& shownName, bool fromFile, const Store& store,
             const ByteDecoding& decoding, std::ostream& out, std::ostream& err)
      : input_(input),
        shownName_(shownName),
        fromFile_(fromFile),
        store_(store),
        decoding_(decoding),
        out_(out),
        err_(err),
        buffer_(ReadLength) {}

  int Run() {
    const bool html = store_.DocMode == "H";
    if (store_.ReadsWholeMails() && !html) return RunOnMails();
    // Line lengths are measured in the first pass unless hex codes or the clean-up of a PDF copy
    // change them.
    const bool afterStages = store_.DecodesHexCodes() || store_.CleansPdfCopy();
    const bool measureLines = !html && !afterStages;
    InputSurvey survey(measureLines);
    if (!SurveyPass(survey, measureLines)) return FirstPassFailure();
    std::size_t longestLine = survey.LongestLine();
    std::optional<ConvertedLineMeasure> measure;
    if (!html && afterStages) {
      measure.emplace(store_, survey);
      if (!input_.Restart() || !LaterPass(*measure)) return ReadFailure();
      longestLine = measure->LongestLine();
    }
    if (!input_.Restart()) return ReadFailure();

    CharacterNameTable table;
    if (html) LoadCharacterNames(table, store_.DataDirectories);
    BatchWriter writer(out_);
    ChainPlan plan = FilePlan(store_, survey);
    plan.longestLine = longestLine;
    plan.words = measure ? measure->Words() : nullptr;
    plan.pdfDecisions = measure ? measure->PdfDecisions() : nullptr;
    plan.names = &table;
    PassChain conversion = ConversionChain(store_, plan, writer);
    if (!LaterPass(conversion, &writer)) {
      out_.flush();
      return writer.Good() ? ReadFailure() : WriteFailure();
    }
    if (!writer.Good()) return WriteFailure();
    if (!input_.Unchanged()) return ReadFailure();
    return 0;
  }

 private:
  // With whole mails read: a message is read from its bytes as they come, in the pass that
  // finds it is one; any other text is converted as it is without the option.
  int RunOnMails() {
    MessageCheck check;
    std::string head;  // what was read until the check decided
    std::size_t bytes = 0;
    const auto checkBytes = [&check, &head](std::string_view piece) {
      head += piece;
      check.Put(piece);
    };
    if (!ReadThrough(checkBytes, bytes, nullptr, &check)) return FirstPassFailure();
    if (check.Finish() != MessageCheck::Verdict::Message) {
      if (!input_.Restart()) return ReadFailure();
      Store plain = store_;
      plain.MailOption.clear();
      return Conversion(input_, shownName_, fromFile_, plain, decoding_, out_, err_).Run();
    }
    input_.EndKeeping();
    BatchWriter writer(out_);
    SpooledPartHolder held(shownName_);
    std::string choiceProblem;  // of what an alternative's parts gave
    MailReader reader(store_, MailSource::Bytes, writer, &held,
                      SpooledPartHolders(shownName_, choiceProblem));
    const auto problem = [&held, &choiceProblem]() -> const std::string& {
      return held.Problem().empty() ? choiceProblem : held.Problem();
    };
    reader.Put(head);
    head = std::string();
    while (problem().empty()) {
      const std::optional<std::size_t> count = ReadPiece();
      if (!count) {
        out_.flush();
        return writer.Good() ? ReadFailure() : WriteFailure();
      }
      if (*count == 0) break;
      reader.Put(std::string_view(buffer_.data(), *count));
      if (!writer.Good()) return WriteFailure();
    }
    if (problem().empty()) reader.Finish();
    // (a part that could not be kept is not converted, and what came before it is no result)
    if (!problem().empty()) return SpoolFailure(problem());
    if (!writer.Good()) return WriteFailure();
    return 0;
  }

  // The first pass: reads the head, chooses the decoding, and hands the text to `survey`.
  // UTF-8 is surveyed as its bytes when no lines are measured: its CRs and LFs are its bytes
  // 13 and 10, whatever else it holds.
  bool SurveyPass(InputSurvey& survey, bool measureLines) {
    std::string head;
    bool ended = false;
    while (head.size() < DecidingLength && !ended) {
      const std::optional<std::size_t> count = ReadPiece();
      if (!count) return false;
      head.append(buffer_.data(), *count);
      ended = *count == 0;
    }
    choice_ = ChooseDecoding(std::string_view(head).substr(0, DecidingLength), decoding_);
    if (!choice_.UnknownCharset.empty()) {
      err_ << ProgramMessage(Speaker::Batch, "unknown charset " +
                                                 PrintableLabel(choice_.UnknownCharset) +
                                                 " declared; read as UTF-8")
           << "\n";
    }
    firstPassBytes_ = head.size();
    if (!measureLines && EncodingOfLabel(choice_.Label) == "utf-8") {
      survey.PutBytes(head);
      const auto surveyBytes = [&survey](std::string_view bytes) { survey.PutBytes(bytes); };
      if (!ReadThrough(surveyBytes, firstPassBytes_, nullptr)) return false;
      survey.Finish();
      return true;
    }
    ByteDecoderPass decoder(choice_, survey);
    decoder.Put(head);
    if (!ReadThrough([&decoder](std::string_view bytes) { decoder.Put(bytes); }, firstPassBytes_,
                     nullptr)) {
      return false;
    }
    decoder.Finish();
    return true;
  }

  // A pass after the first; false when reading failed, the input read differently, or (with a
  // writer) the output failed.
  bool LaterPass(TextSink& sink, const BatchWriter* writer = nullptr) {
    ByteDecoderPass decoder(choice_, sink);
    std::size_t bytes = 0;
    if (!ReadThrough([&decoder](std::string_view piece) { decoder.Put(piece); }, bytes, writer) ||
        bytes != firstPassBytes_) {
      return false;
    }
    decoder.Finish();
    return true;
  }

  // Reads the next piece of the input into the buffer and gives its length (0 at the end); none
  // when reading failed, the system's reason kept for the message.
  std::optional<std::size_t> ReadPiece() {
    errno = 0;
    const std::optional<std::size_t> count = input_.Read(buffer_);
    if (!count) readError_ = errno != 0 ? errno : EIO;  // (a reader that gives no reason)
    return count;
  }

  // Reads the rest of the input, handing each piece to `take` and counting its bytes in `bytes`
  // (reading on at the end gives nothing more); false when reading or, with a writer, the output
  // failed.
  template <typename Take>
  bool ReadThrough(const Take& take, std::size_t& bytes, const BatchWriter* writer,
                   const MessageCheck* untilDecided = nullptr) {
    while (untilDecided == nullptr || untilDecided->Decided() == MessageCheck::Verdict::Undecided) {
      const std::optional<std::size_t> count = ReadPiece();
      if (!count) return false;
      if (*count == 0) return true;
      bytes += *count;
      take(std::string_view(buffer_.data(), *count));
      if (writer != nullptr && !writer->Good()) return false;
    }
    return true;
  }

  // A stream that could not be kept for the later passes says so, as does a named file whose
  // reading failed, with the system's reason.
  int FirstPassFailure() {
    const std::string problem = input_.ReadProblem();
    if (problem.empty() && fromFile_) {
      err_ << ProgramMessage(Speaker::Batch,
                             "cannot read " + shownName_ + ": " + std::strerror(readError_))
           << "\n";
      return StreamFailureStatus;
    }
    err_ << ProgramMessage(Speaker::Batch,
                           problem.empty() ? "cannot read standard input." : problem)
         << "\n";
    return StreamFailureStatus;
  }

  // The input could not be read again as the first pass read it.
  int ReadFailure() {
    err_ << ProgramMessage(Speaker::Batch, "cannot read " + shownName_) << "\n";
    return StreamFailureStatus;
  }

  int SpoolFailure(const std::string& problem) {
    err_ << ProgramMessage(Speaker::Batch, problem) << "\n";
    return StreamFailureStatus;
  }

  int WriteFailure() {
    err_ << ProgramMessage(Speaker::Batch, "cannot write standard output.") << "\n";
    return StreamFailureStatus;
  }

  BatchInput& input_;
  const std::string& shownName_;
  const bool fromFile_;
  const Store& store_;
  const ByteDecoding& decoding_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<char> buffer_;
  DecodingChoice choice_;
  std::size_t firstPassBytes_ = 0;
  int readError_ = EIO;  // why the last read failed
};

}  // namespace

int RunConversion(BatchInput& input, const std::string& shownName, bool fromFile,
                  const Store& store, const ByteDecoding& decoding, std::ostream& out,
                  std::ostream& err) {
  return Conversion(input, shownName, fromFile, store, decoding, out, err).Run();
}

}  // namespace sorvane
