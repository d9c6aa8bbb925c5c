// The About box.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sorvane {

class Platform;
struct Store;

class About1 : public QWidget {
  Q_OBJECT

 public:
  // Non-modal; destroyed when closed (the window deletes itself).
  About1(Platform& platform, const Store& store);

  // The information text shown in Text1: lines joined with CR LF, an empty line between blocks.
  // `dataDirectories` are the directories searched after the current one for the data files.
  static QString InformationText(const std::vector<std::string>& dataDirectories);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* Text1 = nullptr;  // the information text, read-only
  QPushButton* Command2 = nullptr;  // "Close"
  QLabel* Label1 = nullptr;         // the product and version line
  QPushButton* Command1 = nullptr;  // "Help"

  Platform& platform_;
  const Store& store_;
};

}  // namespace sorvane
