// The program's own file dialog, for opening and for saving.
#pragma once

#include <QString>
#include <QWidget>

#include "filehost.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sorvane {

class GetFile : public QWidget {
  Q_OBJECT

 public:
  // Created at first use, destroyed when closed (the window deletes itself).
  explicit GetFile(FileDialogHost& host);

  void PrepareOpen();  // the menu item OpenFile
  void PrepareSave();  // the menu item SaveAs

  // The directory the file list shows, as the user sees it.
  QString Directory() const { return directory_; }

 private:
  void BuildControls();
  void FillDrives();
  void MoveTo(const QString& directory);
  void FillDirectories();
  void FillFiles();
  void SetPattern(const QString& pattern);
  void SetCaptions();
  void ShowPrepared();

  void DriveChosen(int index);
  void DirectoryChosen(QListWidgetItem* item);
  void FileClicked(QListWidgetItem* item);
  void FileDoubleClicked(QListWidgetItem* item);
  void Confirm();

  FileDialogHost& host_;
  QString directory_;
  // The name of the file last clicked, as it is; the name box shows it with U+FFFD for each
  // byte that is not UTF-8.
  QString clickedName_;

  QComboBox* Drive1 = nullptr;
  QListWidget* Dir1 = nullptr;
  QListWidget* File1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* Command3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label7 = nullptr;
};

}  // namespace sorvane
