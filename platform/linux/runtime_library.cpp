#include "platform/linux/runtime_library.h"

#include <dlfcn.h>

namespace vatro::platform::linux_desktop {

void* OpenRuntimeLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

void* FindRuntimeSymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseRuntimeLibrary(void* library) { dlclose(library); }

}  // namespace vatro::platform::linux_desktop
