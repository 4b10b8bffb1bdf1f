// libXrender's functions that the backend calls, taken from the library when X is chosen.
#include <X11/extensions/Xrender.h>

#include "platform/x11/x11_libraries.h"

// Each row gives F the return type, the name and the parameter types, as Xrender.h declares them.
// A Picture from XRenderCreatePicture is released with XRenderFreePicture, while a format from
// XRenderFindStandardFormat stays the library's.
#define VATRO_XRENDER_FUNCTIONS(F)                                                                      \
    F(XRenderPictFormat*, XRenderFindStandardFormat, Display*, int)                                     \
    F(Picture, XRenderCreatePicture, Display*, Drawable, const XRenderPictFormat*, unsigned long,       \
      const XRenderPictureAttributes*)                                                                  \
    F(void, XRenderFreePicture, Display*, Picture)                                                      \
    F(void, XRenderComposite, Display*, int, Picture, Picture, Picture, int, int, int, int, int, int,   \
      unsigned int, unsigned int)

// The list goes in by its macro name, so a new function needs only its row above.
VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XrenderLibrary, "libXrender.so.1", VATRO_XRENDER_FUNCTIONS)
