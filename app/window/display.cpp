// Choosing the platform and checking the X display before Qt is started.
#include "window/display.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/messages.h"
#include "text/ascii.h"
#include "window/x11.h"

namespace sorvane {
namespace {

constexpr std::string_view XcbPlatform = "xcb";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The platform the user named: QT_QPA_PLATFORM, or Qt's own "-platform NAME" argument (which
// Qt also takes with two dashes). "" when none is named.
std::string NamedPlatform(int argc, char** argv) {
  std::string named = Environment("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform") named = argv[i + 1];
  }
  return named;
}

// The first platform a list such as "wayland;xcb" or "xcb:option" names.
std::string_view FirstPlatform(std::string_view named) {
  return named.substr(0, named.find_first_of(";:"));
}

// Qt 6.4 tries Wayland first in a Wayland session, except under GNOME; otherwise it uses xcb.
bool QtTriesWaylandFirst() {
  if (Environment("XDG_SESSION_TYPE") != "wayland") return false;
  const std::string desktops =
      AsciiLowered(Environment("XDG_CURRENT_DESKTOP") + ":" + Environment("XDG_SESSION_DESKTOP"));
  return desktops.find("gnome") == std::string::npos;
}

}  // namespace

std::optional<int> PrepareDisplay(DisplayUse use, int argc, char** argv, std::ostream& err) {
  const std::string display = Environment("DISPLAY");
  std::string named = NamedPlatform(argc, argv);
  if (use != DisplayUse::Window) {
    if (display.empty()) {
      err << ProgramMessage(Speaker::Window, use == DisplayUse::QuietRun
                                                 ? "the quiet run needs an X11 display"
                                                 : ClipboardServerNeedsX11)
          << "\n";
      return 1;
    }
    if (named.empty()) {
      named = XcbPlatform;
      setenv("QT_QPA_PLATFORM", named.c_str(), 1);
    }
  }
  const bool xcb = named.empty() ? !QtTriesWaylandFirst() : FirstPlatform(named) == XcbPlatform;
  if (!xcb || CanOpenXDisplay(display)) return std::nullopt;
  if (display.empty()) {
    err << ProgramMessage(Speaker::Window, "cannot open the X display (DISPLAY is not set)")
        << "\n";
  } else {
    err << ProgramMessage(Speaker::Window, "cannot open the X display " + display) << "\n";
  }
  return 1;
}

}  // namespace sorvane
