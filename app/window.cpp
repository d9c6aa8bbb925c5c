// Start-up of the windowed program.
#include "window.h"

#include <QApplication>
#include <QFileInfo>
#include <string>
#include <vector>

#include "clipboardserver.h"
#include "datadirs.h"
#include "fonts.h"
#include "platform.h"
#include "qttext.h"
#include "showfile.h"
#include "store.h"

namespace sorvane {

CommandLineText ProgramCommandLine(Platform& platform) {
  std::vector<std::string> arguments;
  for (const QString& argument : platform.Arguments()) arguments.push_back(argument.toStdString());
  return CommandLineFromArguments(arguments, [](const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
  });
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
  Platform platform;
  ShowFile window(store, platform);
  if (!StartWindow(window, platform, KeepOnClipboardAfterExit)) return 0;
  window.show();
  // Without a window manager nothing activates the window, and its shortcuts would not fire.
  window.activateWindow();
  return QApplication::exec();
}

}  // namespace sorvane
