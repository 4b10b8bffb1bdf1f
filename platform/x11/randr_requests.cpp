#include "platform/x11/randr_requests.h"

#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>

namespace vatro::platform::x11 {
namespace {

xcb_extension_t randrExtension{"RANDR", 0};

enum class Answered { Yes, No };

// libxcb writes the request's first word itself (the extension's opcode, the request's, the
// length) and needs two vectors of its own before the request's.
template <typename Request>
unsigned Send(xcb_connection_t* connection, Request& request, std::uint8_t opcode, Answered answered) {
    static_assert(sizeof(Request) % 4 == 0, "a request is whole words, so it needs no padding");
    iovec parts[3] = {};
    parts[2] = {&request, sizeof request};
    const xcb_protocol_request_t protocol{1, &randrExtension, opcode, answered == Answered::No};
    // A question is checked, so that an error comes back with its answer rather than to Xlib
    // as an event: an older server's error to the monitors is an answer here.
    return xcb_send_request(connection, answered == Answered::Yes ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

// Zeroed whole, padding too, since every byte of it goes to the server.
template <typename Request>
Request Blank() {
    Request request;
    std::memset(&request, 0, sizeof request);
    return request;
}

template <typename Answer>
Answer Take(xcb_connection_t* connection, unsigned sequence, Answer (*read)(std::span<const std::uint8_t>)) {
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(connection, sequence, &error);
    Answer answer = reply ? read(ReplyBytes(reply)) : Answer{};
    std::free(reply);
    std::free(error);
    return answer;
}

}  // namespace

xcb_extension_t* XcbRandrExtension() { return &randrExtension; }

void SelectRandrInput(xcb_connection_t* connection, std::uint32_t window, std::uint16_t mask) {
    auto request = Blank<xcb_randr_select_input_request_t>();
    request.window = window;
    request.enable = mask;
    Send(connection, request, XCB_RANDR_SELECT_INPUT, Answered::No);
}

unsigned AskRandrVersion(xcb_connection_t* connection, std::uint32_t major, std::uint32_t minor) {
    auto request = Blank<xcb_randr_query_version_request_t>();
    request.major_version = major;
    request.minor_version = minor;
    return Send(connection, request, XCB_RANDR_QUERY_VERSION, Answered::Yes);
}

unsigned AskRandrMonitors(xcb_connection_t* connection, std::uint32_t root) {
    auto request = Blank<xcb_randr_get_monitors_request_t>();
    request.window = root;
    request.get_active = 1;
    return Send(connection, request, XCB_RANDR_GET_MONITORS, Answered::Yes);
}

std::optional<RandrVersion> TakeRandrVersion(xcb_connection_t* connection, unsigned sequence) {
    return Take(connection, sequence, ReadRandrVersion);
}

RandrMonitors TakeRandrMonitors(xcb_connection_t* connection, unsigned sequence) {
    return Take(connection, sequence, ReadRandrMonitors);
}

}  // namespace vatro::platform::x11
