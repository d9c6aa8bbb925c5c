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

  // The controls, with their captions.
  QComboBox* Drive1 = nullptr;      // the drives: the mounted volumes
  QListWidget* Dir1 = nullptr;      // the directories
  QListWidget* File1 = nullptr;     // the files that match the pattern
  QLineEdit* Text1 = nullptr;       // the pattern box
  QPushButton* Command2 = nullptr;  // "Cancel"
  QLabel* Label1 = nullptr;         // "File:", the caption of Text2
  QLabel* Label2 = nullptr;         // "Pattern:", the caption of Text1
  QLineEdit* Text2 = nullptr;       // the file name box
  QPushButton* Command3 = nullptr;  // "Open" or "Save"
  QLabel* Label4 = nullptr;         // "Open file" or "Save file"
  QLabel* Label7 = nullptr;         // "Double-click a name to confirm."
};

}  // namespace sorvane
