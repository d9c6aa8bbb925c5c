// The thin layer that stands where the old desktop platform stood: message boxes, the beep,
// keystroke injection, the clipboard, the command line and starting another program. Tests use
// RecordingPlatform instead, so that no message box blocks them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

namespace sorvane {

inline constexpr const char* ProductName = "Sorvane";

class Platform {
 public:
  virtual ~Platform() = default;

  // Modal message box: title "Sorvane", OK only, no icon.
  virtual void ShowMessage(const QString& text);
  // Modal question with Yes and No; true for Yes.
  virtual bool AskYesNo(const QString& text);
  virtual void Beep();

  // A synthetic key press and release sent to the widget that has the focus; processed when
  // the call returns.
  virtual void SendKeystroke(Qt::Key key, Qt::KeyboardModifiers modifiers);

  // The clipboard's text (LF line breaks); "" when it holds none.
  virtual QString ClipboardText();
  // The HTML the clipboard offers ("text/html", which browsers put there beside the text of what
  // the user copied), as the bytes it was offered in; none when it offers no HTML.
  virtual std::optional<QByteArray> ClipboardHtml();
  virtual void ClearClipboard();
  virtual void SetClipboardText(const QString& text);

  // The program's arguments, without its own name.
  virtual QStringList Arguments();

  // Starts a program without waiting for it; false when it could not be started.
  virtual bool StartDetached(const QString& program, const QStringList& arguments);
};

}  // namespace sorvane
