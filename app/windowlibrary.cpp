// The window library's entry: everything of the program that needs the window system.
#include <iostream>
#include <optional>
#include <string>

#include "help.h"
#include "window/clipboardserver.h"
#include "window/display.h"
#include "window/window.h"
#include "windowloader.h"

extern "C" __attribute__((visibility("default"))) int sorvane_window_main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == sorvane::HelpViewerFlag) {
    // A display that cannot be opened is reported as the window reports it, where Qt would abort.
    if (const std::optional<int> status =
            sorvane::PrepareDisplay(sorvane::DisplayUse::Window, argc, argv, std::cerr)) {
      return *status;
    }
    return sorvane::RunHelpViewer(argc, argv);
  }
  if (first == sorvane::ClipboardServerFlag) return sorvane::RunClipboardServer(argc, argv);
  return sorvane::RunWindow(argc, argv);
}

// The loader calls the entry through this type: a changed signature fails to build here.
[[maybe_unused]] constexpr sorvane::WindowEntry CheckedEntry = &sorvane_window_main;
