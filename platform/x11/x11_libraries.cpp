#include "platform/x11/x11_libraries.h"

#include <stdexcept>
#include <string>

namespace vatro::platform::x11 {

void LoadX11Libraries() {
    for (linux_desktop::ForwardedLibrary* library : {&XlibLibrary(), &XrenderLibrary(), &XftLibrary(), &X11XcbLibrary(),
                                                     &XcbLibrary(), &XcbRandrLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
    if (!XcbRandrExtension())
        throw std::runtime_error(std::string("vatro: cannot load ") + XcbRandrLibrary().soname +
                                 ": undefined symbol: xcb_randr_id");
}

}  // namespace vatro::platform::x11
