// The program's own messages, each with its side's name before it.
#include "batch/messages.h"

#include "bytes/decoding.h"
#include "text/text.h"

namespace sorvane {

std::string ProgramMessage(Speaker speaker, std::string_view text) {
  std::string message(speaker == Speaker::Batch ? "sorvane: " : "Sorvane: ");
  message += text;
  return message;
}

std::string PrintableLabel(std::string_view label) {
  Text text = DecodeBytes(label);
  for (char32_t& ch : text) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) ch = U'?';
  }
  return EncodeUtf8(text);
}

}  // namespace sorvane
