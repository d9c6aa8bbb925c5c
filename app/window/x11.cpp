// The questions to the X server, through libxcb where the build has it.
#include "window/x11.h"

#include <QGuiApplication>
#include <cstdlib>

#ifdef SORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace sorvane {

bool CanOpenXDisplay(const std::string& display) {
#ifdef SORVANE_HAVE_XCB
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return opened;
#else
  static_cast<void>(display);
  return true;
#endif
}

bool OnX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

ClipboardOwnerQuery::ClipboardOwnerQuery() {
#ifdef SORVANE_HAVE_XCB
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  connection_ = x11->connection();
  if (connection_ == nullptr) return;
  static constexpr char name[] = "CLIPBOARD";
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
  if (reply != nullptr) {
    atom_ = reply->atom;
    std::free(reply);
  }
#endif
}

bool ClipboardOwnerQuery::Works() const {
#ifdef SORVANE_HAVE_XCB
  return connection_ != nullptr && atom_ != XCB_ATOM_NONE;
#else
  return false;
#endif
}

unsigned ClipboardOwnerQuery::Owner() const {
  unsigned owner = 0;
#ifdef SORVANE_HAVE_XCB
  if (!Works()) return owner;
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, atom_), nullptr);
  if (reply != nullptr) {
    owner = reply->owner;
    std::free(reply);
  }
#endif
  return owner;
}

}  // namespace sorvane
