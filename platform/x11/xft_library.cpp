// libXft's functions that the backend calls, taken from the library when X is chosen.
#include <X11/Xft/Xft.h>

#include "platform/x11/x11_libraries.h"

// Names the Xft calls for matching and opening fonts, measuring text and drawing it, and ties them
// to XftLibrary, which LoadX11FontLibraries loads after the first map. A pattern from XftFontMatch
// is the caller's until XftFontOpenPattern succeeds, and the font's from then on. Utf8 lengths
// count bytes, the 32-bit ones characters: "é" is 2 in the first and 1 in the second.
#define VATRO_XFT_FUNCTIONS(F)                                                                          \
    F(FcPattern*, XftFontMatch, Display*, int, const FcPattern*, FcResult*)                             \
    F(XftFont*, XftFontOpenPattern, Display*, FcPattern*)                                               \
    F(XftFont*, XftFontOpenName, Display*, int, const char*)                                            \
    F(void, XftFontClose, Display*, XftFont*)                                                           \
    F(void, XftTextExtentsUtf8, Display*, XftFont*, const FcChar8*, int, XGlyphInfo*)                   \
    F(void, XftTextExtents32, Display*, XftFont*, const FcChar32*, int, XGlyphInfo*)                    \
    F(XftDraw*, XftDrawCreate, Display*, Drawable, Visual*, Colormap)                                   \
    F(void, XftDrawDestroy, XftDraw*)                                                                   \
    F(Picture, XftDrawPicture, XftDraw*)                                                                \
    F(Bool, XftDrawSetClipRectangles, XftDraw*, int, int, const XRectangle*, int)                       \
    F(void, XftDrawStringUtf8, XftDraw*, const XftColor*, XftFont*, int, int, const FcChar8*, int)      \
    F(void, XftDrawCharSpec, XftDraw*, const XftColor*, XftFont*, const XftCharSpec*, int)

// Text calls have to wait for LoadX11FontLibraries, since LoadX11Libraries leaves this library
// out.
VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XftLibrary, "libXft.so.2", VATRO_XFT_FUNCTIONS)
