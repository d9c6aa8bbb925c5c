// The program's own help viewer: the help file shown as a hypertext page with its contents,
// Back, Forward and Contents buttons, and a box that finds text in the page (Ctrl+F, then F3
// and Shift+F3).
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace sorvane {

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(const QString& helpFile);

  // The message shown in place of the page when the help file cannot be read.
  static QString MissingFileMessage(const QString& helpFile);

  // Whether the help file was read and is shown.
  bool Loaded() const { return loaded_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Links in the palette's link colour, made readable on the page's background.
  void ShowReadableLinks();
  // The next (or previous) place of the find box's text, going round the page's end.
  void FindNext(bool backward);
  // The find box's text from the start of what is found now, so that typing on extends it.
  void FindAsTyped();

  QTextBrowser* Browser = nullptr;        // the help file's page
  QToolButton* BackButton = nullptr;      // "&Back" through the pages followed
  QToolButton* ForwardButton = nullptr;   // "&Forward" again
  QToolButton* ContentsButton = nullptr;  // "&Contents": the page the viewer opened on
  QLabel* FindLabel = nullptr;            // "F&ind:", the caption of FindBox
  QLineEdit* FindBox = nullptr;           // the text to find in the page
  bool loaded_ = false;
};

}  // namespace sorvane
