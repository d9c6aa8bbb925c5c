// Whole mails in the batch: any bytes read as a message with the parts kept in the batch's spool
// (in a temporary file beyond a few kilobytes in a build for fuzzing) never fail, and give what
// they give with the parts held in memory, whatever the pieces.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "batch/spool.h"
#include "fuzzinput.h"
#include "mail/mail.h"
#include "pipeline/pieces.h"

namespace {

// The reader's result on `bytes` fed in pieces of `length` bytes, its parts kept in `held` and
// what an alternative's parts gave in holders `makeHolder` makes (in memory when none is given).
sorvane::Text ReadMessage(const sorvane::Store& store, std::string_view bytes, size_t length,
                          sorvane::PartHolder* held, sorvane::PartHolderMaker makeHolder = {}) {
  sorvane::TextCollector out;
  sorvane::MailReader reader(store, sorvane::MailSource::Bytes, out, held, std::move(makeHolder));
  for (size_t at = 0; at < bytes.size(); at += length) reader.Put(bytes.substr(at, length));
  reader.Finish();
  return out.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  store.DocMode.clear();
  store.MailOption = "M";
  store.DataDirectories = {SORVANE_DATA_DIR};
  const size_t pieceLength = 1 + input.Byte() % 64;
  const std::string bytes(input.Rest());

  sorvane::SpooledPartHolder held("fuzz");
  std::string choiceProblem;
  const sorvane::Text spooled = ReadMessage(store, bytes, pieceLength, &held,
                                            sorvane::SpooledPartHolders("fuzz", choiceProblem));
  if (!held.Problem().empty() || !choiceProblem.empty()) std::abort();
  if (spooled != ReadMessage(store, bytes, bytes.size() + 1, nullptr)) std::abort();
  return 0;
}
