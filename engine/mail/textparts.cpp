// The text of a part, converted as its type asks.
#include "mail/textparts.h"

#include <cstddef>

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

// `bytes` decoded in `charset` a piece at a time into `sink`, which is finished.
void DecodeInPieces(std::string_view bytes, Charset& charset, TextSink& sink) {
  constexpr std::size_t Piece = std::size_t{1} << 16;
  const bool utf8 = charset.Encoding() == "utf-8" || !charset.Known();
  Text decoded;
  while (true) {
    const bool more = bytes.size() > Piece;
    const std::string_view piece = more ? bytes.substr(0, Piece) : bytes;
    decoded.clear();
    const std::size_t read =
        utf8 ? DecodeUtf8Piece(piece, more, decoded) : charset.DecodePiece(piece, more, decoded);
    sink.Put(decoded);
    bytes.remove_prefix(read);
    if (!more) break;
  }
  sink.Finish();
}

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

void ReflowPartBytes(std::string_view bytes, Charset& charset, const Store& store, TextSink& out) {
  const Store partStore = PartStore(store);
  ChainPlan plan;
  {
    LongestLineMeasure measure;
    CrLfBreaks breaks(measure);
    DecodeInPieces(bytes, charset, breaks);
    plan.longestLine = measure.Longest();
  }
  Unfinished result(out);
  PassChain chain = ConversionChain(partStore, plan, result);
  CrLfBreaks breaks(chain);
  DecodeInPieces(bytes, charset, breaks);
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
  Text out;
  Text paragraph;
  std::size_t paragraphDepth = 0;
  bool open = false;
  const auto close = [&] {
    if (!open) return;
    out += QuotePrefix(paragraphDepth, store);
    out += paragraph;
    out += CrLf();
    paragraph.clear();
    open = false;
  };
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find(Lf, begin);
    const std::size_t next = end == Text::npos ? text.size() : end + 1;
    if (end == Text::npos) end = text.size();
    if (end > begin && text[end - 1] == Cr) --end;
    std::u32string_view line(text.data() + begin, end - begin);
    begin = next;
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == QuoteMark) ++depth;
    line.remove_prefix(depth);
    if (!line.empty() && line.front() == Blank) line.remove_prefix(1);
    const bool signature = line == U"-- ";
    const bool flowed = !signature && !line.empty() && line.back() == Blank;
    if (open && depth != paragraphDepth) close();
    if (signature) close();
    if (flowed && delSp) line.remove_suffix(1);
    paragraph += line;
    paragraphDepth = depth;
    open = true;
    if (!flowed) close();
  }
  close();
  return out;
}

Text LaidOutPart(const Text& text, const CharacterNameTable& names) {
  TextCollector result;
  BrowserLayoutPass layout(false, names, result);
  FeedWhole(text, layout);
  return std::move(result.text);
}

}  // namespace sorvane::mail
