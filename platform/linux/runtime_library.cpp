/*
 * Wraps the dynamic loader's calls; RTLD_LOCAL keeps a library's symbols out of the lookups of
 * libraries loaded later.
 */
#include "platform/linux/runtime_library.h"

#include <dlfcn.h>

#include <string>

namespace vatro::platform::linux_desktop {

void* OpenRuntimeLibrary(const char* soname, SymbolBinding binding) {
    return dlopen(soname, (binding == SymbolBinding::AtOpen ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
}

void* FindRuntimeSymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseRuntimeLibrary(void* library) { dlclose(library); }

std::string RuntimeLibraryError() {
    // dlerror clears its message when read, so it is called just once.
    const char* error = dlerror();
    return error ? error : "unknown error";
}

}  // namespace vatro::platform::linux_desktop
