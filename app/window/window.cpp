// Start-up of the windowed program.
#include "window/window.h"

#include <QApplication>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "batch/datadirs.h"
#include "batch/messages.h"
#include "fonts.h"
#include "platform.h"
#include "program/filenames.h"
#include "program/store.h"
#include "qttext.h"
#include "showfile.h"
#include "window/clipboardserver.h"
#include "window/desktopplatform.h"
#include "window/display.h"

namespace sorvane {
namespace {

constexpr int ClipboardLostStatus = 1;
// A quiet run that found nothing it could convert.
constexpr int QuietFailedStatus = 1;

// Said on standard error and in a message box: a quiet run from the desktop has no terminal.
void ReportClipboardNotKept(Platform& platform, const QString& reason) {
  const QString message = QString::fromStdString(ProgramMessage(
      Speaker::Window, "cannot keep the converted text on the clipboard: " + reason.toStdString()));
  platform.PrintError(message);
  platform.ShowMessage(message);
}

// Whether the command line asks for a quiet run, before Qt has taken its own options out of
// argv; they never begin with "/", so they never hide the option word.
bool AsksForQuietRun(int argc, char** argv) {
  const WindowArguments arguments =
      SplitWindowArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  const CommandLine parsed =
      ParseCommandLine(CommandLineFromArguments(arguments.CommandLine, PathExists));
  return ReadOptionLetters(parsed.OptionText).Quiet;
}

}  // namespace

// The desktop entry's "--open %f" started from the menu gives "--open" alone: the window starts
// with nothing to open.
WindowArguments SplitWindowArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0] != OpenFileFlag) return {std::nullopt, arguments};
  if (arguments.size() == 1) return {};
  return {arguments[1], std::vector<std::string>(arguments.begin() + 2, arguments.end())};
}

CommandLineText ProgramCommandLine(Platform& platform) {
  return CommandLineFromArguments(SplitWindowArguments(platform.Arguments()).CommandLine,
                                  PathExists);
}

StartOutcome StartWindow(ShowFile& window, Platform& platform,
                         const ClipboardKeeper& keepOnClipboard) {
  window.StartUp(ProgramCommandLine(platform));
  const Store& store = window.SharedStore();
  if (!store.QuietMode) {
    const WindowArguments arguments = SplitWindowArguments(platform.Arguments());
    if (arguments.OpenFile) window.OpenFileAtStart(FileNameFromBytes(*arguments.OpenFile));
    return {};
  }
  // A clipboard without text, a text the conversion refused and an owner of the clipboard that
  // did not answer leave the clipboard as it was, after their messages; an empty result leaves
  // nothing to keep.
  if (window.ConvertClipboardQuietly() != ShowFile::QuietOutcome::Converted) {
    return {false, QuietFailedStatus};
  }
  if (store.ConvertedText.empty()) return {false, 0};
  const QString reason = keepOnClipboard(ToQString(store.ConvertedText));
  if (reason.isEmpty()) return {false, 0};
  ReportClipboardNotKept(platform, reason);
  return {false, ClipboardLostStatus};
}

int RunWindow(int argc, char** argv) {
  const DisplayUse use = AsksForQuietRun(argc, argv) ? DisplayUse::QuietRun : DisplayUse::Window;
  if (const std::optional<int> status = PrepareDisplay(use, argc, argv, std::cerr)) {
    return *status;
  }
  QApplication application(argc, argv);
  InstallFontSubstitutes();
  Store store;
  store.DataDirectories = DataDirectories();
  // QApplication has taken its own options out of argv; the rest are the program's, as bytes.
  DesktopPlatform platform(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  int status = 0;
  {
    ShowFile window(store, platform);
    const StartOutcome start = StartWindow(window, platform, HandToClipboardServer);
    if (!start.ShowWindow) return start.ExitStatus;
    window.show();
    // Without a window manager nothing activates the window, and its shortcuts would not fire.
    window.activateWindow();
    status = QApplication::exec();
  }
  // However the program ends, the text it leaves on the clipboard stays there; when it cannot,
  // the program says so and does not end as if all went well.
  const QString reason = KeepClipboardAfterExit();
  if (!reason.isEmpty()) {
    ReportClipboardNotKept(platform, reason);
    return ClipboardLostStatus;
  }
  return status;
}

}  // namespace sorvane
