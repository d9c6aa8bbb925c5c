// What the program asks the X server itself, below Qt: whether a display can be opened, and
// which window owns the clipboard. Without X11 support in the build nothing is asked.
#pragma once

#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace sorvane {

// Whether the X display `display` (as DISPLAY names it) can be opened; always true in a build
// without X11 support.
bool CanOpenXDisplay(const std::string& display);

// Whether the running Qt application uses the X11 platform.
bool OnX11();

// The X window that owns the clipboard, asked of the X server through the running Qt
// application's own connection.
class ClipboardOwnerQuery {
 public:
  ClipboardOwnerQuery();

  // Whether the question can be asked: the application runs on X11 and the X server named the
  // clipboard's atom.
  bool Works() const;

  // 0 when nobody owns the clipboard or the question could not be asked.
  unsigned Owner() const;

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t atom_ = 0;  // the clipboard's atom; 0 (no atom) until the server names it
};

}  // namespace sorvane
