/* Another program on the clipboard, as a browser is after a copy: it offers a text and the HTML
 * of it, and serves both until someone else takes the clipboard. Prints "owned" once it owns it.
 * Usage: clipboard_owner TEXT HTML */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), 0);
  return reply ? reply->atom : XCB_NONE;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  xcb_connection_t* connection = xcb_connect(0, 0);
  if (xcb_connection_has_error(connection)) return 2;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, 0);
  const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
  const xcb_atom_t targets = Atom(connection, "TARGETS");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  const xcb_atom_t html = Atom(connection, "text/html");
  xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), 0);
  if (!owner || owner->owner != window) return 2;
  printf("owned\n");
  fflush(stdout);

  xcb_generic_event_t* event;
  while ((event = xcb_wait_for_event(connection))) {
    const int type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_CLEAR) return 0;
    if (type != XCB_SELECTION_REQUEST) {
      free(event);
      continue;
    }
    const xcb_selection_request_event_t* request = (const xcb_selection_request_event_t*)event;
    xcb_selection_notify_event_t notify;
    memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = request->property != XCB_NONE ? request->property : request->target;
    if (request->target == targets) {
      const xcb_atom_t offered[] = {targets, utf8, html};
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                          XCB_ATOM_ATOM, 32, 3, offered);
    } else if (request->target == utf8 || request->target == html) {
      const char* data = argv[request->target == utf8 ? 1 : 2];
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                          request->target, 8, (uint32_t)strlen(data), data);
    } else {
      notify.property = XCB_NONE;
    }
    xcb_send_event(connection, 0, request->requestor, 0, (const char*)&notify);
    xcb_flush(connection);
    free(event);
  }
  return 1;
}
