// Libraries loaded at run time, the first time they are needed, so that a run that never
// needs one pays nothing for it (sd-bus for power requests, libcanberra for event sounds).
// Their few declarations are written in the tree, so their headers are not needed to build.
#pragma once

#include <string>
#include <type_traits>

namespace vatro::platform::linux_desktop {

// One function of a library: its name and the pointer that receives its address.
template <typename Function>
struct LibrarySymbol {
    const char* name;
    Function& function;
};
template <typename Function>
LibrarySymbol(const char*, Function&) -> LibrarySymbol<Function>;

// When a library's own calls into the libraries it needs are bound: all at the open, or each
// at its first call, as for the libraries a program links.
enum class SymbolBinding { AtOpen, AtFirstCall };

void* OpenRuntimeLibrary(const char* soname, SymbolBinding binding = SymbolBinding::AtOpen);
void* FindRuntimeSymbol(void* library, const char* name);
void CloseRuntimeLibrary(void* library);
// The loader's account of the last failure to open a library or find a symbol.
std::string RuntimeLibraryError();

// Opens `soname` and resolves every symbol. The library then stays loaded for the rest of
// the run; when it is missing or lacks one of them it is closed again, every pointer is
// left null, and false returned.
template <typename... Functions>
bool LoadRuntimeLibrary(const char* soname, LibrarySymbol<Functions>... symbols) {
    void* library = OpenRuntimeLibrary(soname);
    if (!library) return false;
    auto resolve = [library](auto& symbol) {
        symbol.function = reinterpret_cast<std::remove_reference_t<decltype(symbol.function)>>(
            FindRuntimeSymbol(library, symbol.name));
        return symbol.function != nullptr;
    };
    if ((resolve(symbols) && ...)) return true;
    // None of the library's addresses outlives it.
    ((symbols.function = nullptr), ...);
    CloseRuntimeLibrary(library);
    return false;
}

}  // namespace vatro::platform::linux_desktop
