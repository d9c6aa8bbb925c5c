// The clipboard server.
#include "clipboardserver.h"

#include <QApplication>
#include <QClipboard>

namespace sorvane {

bool KeepOnClipboardAfterExit(const QString& text) {
  QApplication::clipboard()->setText(text);
  return true;
}

int RunClipboardServer(int argc, char** argv) {
  (void)argc;
  (void)argv;
  return 0;
}

}  // namespace sorvane
