/*
 * Asks a window to close by sending it the delete message of the X window protocols, over a
 * connection opened and closed within the call, so the receiving program runs its own close
 * handling.
 */
#include "XWindowClose.h"

#include <X11/Xlib.h>

namespace moru_test {

bool CloseXWindow(const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool sent = false;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (unsigned i = 0; i < count && !sent; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name && title == name) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = children[i];
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // A nonzero result means the event went out in wire form, not that the window has closed.
        // It also ends the loop, so of several windows with one title a single one is asked.
        sent = XSendEvent(display, children[i], False, NoEventMask, &event) != 0;
      }
      if (name) XFree(name);
    }
    if (children) XFree(children);
  }
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

}  // namespace moru_test
