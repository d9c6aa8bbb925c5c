// Start-up of the windowed program.
#include "window.h"

#include <QApplication>

#include "datadirs.h"
#include "platform.h"
#include "showfile.h"
#include "store.h"

namespace sorvane {

int RunWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  Store store;
  store.DataDirectories = DataDirectories();
  Platform platform;
  ShowFile window(store, platform);
  window.show();
  return QApplication::exec();
}

}  // namespace sorvane
