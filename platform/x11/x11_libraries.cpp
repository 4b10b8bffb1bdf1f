#include "platform/x11/x11_libraries.h"

namespace vatro::platform::x11 {

void LoadX11Libraries() {
    for (linux_desktop::ForwardedLibrary* library : {&XlibLibrary(), &XrenderLibrary(), &XftLibrary(), &XrandrLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
}

}  // namespace vatro::platform::x11
