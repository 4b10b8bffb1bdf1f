// libwayland-client's functions that the backend and the protocols' headers call, taken from
// the library when a compositor is named. The core protocol's interface tables, which the
// library would otherwise lend, are generated from its XML with the other protocols'.
#include <wayland-client.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/wayland/wayland_libraries.h"

namespace {
using Implementation = void (**)(void);
}

#define VATRO_WAYLAND_CLIENT_FUNCTIONS(F)                                                               \
    F(wl_display*, wl_display_connect, const char*)                                                     \
    F(void, wl_display_disconnect, wl_display*)                                                         \
    F(int, wl_display_get_fd, wl_display*)                                                              \
    F(int, wl_display_roundtrip, wl_display*)                                                           \
    F(int, wl_display_flush, wl_display*)                                                               \
    F(int, wl_display_dispatch_pending, wl_display*)                                                    \
    F(int, wl_display_prepare_read, wl_display*)                                                        \
    F(int, wl_display_read_events, wl_display*)                                                         \
    F(void, wl_display_cancel_read, wl_display*)                                                        \
    F(int, wl_proxy_add_listener, wl_proxy*, Implementation, void*)                                     \
    F(void, wl_proxy_set_user_data, wl_proxy*, void*)                                                   \
    F(std::uint32_t, wl_proxy_get_version, wl_proxy*)                                                   \
    F(void, wl_proxy_destroy, wl_proxy*)                                                                \
    F(wl_proxy*, wl_proxy_marshal_array_flags, wl_proxy*, std::uint32_t, const wl_interface*,           \
      std::uint32_t, std::uint32_t, wl_argument*)                                                       \
    F(void, wl_proxy_set_tag, wl_proxy*, const char* const*)                                            \
    F(const char* const*, wl_proxy_get_tag, wl_proxy*)                                                  \
    F(const char*, wl_proxy_get_class, wl_proxy*)

VATRO_FORWARDED_LIBRARY(vatro::platform::wayland::ClientLibrary, "libwayland-client.so.0",
                        VATRO_WAYLAND_CLIENT_FUNCTIONS)

namespace {

// As many arguments as the library takes in one message.
constexpr std::size_t kMaxArguments = 20;

// The library keeps each object's interface to itself (before version 1.22 it has no call
// that gives it), so every object the program makes carries its interface as its tag: the
// tag points at the interface's name, its first member. The display, which the library
// makes, is the one object without one.
static_assert(offsetof(wl_interface, name) == 0);

void TagWithInterface(wl_proxy* proxy, const wl_interface* interface) { wl_proxy_set_tag(proxy, &interface->name); }

const wl_interface* InterfaceOf(wl_proxy* proxy) {
    if (const char* const* tag = wl_proxy_get_tag(proxy)) return reinterpret_cast<const wl_interface*>(tag);
    const char* kind = wl_proxy_get_class(proxy);
    if (std::strcmp(kind, wl_display_interface.name) == 0) return &wl_display_interface;
    // Only an object the compositor announced could come here, and the program asks
    // nothing of those: a request of the wrong shape would corrupt the connection.
    std::fprintf(stderr, "vatro: a request to a Wayland %s, which the program did not make\n", kind);
    std::abort();
}

}  // namespace

// Every request of the protocols' headers comes here, its arguments in the request's order:
// they are read by the request's signature, as the library reads them itself, and handed on
// as an array.
extern "C" VATRO_FORWARD_HIDDEN wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, std::uint32_t opcode,
                                                                 const wl_interface* interface, std::uint32_t version,
                                                                 std::uint32_t flags, ...) {
    wl_argument arguments[kMaxArguments] = {};
    std::size_t count = 0;
    std::va_list list;
    va_start(list, flags);
    for (const char* type = InterfaceOf(proxy)->methods[opcode].signature; *type && count < kMaxArguments; ++type) {
        switch (*type) {
        case 'i': arguments[count++].i = va_arg(list, std::int32_t); break;
        case 'u': arguments[count++].u = va_arg(list, std::uint32_t); break;
        case 'f': arguments[count++].f = va_arg(list, wl_fixed_t); break;
        case 's': arguments[count++].s = va_arg(list, const char*); break;
        case 'o':
        case 'n': arguments[count++].o = va_arg(list, wl_object*); break;
        case 'a': arguments[count++].a = va_arg(list, wl_array*); break;
        case 'h': arguments[count++].h = va_arg(list, std::int32_t); break;
        default: break;  // the version it came with, and '?' before a nullable one
        }
    }
    va_end(list);
    wl_proxy* made = wl_proxy_marshal_array_flags(proxy, opcode, interface, version, flags, arguments);
    if (made && interface) TagWithInterface(made, interface);
    return made;
}
