// The program's own help viewer: the help file shown as a hypertext page with its contents, and
// Back, Forward and Contents buttons.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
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

 private:
  QTextBrowser* Browser = nullptr;        // the help file's page
  QToolButton* BackButton = nullptr;      // "&Back" through the pages followed
  QToolButton* ForwardButton = nullptr;   // "&Forward" again
  QToolButton* ContentsButton = nullptr;  // "&Contents": the page the viewer opened on
  bool loaded_ = false;
};

}  // namespace sorvane
