// libX11's functions that the backend calls, taken from the library when X is chosen.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11/x11_libraries.h"

// Last, since it defines min and max as macros; for the extension events' converters.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {
using EventPredicate = Bool (*)(Display*, XEvent*, XPointer);
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
}

// Each entry has to repeat the header's prototype, and a returned function pointer needs an alias
// such as WireToEvent, since its type cannot be written whole before a name. Results do not read
// alike: zero is failure from a Status call such as XQueryTree, but success from XGrabPointer,
// XGrabKeyboard and XGetWindowProperty. Format 32 property data is an array of long on the client
// side, so on 64-bit Linux one item takes 8 bytes in memory though XGetWindowProperty's length
// counts it as one 4-byte unit. XkbIgnoreExtension only has effect before XOpenDisplay.
#define VATRO_XLIB_FUNCTIONS(F)                                                                             \
    F(Bool, XkbIgnoreExtension, Bool)                                                                       \
    F(Display*, XOpenDisplay, const char*)                                                                  \
    F(char*, XDisplayName, const char*)                                                                     \
    F(int, XCloseDisplay, Display*)                                                                         \
    F(XErrorHandler, XSetErrorHandler, XErrorHandler)                                                       \
    F(XIOErrorHandler, XSetIOErrorHandler, XIOErrorHandler)                                                 \
    F(void, XSetIOErrorExitHandler, Display*, XIOErrorExitHandler, void*)                                   \
    F(char*, XGetDefault, Display*, const char*, const char*)                                               \
    F(int, XFlush, Display*)                                                                                \
    F(unsigned long, XNextRequest, Display*)                                                                \
    F(int, XFree, void*)                                                                                    \
    F(int, XBell, Display*, int)                                                                            \
    F(int, XEventsQueued, Display*, int)                                                                    \
    F(WireToEvent, XESetWireToEvent, Display*, int, WireToEvent)                                            \
    F(int, XNextEvent, Display*, XEvent*)                                                                   \
    F(int, XPeekEvent, Display*, XEvent*)                                                                   \
    F(Bool, XCheckIfEvent, Display*, XEvent*, EventPredicate, XPointer)                                     \
    F(Status, XSendEvent, Display*, Window, Bool, long, XEvent*)                                            \
    F(int, XSelectInput, Display*, Window, long)                                                            \
    F(KeySym, XLookupKeysym, XKeyEvent*, int)                                                               \
    F(int, XRefreshKeyboardMapping, XMappingEvent*)                                                         \
    F(Window, XCreateWindow, Display*, Window, int, int, unsigned int, unsigned int, unsigned int, int,      \
      unsigned int, Visual*, unsigned long, XSetWindowAttributes*)                                          \
    F(int, XDestroyWindow, Display*, Window)                                                                \
    F(int, XMapRaised, Display*, Window)                                                                    \
    F(int, XUnmapWindow, Display*, Window)                                                                  \
    F(Status, XWithdrawWindow, Display*, Window, int)                                                       \
    F(int, XMoveWindow, Display*, Window, int, int)                                                         \
    F(int, XResizeWindow, Display*, Window, unsigned int, unsigned int)                                     \
    F(int, XRaiseWindow, Display*, Window)                                                                  \
    F(Status, XQueryTree, Display*, Window, Window*, Window*, Window**, unsigned int*)                      \
    F(Status, XGetWindowAttributes, Display*, Window, XWindowAttributes*)                                   \
    F(Bool, XTranslateCoordinates, Display*, Window, Window, int, int, int*, int*, Window*)                 \
    F(int, XChangeProperty, Display*, Window, Atom, Atom, int, int, const unsigned char*, int)              \
    F(int, XGetWindowProperty, Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, \
      unsigned long*, unsigned char**)                                                                      \
    F(XSizeHints*, XAllocSizeHints)                                                                         \
    F(XWMHints*, XAllocWMHints)                                                                             \
    F(void, XSetWMNormalHints, Display*, Window, XSizeHints*)                                               \
    F(int, XSetWMHints, Display*, Window, XWMHints*)                                                        \
    F(int, XSetClassHint, Display*, Window, XClassHint*)                                                    \
    F(int, XSetTransientForHint, Display*, Window, Window)                                                  \
    F(int, XGetInputFocus, Display*, Window*, int*)                                                         \
    F(int, XSetInputFocus, Display*, Window, int, Time)                                                     \
    F(int, XGrabKeyboard, Display*, Window, Bool, int, int, Time)                                           \
    F(int, XUngrabKeyboard, Display*, Time)                                                                 \
    F(int, XGrabPointer, Display*, Window, Bool, unsigned int, int, int, Window, Cursor, Time)              \
    F(int, XUngrabPointer, Display*, Time)                                                                  \
    F(Cursor, XCreateFontCursor, Display*, unsigned int)                                                    \
    F(int, XFreeCursor, Display*, Cursor)                                                                   \
    F(int, XDefineCursor, Display*, Window, Cursor)                                                         \
    F(Pixmap, XCreatePixmap, Display*, Drawable, unsigned int, unsigned int, unsigned int)                  \
    F(int, XFreePixmap, Display*, Pixmap)                                                                   \
    F(GC, XCreateGC, Display*, Drawable, unsigned long, XGCValues*)                                         \
    F(int, XFreeGC, Display*, GC)                                                                           \
    F(int, XSetForeground, Display*, GC, unsigned long)                                                     \
    F(int, XSetClipRectangles, Display*, GC, int, int, XRectangle*, int, int)                               \
    F(int, XFillRectangle, Display*, Drawable, GC, int, int, unsigned int, unsigned int)                    \
    F(int, XDrawLine, Display*, Drawable, GC, int, int, int, int)                                           \
    F(int, XDrawPoint, Display*, Drawable, GC, int, int)                                                    \
    F(int, XCopyArea, Display*, Drawable, Drawable, GC, int, int, unsigned int, unsigned int, int, int)     \
    F(XImage*, XCreateImage, Display*, Visual*, unsigned int, int, int, char*, unsigned int, unsigned int,  \
      int, int)                                                                                             \
    F(int, XPutImage, Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int)

// A function added to the list becomes a condition for starting on X: LoadX11Libraries throws when
// the library lacks one, so a libX11 without XSetIOErrorExitHandler is refused even if no other
// call is missing. Header macros that read the Display structure, such as DefaultScreen, need no
// entry, nor does XDestroyImage, which goes through a pointer held in the XImage. A call to a real
// function that is not listed has nothing here to forward it. XInternAtom is absent because atoms
// can be asked for together through xcb_intern_atom in the XCB list.
VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XlibLibrary, "libX11.so.6", VATRO_XLIB_FUNCTIONS)
