// File names between Qt and the system: the bytes of a name come back through a QString, a name
// as shown holds no kept byte, and a box that still shows the name gives back the name itself.
#include <QString>
#include <cstdlib>
#include <string_view>

#include "nativenames.h"
#include "program/filenames.h"
#include "qttext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QString name = sorvane::FileNameFromNative(bytes);
  const QByteArray native = sorvane::NativeFileName(name);
  if (std::string_view(native.constData(), static_cast<size_t>(native.size())) != bytes) {
    std::abort();
  }
  const QString shown = sorvane::ShownFileName(name);
  for (const char32_t ch : sorvane::PlainText(shown)) {
    if (sorvane::IsKeptByte(ch)) std::abort();
  }
  if (sorvane::WithKeptBytes(shown, name) != name) std::abort();
  return 0;
}
