// The chain of passes a conversion runs.
#include "pipeline/chain.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "hexcodes/hexcodes.h"
#include "html/html.h"
#include "html/layout/browserlayout.h"
#include "mail/mail.h"
#include "pdf/pdfcopy.h"
#include "reflow/reflow.h"
#include "wrap/wrap.h"

namespace sorvane {

PassChain::PassChain(const std::vector<Stage>& stages, TextSink& out) : first_(&out) {
  // Each pass is built for the one after it, so the last comes first.
  passes_.reserve(stages.size());
  for (std::size_t stage = stages.size(); stage-- > 0;) {
    passes_.push_back(stages[stage](*first_));
    first_ = passes_.back().get();
  }
}

namespace {

// The conversion of a text that is no message: the chain without the option of whole mails.
class PlainConversion final : public TextSink {
 public:
  PlainConversion(const Store& store, const ChainPlan& plan, TextSink& out)
      : store_(WithoutMails(store)), chain_(ConversionChain(store_, plan, out)) {}
  void Put(std::u32string_view piece) override { chain_.Put(piece); }
  void Finish() override { chain_.Finish(); }
  void FinishWith(std::u32string_view piece) override { chain_.FinishWith(piece); }

 private:
  static Store WithoutMails(const Store& store) {
    Store plain = store;
    plain.MailOption.clear();
    return plain;
  }
  const Store store_;
  PassChain chain_;
};

}  // namespace

PassChain ConversionChain(const Store& store, const ChainPlan& plan, TextSink& out) {
  const bool html = plan.mode == ConversionMode::Html;
  std::vector<PassChain::Stage> stages;
  if (plan.lineBreaks) {
    stages.emplace_back([form = *plan.lineBreaks](TextSink& next) {
      return std::make_unique<LineBreakPass>(form, next);
    });
  }
  // Whole mails are read before the hex codes: a message's parts are read by their transfer
  // encoding, and a text that is no message is converted as it is without the option.
  const bool mails = store.ReadsWholeMails() && !html && plan.end == ChainEnd::Converted;
  if (mails) {
    stages.emplace_back([&store, plan](TextSink& next) {
      return std::make_unique<MailPass>(
          store,
          [&store, plan](TextSink& plainNext) -> std::unique_ptr<TextSink> {
            ChainPlan plain = plan;
            plain.lineBreaks = std::nullopt;  // (converted before the mail pass)
            plain.pdfDecisions = nullptr;     // (made on the text before the mail pass)
            return std::make_unique<PlainConversion>(store, plain, plainNext);
          },
          next);
    });
    return PassChain(stages, out);
  }
  if (store.DecodesHexCodes()) {
    stages.emplace_back([&store, html](TextSink& next) {
      // (only the TXT variant reads the prestring: quoted lines keep a soft line break)
      return html ? std::make_unique<HexCodePass>(HexCodeVariant::Html, Text(), next)
                  : std::make_unique<HexCodePass>(HexCodeVariant::Txt, store.Prestring, next);
    });
  }
  // With the clean-up of a PDF copy, ligatures and page furniture go before the lines are
  // measured.
  if (!html && store.CleansPdfCopy()) {
    stages.emplace_back([out = plan.pdfDecisionsOut, in = plan.pdfDecisions](TextSink& next) {
      auto pass = std::make_unique<PdfCopyPass>(next);
      if (out != nullptr) pass->RecordInto(*out);
      if (in != nullptr && in->Usable()) pass->Replay(*in);
      return pass;
    });
  }
  if (plan.end == ChainEnd::BeforeReflow) return PassChain(stages, out);
  // The wrapping pass, once built (the passes are built from the last on), hears from the
  // browser layout which of its lines stand as they are.
  auto keptLines = std::make_shared<KeptLines*>(nullptr);
  if (html) {
    stages.emplace_back(
        [&store, names = plan.names, keptLines](TextSink& next) -> std::unique_ptr<TextSink> {
          if (store.UsesBrowserLayout()) {
            return std::make_unique<BrowserLayoutPass>(store.ShowsTags(), *names, next, *keptLines);
          }
          return std::make_unique<HtmlPass>(store.ShowsTags(), *names, next);
        });
  } else {
    stages.emplace_back([&store, longest = plan.longestLine, words = plan.words](TextSink& next) {
      return std::make_unique<ReflowPass>(store, longest, next, ReflowLimits{}, words);
    });
  }
  if (store.WrapsLines()) {
    WrapSettings settings;
    settings.width = static_cast<std::size_t>(store.WrapWidth);
    // the browser layout marks quotes with "> "
    settings.prestring = html ? Text(U">") : store.Prestring;
    settings.keepsSignature = !html;
    settings.keepsTabLines = html && !store.UsesBrowserLayout();
    settings.nestedBullets = html && store.UsesBrowserLayout();
    stages.emplace_back([settings = std::move(settings), keptLines](TextSink& next) {
      auto pass = std::make_unique<WrapPass>(settings, next);
      *keptLines = pass.get();
      return pass;
    });
  }
  return PassChain(stages, out);
}

}  // namespace sorvane
