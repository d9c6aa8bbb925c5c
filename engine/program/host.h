// The window as the two conversions see it: exactly what they read and change outside their
// text. The main window implements it with Qt; engine tests implement it with a recording fake.
#pragma once

#include "text/text.h"

namespace sorvane {

class Host {
 public:
  virtual ~Host() = default;

  virtual void CloseFileDialog() = 0;

  virtual Text StatusLabel() const = 0;  // Label2
  virtual void SetStatusLabel(const Text& caption) = 0;
  virtual void SetMessageLine(const Text& caption) = 0;  // Label1

  virtual bool MarkedTextOnly() const = 0;  // Check1 ticked
  virtual Text PrestringBox() const = 0;    // Text2

  virtual Text TextArea() const = 0;  // the whole text of Text1
  virtual void SetTextArea(const Text& text) = 0;

  virtual Text ClipboardText() = 0;  // "" when the clipboard holds no text
  virtual void ClearClipboard() = 0;
  virtual void SetClipboardText(const Text& text) = 0;

  // Ctrl+C and Ctrl+V sent to the control that has the focus; processed when the call returns.
  virtual void SendCopyKeystroke() = 0;
  virtual void SendPasteKeystroke() = 0;

  virtual void Beep() = 0;
  virtual void ShowMessage(const Text& message) = 0;  // modal, OK only, title "Sorvane"
};

}  // namespace sorvane
