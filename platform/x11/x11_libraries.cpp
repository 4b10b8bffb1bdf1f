#include "platform/x11/x11_libraries.h"

#include <stdexcept>
#include <string>

#include "platform/linux/font_libraries.h"

namespace vatro::platform::x11 {

void LoadX11Libraries() {
    for (linux_desktop::ForwardedLibrary* library : {&XlibLibrary(), &X11XcbLibrary(), &XcbLibrary(), &XcbRandrLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
    if (!XcbRandrExtension())
        throw std::runtime_error(std::string("vatro: cannot load ") + XcbRandrLibrary().soname +
                                 ": undefined symbol: xcb_randr_id");
}

void LoadX11FontLibraries() {
    // Xft's own calls into fontconfig and XRender go to the libraries it names itself; these
    // are the backend's.
    for (linux_desktop::ForwardedLibrary* library : {&linux_desktop::FontconfigLibrary(), &XrenderLibrary(), &XftLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
    linux_desktop::StartFontconfig();
}

}  // namespace vatro::platform::x11
