// The file dialog GetFile.
#include "getfile.h"

namespace sorvane {

GetFile::GetFile(FileDialogHost& host) : QWidget(nullptr, Qt::Dialog), host_(host) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("GetFile"));
  setWindowTitle(QStringLiteral("Sorvane 1.0"));
}

void GetFile::PrepareOpen() { show(); }

void GetFile::PrepareSave() { show(); }

}  // namespace sorvane
