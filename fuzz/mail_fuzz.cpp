// Whole mails: any bytes read as a message (whether or not they begin as one) never fail, and
// give the same result fed in pieces as whole; the chain's pass of whole mails likewise on the
// window's text.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzzinput.h"
#include "mail/mail.h"
#include "pipeline/chain.h"
#include "pipeline/pieces.h"
#include "reflow/reflow.h"

namespace {

// The reader's result on `bytes` fed in pieces of `length` bytes (0: whole).
sorvane::Text ReadMessage(const sorvane::Store& store, std::string_view bytes, size_t length) {
  sorvane::TextCollector out;
  sorvane::MailReader reader(store, sorvane::MailSource::Bytes, out);
  if (length == 0) {
    reader.Put(bytes);
  } else {
    for (size_t at = 0; at < bytes.size(); at += length) reader.Put(bytes.substr(at, length));
  }
  reader.Finish();
  return out.text;
}

// The chain with whole mails on `text` fed in pieces of `length` characters (0: whole).
sorvane::Text Convert(const sorvane::Store& store, const sorvane::Text& text, size_t length) {
  sorvane::ChainPlan plan;
  {
    sorvane::ChainPlan measurePlan;
    measurePlan.end = sorvane::ChainEnd::BeforeReflow;
    sorvane::LongestLineMeasure measure;
    sorvane::PassChain chain = sorvane::ConversionChain(store, measurePlan, measure);
    sorvane::FeedWhole(text, chain);
    plan.longestLine = measure.Longest();
  }
  sorvane::TextCollector out;
  sorvane::PassChain chain = sorvane::ConversionChain(store, plan, out);
  const std::u32string_view view = text;
  if (length == 0) {
    sorvane::FeedWhole(view, chain);
  } else {
    for (size_t at = 0; at < view.size(); at += length) chain.Put(view.substr(at, length));
    chain.Finish();
  }
  return out.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  store.DocMode.clear();
  store.MailOption = "M";
  const size_t pieceLength = 1 + input.Byte() % 16;
  const std::string bytes(input.Rest());

  if (ReadMessage(store, bytes, pieceLength) != ReadMessage(store, bytes, 0)) std::abort();
  const sorvane::Text text = sorvane::DecodeBytes(bytes);
  if (Convert(store, text, pieceLength) != Convert(store, text, 0)) std::abort();
  return 0;
}
