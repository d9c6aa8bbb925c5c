// The platform layer of the running program. Under X11 the clipboard that another program holds
// is read on a connection of our own with a time limit, so that a program that never answers
// holds the window up for a moment only.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform.h"
#include "window/x11.h"

namespace sorvane {

// The longest a read of the clipboard waits for the program that holds it.
inline constexpr std::chrono::milliseconds ClipboardAnswerTime(2000);

class DesktopPlatform : public Platform {
 public:
  using Platform::Platform;

  TextRead ClipboardText() override;
  HtmlRead ClipboardHtml() override;
  bool ClipboardOwnedElsewhere() override;

 private:
  // Whether the clipboard is asked of its owner on our own connection: under X11, when the
  // clipboard is not this program's own.
  static bool AsksTheOwner();

  ClipboardReader reader_;
};

// The text of "text/html" bytes as browsers offer them, as UTF-8: UTF-16 (with a byte-order
// mark, or recognised by a zero byte among the first two) is converted, anything else is given
// back as it is.
std::string HtmlAsUtf8(const std::string& bytes);

}  // namespace sorvane
