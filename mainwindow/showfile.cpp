// The main window ShowFile.
#include "showfile.h"

#include "platform.h"

namespace sorvane {

ShowFile::ShowFile(Store& store, Platform& platform) : store_(store), platform_(platform) {
  setObjectName(QStringLiteral("ShowFile"));
  setWindowTitle(QString::fromLatin1(ProductName));
}

}  // namespace sorvane
