// RandR's requests, sent over the display's XCB connection by the backend itself and their
// replies taken there, so that no library of the extension's own is loaded. Sent only where
// the server has the extension (libxcb closes the connection on a request of one it lacks).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/x11/randr_replies.h"

struct xcb_connection_t;
struct xcb_extension_t;

namespace vatro::platform::x11 {

// The extension's identity for libxcb, which keeps what the server said of the extension
// under this very object: one for the whole program, or the server would be asked anew.
xcb_extension_t* XcbRandrExtension();

// RRSelectInput: the notices of `mask` (XCB_RANDR_NOTIFY_MASK_...) for `window`'s screen.
void SelectRandrInput(xcb_connection_t* connection, std::uint32_t window, std::uint16_t mask);

// RRQueryVersion and RRGetMonitors (of the active monitors); each gives the request's
// sequence number, whose answer is taken below, or dropped with xcb_discard_reply.
unsigned AskRandrVersion(xcb_connection_t* connection, std::uint32_t major, std::uint32_t minor);
unsigned AskRandrMonitors(xcb_connection_t* connection, std::uint32_t root);

// The answers, waited for; an error (a server older than the question) is no answer, and
// no monitors.
std::optional<RandrVersion> TakeRandrVersion(xcb_connection_t* connection, unsigned sequence);
RandrMonitors TakeRandrMonitors(xcb_connection_t* connection, unsigned sequence);

}  // namespace vatro::platform::x11
