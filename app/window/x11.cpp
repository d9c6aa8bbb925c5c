// The questions to the X server, through libxcb where the build has it: whether a display
// opens, who owns the clipboard, and what it holds, asked with a time limit.
#include "window/x11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <utility>

#ifdef SORVANE_HAVE_XCB
#include <poll.h>
#include <xcb/xcb.h>
#endif

namespace sorvane {

#ifdef SORVANE_HAVE_XCB
namespace {

// The window that owns the selection `atom`, 0 for none.
unsigned SelectionOwner(xcb_connection_t* connection, xcb_atom_t atom) {
  unsigned owner = 0;
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr);
  if (reply != nullptr) {
    owner = reply->owner;
    std::free(reply);
  }
  return owner;
}

}  // namespace
#endif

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
#ifdef SORVANE_HAVE_XCB
  if (Works()) return SelectionOwner(connection_, atom_);
#endif
  return 0;
}

#ifdef SORVANE_HAVE_XCB
namespace {

using Clock = std::chrono::steady_clock;

// The longest property value asked for at once, in 32-bit units: all of it.
constexpr std::uint32_t WholeProperty = 0x1FFFFFFF;
// The bit the X server sets in the type of an event another client sent.
constexpr std::uint8_t SentEventBit = 0x80;

xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The next event of `type` that `wanted` accepts, waited for until `deadline`; null when the
// time is up or the connection broke. Every other event is dropped.
template <typename Wanted>
xcb_generic_event_t* WaitForEvent(xcb_connection_t* connection, std::uint8_t type,
                                  Clock::time_point deadline, const Wanted& wanted) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if ((event->response_type & ~SentEventBit) == type && wanted(event)) return event;
      std::free(event);
    }
    if (xcb_connection_has_error(connection) != 0) return nullptr;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return nullptr;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&descriptor, 1, static_cast<int>(left));
  }
}

// The whole value of a property of `window`, deleted as it is read, and its type; none when the
// property is not there.
std::optional<std::string> TakeProperty(xcb_connection_t* connection, xcb_window_t window,
                                        xcb_atom_t property, xcb_atom_t& type) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 1, window, property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, WholeProperty),
                             nullptr);
  if (reply == nullptr) return std::nullopt;
  type = reply->type;
  std::optional<std::string> value;
  if (type != XCB_ATOM_NONE) {
    value.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                  static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  }
  std::free(reply);
  return value;
}

}  // namespace
#endif

ClipboardReader::~ClipboardReader() {
#ifdef SORVANE_HAVE_XCB
  if (connection_ != nullptr) xcb_disconnect(connection_);
#endif
}

bool ClipboardReader::Connect() {
#ifdef SORVANE_HAVE_XCB
  if (connection_ != nullptr) return xcb_connection_has_error(connection_) == 0 && window_ != 0;
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_) != 0) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  if (screen == nullptr) return false;
  clipboard_ = InternAtom(connection_, "CLIPBOARD");
  property_ = InternAtom(connection_, "SORVANE_CLIPBOARD");
  incremental_ = InternAtom(connection_, "INCR");
  if (clipboard_ == XCB_ATOM_NONE || property_ == XCB_ATOM_NONE) return false;
  // An unseen window of our own, where the owner puts what it gives and where the pieces of a
  // large content are announced.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, 0, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  window_ = window;
  return true;
#else
  return false;
#endif
}

ClipboardReader::Answer ClipboardReader::Read(const std::vector<std::string>& formats,
                                              std::chrono::milliseconds allowed) {
  Answer answer;
#ifdef SORVANE_HAVE_XCB
  if (!Connect()) {
    answer.Result = Outcome::NoDisplay;
    return answer;
  }
  const Clock::time_point deadline = Clock::now() + allowed;
  for (std::size_t format = 0; format < formats.size(); ++format) {
    const xcb_atom_t target = InternAtom(connection_, formats[format]);
    if (target == XCB_ATOM_NONE) continue;
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    xcb_generic_event_t* event =
        WaitForEvent(connection_, XCB_SELECTION_NOTIFY, deadline, [&](xcb_generic_event_t* e) {
          const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
          return notify->requestor == window_ && notify->selection == clipboard_ &&
                 notify->target == target;
        });
    if (event == nullptr) {
      answer.Result = Outcome::NoAnswer;
      return answer;
    }
    const xcb_atom_t given = reinterpret_cast<const xcb_selection_notify_event_t*>(event)->property;
    std::free(event);
    // No content in this format (or nobody owns the clipboard): the next format is asked for.
    if (given == XCB_ATOM_NONE) continue;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::optional<std::string> bytes = TakeProperty(connection_, window_, property_, type);
    if (!bytes) continue;
    answer.Format = format;
    if (type != incremental_) {
      answer.Result = Outcome::Given;
      answer.Bytes = std::move(*bytes);
      return answer;
    }
    // A large content comes in pieces: each a new value of the property once we have taken the
    // one before, an empty one last.
    for (;;) {
      xcb_generic_event_t* piece =
          WaitForEvent(connection_, XCB_PROPERTY_NOTIFY, deadline, [&](xcb_generic_event_t* e) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return change->window == window_ && change->atom == property_ &&
                   change->state == XCB_PROPERTY_NEW_VALUE;
          });
      if (piece == nullptr) {
        answer.Result = Outcome::NoAnswer;
        answer.Bytes.clear();
        return answer;
      }
      std::free(piece);
      const std::optional<std::string> part = TakeProperty(connection_, window_, property_, type);
      if (!part || part->empty()) break;
      answer.Bytes += *part;
    }
    answer.Result = Outcome::Given;
    return answer;
  }
#else
  static_cast<void>(formats);
  static_cast<void>(allowed);
  answer.Result = Outcome::NoDisplay;
#endif
  return answer;
}

unsigned ClipboardReader::Owner() {
#ifdef SORVANE_HAVE_XCB
  if (Connect()) return SelectionOwner(connection_, clipboard_);
#endif
  return 0;
}

}  // namespace sorvane
