#include "platform/x11/x11_libraries.h"

#include "platform/linux/font_libraries.h"

namespace vatro::platform::x11 {

void LoadX11Libraries() {
    for (linux_desktop::ForwardedLibrary* library : {&XlibLibrary(), &X11XcbLibrary(), &XcbLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
}

void LoadX11FontLibraries() {
    // Xft's own calls into fontconfig and XRender go to the libraries it names itself; these
    // are the backend's.
    for (linux_desktop::ForwardedLibrary* library : {&linux_desktop::FontconfigLibrary(), &XrenderLibrary(), &XftLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
    linux_desktop::StartFontconfig();
}

}  // namespace vatro::platform::x11
