#include "platform/linux/forwarded_library.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/linux/runtime_library.h"

namespace vatro::platform::linux_desktop {

void LoadForwardedLibrary(ForwardedLibrary& library) {
    if (library.handle) return;
    const std::string prefix = std::string("vatro: cannot load ") + library.soname + ": ";
    // The display libraries call far more of each other than the program calls of them
    // (libX11 alone binds hundreds of libxcb's functions): binding each at its first call
    // spares the start what a run never calls.
    void* handle = OpenRuntimeLibrary(library.soname, SymbolBinding::AtFirstCall);
    if (!handle) {
        // The loader's text begins with the library it could not open: this one, or one it needs.
        std::string reason = RuntimeLibraryError();
        if (std::string_view(reason).starts_with(std::string(library.soname) + ": "))
            reason.erase(0, std::char_traits<char>::length(library.soname) + 2);
        throw std::runtime_error(prefix + reason);
    }
    for (std::size_t i = 0; i < library.names.size(); ++i) {
        library.slots[i] = FindRuntimeSymbol(handle, library.names[i]);
        if (!library.slots[i]) {
            std::fill(library.slots.begin(), library.slots.end(), nullptr);
            CloseRuntimeLibrary(handle);
            throw std::runtime_error(prefix + "undefined symbol: " + library.names[i]);
        }
    }
    library.handle = handle;
}

void UnloadForwardedLibrary(ForwardedLibrary& library) {
    if (!library.handle) return;
    std::fill(library.slots.begin(), library.slots.end(), nullptr);
    CloseRuntimeLibrary(library.handle);
    library.handle = nullptr;
}

}  // namespace vatro::platform::linux_desktop
