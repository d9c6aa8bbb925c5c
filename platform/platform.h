// The thin layer that stands where the old desktop platform stood: message boxes, the beep,
// keystroke injection, the clipboard, the command line, standard error and starting another
// program. Tests use
// RecordingPlatform instead, so that no message box blocks them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

inline constexpr const char* ProductName = "Sorvane";

class Platform {
 public:
  Platform() = default;
  // `arguments`: argv after QApplication has taken its own options out, without argv[0].
  explicit Platform(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  virtual ~Platform() = default;

  // Modal message box: title "Sorvane", OK only, no icon.
  virtual void ShowMessage(const QString& text);
  // One line on standard error, for a run without a terminal as well as with one.
  virtual void PrintError(const QString& line);
  // Modal question with Yes and No, No the default; true for Yes.
  virtual bool AskYesNo(const QString& text);
  virtual void Beep();

  // A synthetic key press and release sent to the widget that has the focus; processed when
  // the call returns.
  virtual void SendKeystroke(Qt::Key key, Qt::KeyboardModifiers modifiers);

  // A read of the clipboard: what it holds, unless the program that holds it did not answer in
  // time.
  struct TextRead {
    bool Answered = true;
    QString Text;  // LF line breaks; "" when it holds no text
  };
  struct HtmlRead {
    bool Answered = true;
    // The HTML the clipboard offers ("text/html", which browsers put there beside the text of
    // what the user copied), as the bytes it was offered in; none when it offers no HTML.
    std::optional<QByteArray> Html;
  };
  virtual TextRead ClipboardText();
  virtual HtmlRead ClipboardHtml();
  virtual void ClearClipboard();
  // Whether another program holds the clipboard now; false where that cannot be told.
  virtual bool ClipboardOwnedElsewhere();
  virtual void SetClipboardText(const QString& text);

  // The program's arguments, without its own name and Qt's own options: the bytes main was
  // given (a file name need not be UTF-8).
  virtual std::vector<std::string> Arguments();

  // Starts a program without waiting for it; false when it could not be started.
  virtual bool StartDetached(const QString& program, const QStringList& arguments);

 private:
  std::vector<std::string> arguments_;
};

}  // namespace sorvane
