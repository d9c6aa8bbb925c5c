// The chain of passes a conversion runs.
#include "pipeline/chain.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "hexcodes/hexcodes.h"
#include "html/html.h"
#include "html/layout/browserlayout.h"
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

PassChain ConversionChain(const Store& store, const ChainPlan& plan, TextSink& out) {
  const bool html = plan.mode == ConversionMode::Html;
  std::vector<PassChain::Stage> stages;
  if (plan.lineBreaks) {
    stages.emplace_back([form = *plan.lineBreaks](TextSink& next) {
      return std::make_unique<LineBreakPass>(form, next);
    });
  }
  if (store.DecodesHexCodes()) {
    stages.emplace_back([&store, html](TextSink& next) {
      // (only the TXT variant reads the prestring: quoted lines keep a soft line break)
      return html ? std::make_unique<HexCodePass>(HexCodeVariant::Html, Text(), next)
                  : std::make_unique<HexCodePass>(HexCodeVariant::Txt, store.Prestring, next);
    });
  }
  // A stage that reads whole mails goes here, before the reflow or the HTML scan.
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
    stages.emplace_back([&store, longest = plan.longestLine](TextSink& next) {
      return std::make_unique<ReflowPass>(store, longest, next);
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
