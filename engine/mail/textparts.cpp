// The text of a part, converted as its type asks.
#include "mail/textparts.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "html/layout/browserlayout.h"
#include "pipeline/chain.h"
#include "pipeline/pieces.h"
#include "reflow/reflow.h"

namespace sorvane::mail {
namespace {

constexpr char32_t QuoteMark = U'>';

// The prestrings that stand for a quote depth of `depth`.
Text QuotePrefix(std::size_t depth, const Store& store) {
  if (depth == 0) return {};
  const Text prestring = store.Prestring.empty() ? Text(U">") : store.Prestring;
  std::size_t shown = depth;
  if (store.PrestringMode == "L") shown = 1;
  if (store.PrestringMode == "R") shown = 0;
  Text prefix;
  for (std::size_t i = 0; i < shown; ++i) prefix += prestring;
  if (!prefix.empty() && prefix.back() != Blank) prefix.push_back(Blank);
  return prefix;
}

// Hands on its text with every bare LF as CR LF, whatever the pieces.
class CrLfBreaks final : public TextSink {
 public:
  explicit CrLfBreaks(TextSink& next) : next_(next) {}
  void Put(std::u32string_view piece) override {
    converted_.clear();
    for (const char32_t ch : piece) {
      if (ch == Lf && !afterCr_) converted_.push_back(Cr);
      converted_.push_back(ch);
      afterCr_ = ch == Cr;
    }
    next_.Put(converted_);
  }
  void Finish() override { next_.Finish(); }

 private:
  TextSink& next_;
  Text converted_;
  bool afterCr_ = false;
};

// Hands on what it is given, and does not finish the sink after it.
class Unfinished final : public TextSink {
 public:
  explicit Unfinished(TextSink& next) : next_(next) {}
  void Put(std::u32string_view piece) override { next_.Put(piece); }
  void Finish() override {}

 private:
  TextSink& next_;
};

// A format=flowed text unflowed line by line as it comes: only the line not yet ended is held.
class Unflower final : public TextSink {
 public:
  Unflower(bool delSp, const Store& store, TextSink& next)
      : delSp_(delSp), store_(store), next_(next) {}
  void Put(std::u32string_view piece) override {
    while (!piece.empty()) {
      const std::size_t lf = piece.find(Lf);
      if (lf == std::u32string_view::npos) {
        line_ += piece;
        return;
      }
      line_ += piece.substr(0, lf);
      piece.remove_prefix(lf + 1);
      Line();
    }
  }
  void Finish() override {
    if (!line_.empty()) Line();
    Close();
    next_.Finish();
  }

 private:
  // The line held, without its break: the quote depth taken off, then space-stuffing; a line
  // that ends in a blank is flowed into the next, except the signature line "-- ".
  void Line() {
    std::u32string_view line = line_;
    if (!line.empty() && line.back() == Cr) line.remove_suffix(1);
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == QuoteMark) ++depth;
    line.remove_prefix(depth);
    if (!line.empty() && line.front() == Blank) line.remove_prefix(1);
    const bool signature = line == U"-- ";
    const bool flowed = !signature && !line.empty() && line.back() == Blank;
    if (open_ && depth != depth_) Close();
    if (signature) Close();
    if (flowed && delSp_) line.remove_suffix(1);
    if (!open_) {
      next_.Put(QuotePrefix(depth, store_));
      depth_ = depth;
      open_ = true;
    }
    next_.Put(line);
    if (!flowed) Close();
    line_.clear();
  }
  void Close() {
    if (!open_) return;
    next_.Put(CrLf());
    open_ = false;
  }

  const bool delSp_;
  const Store& store_;
  TextSink& next_;
  Text line_;
  std::size_t depth_ = 0;  // the quote depth of the paragraph open
  bool open_ = false;
};

// The options a part's text is converted with: those of `store`, without hex codes (the part's
// transfer encoding reads them), whole mails or a document mode.
Store PartStore(const Store& store) {
  Store partStore = store;
  partStore.HexOption.clear();
  partStore.MailOption.clear();
  partStore.DocMode.clear();
  return partStore;
}

}  // namespace

// The bytes `held` decoded in `charset` a piece at a time, with CR LF breaks, into `sink`, which
// is finished.
void PartReading::Decode(PartHolder& held, Charset& charset, TextSink& sink) {
  constexpr std::size_t Piece = std::size_t{1} << 16;
  const bool utf8 = charset.Encoding() == "utf-8" || !charset.Known();
  CrLfBreaks breaks(sink);
  if (room_.size() < Piece) room_.resize(Piece);
  std::size_t kept = 0;  // bytes of a character that the last piece ended inside
  Text decoded;
  held.Rewind();
  while (true) {
    if (kept == room_.size()) room_.resize(2 * room_.size());
    const std::size_t count = held.Read(std::span<char>(room_).subspan(kept));
    const bool more = count != 0;
    const std::string_view piece(room_.data(), kept + count);
    decoded.clear();
    const std::size_t read =
        utf8 ? DecodeUtf8Piece(piece, more, decoded) : charset.DecodePiece(piece, more, decoded);
    breaks.Put(decoded);
    if (!more) break;
    kept = piece.size() - read;
    std::memmove(room_.data(), room_.data() + read, kept);
  }
  breaks.Finish();
}

void PartReading::Reflow(PartHolder& bytes, Charset& charset, const Store& store, TextSink& out) {
  const Store partStore = PartStore(store);
  ChainPlan plan;
  {
    LongestLineMeasure measure;
    Decode(bytes, charset, measure);
    plan.longestLine = measure.Longest();
  }
  Unfinished result(out);
  PassChain chain = ConversionChain(partStore, plan, result);
  Decode(bytes, charset, chain);
}

void PartReading::Unflow(PartHolder& bytes, Charset& charset, bool delSp, const Store& store,
                         TextSink& out) {
  Unfinished result(out);
  Unflower unflow(delSp, store, result);
  Decode(bytes, charset, unflow);
}

void PartReading::LayOut(PartHolder& bytes, Charset& charset, const CharacterNameTable& names,
                         TextSink& out) {
  Unfinished result(out);
  BrowserLayoutPass layout(false, names, result);
  Decode(bytes, charset, layout);
}

void PartReading::Pass(PartHolder& bytes, Charset& charset, TextSink& out) {
  Unfinished result(out);
  Decode(bytes, charset, result);
}

Text WithCrLfBreaks(const Text& text) {
  Text out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    if (ch == Lf && (i == 0 || text[i - 1] != Cr)) out.push_back(Cr);
    out.push_back(ch);
  }
  return out;
}

Text ReflowedPart(const Text& text, const Store& store) {
  const Store partStore = PartStore(store);
  LongestLineMeasure measure;
  FeedWhole(text, measure);
  ChainPlan plan;
  plan.longestLine = measure.Longest();
  TextCollector result;
  PassChain chain = ConversionChain(partStore, plan, result);
  FeedWhole(text, chain);
  return std::move(result.text);
}

Text UnflowedPart(const Text& text, bool delSp, const Store& store) {
  TextCollector result;
  Unflower unflow(delSp, store, result);
  FeedWhole(text, unflow);
  return std::move(result.text);
}

Text LaidOutPart(const Text& text, const CharacterNameTable& names) {
  TextCollector result;
  BrowserLayoutPass layout(false, names, result);
  FeedWhole(text, layout);
  return std::move(result.text);
}

}  // namespace sorvane::mail
