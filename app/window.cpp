// Start-up of the windowed program.
#include "window.h"

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "clipboardserver.h"
#include "datadirs.h"
#include "filesystem.h"
#include "fonts.h"
#include "platform.h"
#include "qttext.h"
#include "showfile.h"
#include "store.h"

namespace sorvane {

CommandLineText ProgramCommandLine(Platform& platform) {
  return CommandLineFromArguments(platform.Arguments(), PathExists);
}

bool StartWindow(ShowFile& window, Platform& platform,
                 const std::function<bool(const QString&)>& keepOnClipboard) {
  window.StartUp(ProgramCommandLine(platform));
  if (!window.SharedStore().QuietMode) return true;
  // A refused text stays on the clipboard as it was; an empty result leaves nothing to keep.
  if (window.ConvertClipboardQuietly() && !window.SharedStore().ConvertedText.empty()) {
    keepOnClipboard(ToQString(window.SharedStore().ConvertedText));
  }
  return false;
}

int RunWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallFontSubstitutes();
  Store store;
  store.DataDirectories = DataDirectories();
  // QApplication has taken its own options out of argv; the rest are the program's, as bytes.
  Platform platform(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  ShowFile window(store, platform);
  if (!StartWindow(window, platform, KeepOnClipboardAfterExit)) return 0;
  window.show();
  // Without a window manager nothing activates the window, and its shortcuts would not fire.
  window.activateWindow();
  return QApplication::exec();
}

}  // namespace sorvane
