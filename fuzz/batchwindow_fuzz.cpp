// The batch conversion of a file against the window's conversion of the same file opened in it:
// the same bytes under the same settings give the same text. The batch reads the bytes in passes
// and pieces; the window decodes them whole, gives the text CR LF breaks and converts it whole.
#include <cstdlib>
#include <sstream>
#include <string>

#include "batch/batch.h"
#include "batch/batchinput.h"
#include "batch/batchoutput.h"
#include "bytes/decoding.h"
#include "fuzzinput.h"
#include "linebreaks/linebreaks.h"
#include "program/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvane::fuzz::FuzzInput input(data, size);
  sorvane::Store store = sorvane::fuzz::FuzzStore(input);
  const uint8_t mode = input.Byte();
  store.DocMode = (mode & 1) != 0 ? "H" : "";
  store.BrowserLayoutOption = (mode & 2) != 0 ? "L" : "";
  store.DataDirectories = {SORVANE_DATA_DIR};
  const std::string bytes(input.Rest());
  const sorvane::ByteDecoding decoding{{}, store.IsHtmlMode()};

  std::istringstream in(bytes);
  sorvane::StreamInput stream(in);
  std::ostringstream batch;
  std::ostringstream err;
  if (sorvane::RunConversion(stream, "fuzz", true, store, decoding, batch, err) != 0) std::abort();

  sorvane::Text text = sorvane::DecodeFileBytes(bytes, decoding).Content;
  sorvane::NormaliseLineBreaks(text, text.size() * 2 + 2);
  if (store.IsHtmlMode()) {
    sorvane::RunHtmlConversion(text, store);
  } else {
    sorvane::RunPlainPasses(text, store);
  }
  std::ostringstream window;
  if (!sorvane::WriteWithLfBreaks(text, window)) std::abort();
  if (window.str() != batch.str()) std::abort();
  return 0;
}
