// The program's own file dialog, for opening and for saving.
#pragma once

#include <QWidget>

#include "filehost.h"

namespace sorvane {

class GetFile : public QWidget {
  Q_OBJECT

 public:
  // Created at first use, destroyed when closed (the window deletes itself).
  explicit GetFile(FileDialogHost& host);

  void PrepareOpen();  // the menu item OpenFile
  void PrepareSave();  // the menu item SaveAs

 private:
  FileDialogHost& host_;
};

}  // namespace sorvane
