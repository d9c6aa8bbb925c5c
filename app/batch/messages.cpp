// The program's own messages, each with its side's name before it.
#include "batch/messages.h"

namespace sorvane {

std::string ProgramMessage(Speaker speaker, std::string_view text) {
  std::string message(speaker == Speaker::Batch ? "sorvane: " : "Sorvane: ");
  message += text;
  return message;
}

}  // namespace sorvane
