// A display library that is loaded only when its backend is chosen, so that a run on one
// desktop maps nothing of the other's. The backend calls the library's functions by their
// own names, as its headers declare them; a file of the backend's own defines each of them
// with the header's types, so the compiler holds every definition to the real declaration,
// as a call through the address the library gives once it is loaded. A file lists them as
// `#define VATRO_XRENDER_FUNCTIONS(F)` followed by one `F(void, XRenderFreePicture, Display*,
// Picture)` a function, and ends with
// `VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XrenderLibrary, "libXrender.so.1",
// VATRO_XRENDER_FUNCTIONS)`. F takes the return type, the name and the parameters' types (an
// alias where a type holds a comma, as a function pointer's does), up to 13 of them.
#pragma once

#include <cstddef>
#include <span>

namespace vatro::platform::linux_desktop {

// A library by its soname, the names of the functions taken from it, and where their
// addresses go, in the same order.
struct ForwardedLibrary {
    const char* soname;
    std::span<const char* const> names;
    std::span<void*> slots;
    void* handle = nullptr;
};

// Opens the library (once; a second call finds it open) and fills every slot. A library
// that cannot be opened or lacks one of the functions is closed again, leaves every slot
// empty and throws std::runtime_error with the line the program ends on ("vatro: cannot load
// libX11.so.6: ..."), since the backend cannot run without it.
void LoadForwardedLibrary(ForwardedLibrary& library);

// Empties the slots and closes the library, once nothing of it is in use any more.
void UnloadForwardedLibrary(ForwardedLibrary& library);

}  // namespace vatro::platform::linux_desktop

// The parameters' types with names (the first one numbered highest: `T1 a3, T2 a2, T3 a1`),
// and those names as arguments.
#define VATRO_FORWARD_COUNT(...) \
    VATRO_FORWARD_NTH(__VA_ARGS__ __VA_OPT__(, ) 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define VATRO_FORWARD_NTH(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, count, ...) count
#define VATRO_FORWARD_JOIN(a, b) VATRO_FORWARD_JOIN_(a, b)
#define VATRO_FORWARD_JOIN_(a, b) a##b
#define VATRO_FORWARD_EACH(m, ...) VATRO_FORWARD_JOIN(VATRO_FORWARD_EACH_, VATRO_FORWARD_COUNT(__VA_ARGS__))(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_0(m, ...)
#define VATRO_FORWARD_EACH_1(m, t) m(t, 1)
#define VATRO_FORWARD_EACH_2(m, t, ...) m(t, 2), VATRO_FORWARD_EACH_1(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_3(m, t, ...) m(t, 3), VATRO_FORWARD_EACH_2(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_4(m, t, ...) m(t, 4), VATRO_FORWARD_EACH_3(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_5(m, t, ...) m(t, 5), VATRO_FORWARD_EACH_4(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_6(m, t, ...) m(t, 6), VATRO_FORWARD_EACH_5(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_7(m, t, ...) m(t, 7), VATRO_FORWARD_EACH_6(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_8(m, t, ...) m(t, 8), VATRO_FORWARD_EACH_7(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_9(m, t, ...) m(t, 9), VATRO_FORWARD_EACH_8(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_10(m, t, ...) m(t, 10), VATRO_FORWARD_EACH_9(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_11(m, t, ...) m(t, 11), VATRO_FORWARD_EACH_10(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_12(m, t, ...) m(t, 12), VATRO_FORWARD_EACH_11(m, __VA_ARGS__)
#define VATRO_FORWARD_EACH_13(m, t, ...) m(t, 13), VATRO_FORWARD_EACH_12(m, __VA_ARGS__)
#define VATRO_FORWARD_PARAMETER(type, n) type a##n
#define VATRO_FORWARD_ARGUMENT(type, n) a##n

// Not exported even where the program's symbols are, so the libraries' own calls among
// themselves never come back through these.
#define VATRO_FORWARD_HIDDEN __attribute__((visibility("hidden")))
#define VATRO_FORWARD_SLOT(result, name, ...) name##Slot,
#define VATRO_FORWARD_NAME(result, name, ...) #name,
#define VATRO_FORWARD_DEFINITION(result, name, ...)                                            \
    extern "C" VATRO_FORWARD_HIDDEN result name(VATRO_FORWARD_EACH(VATRO_FORWARD_PARAMETER, __VA_ARGS__)) { \
        return reinterpret_cast<decltype(&::name)>(vatro_forwarded::slots[vatro_forwarded::name##Slot])( \
            VATRO_FORWARD_EACH(VATRO_FORWARD_ARGUMENT, __VA_ARGS__));                          \
    }

// Defines the functions of `list` and `accessor`, a function declared beforehand that
// returns the library they come from. Once in a file, at the global scope.
#define VATRO_FORWARDED_LIBRARY(accessor, soname, list)                                            \
    namespace vatro_forwarded {                                                                    \
    namespace {                                                                                    \
    enum : std::size_t { list(VATRO_FORWARD_SLOT) kSlotCount };                                    \
    constexpr const char* kNames[] = {list(VATRO_FORWARD_NAME)};                                   \
    void* slots[kSlotCount] = {};                                                                  \
    }                                                                                              \
    }                                                                                              \
    list(VATRO_FORWARD_DEFINITION)                                                                 \
    vatro::platform::linux_desktop::ForwardedLibrary& accessor() {                                 \
        static vatro::platform::linux_desktop::ForwardedLibrary library{soname, vatro_forwarded::kNames, \
                                                                        vatro_forwarded::slots};   \
        return library;                                                                            \
    }
