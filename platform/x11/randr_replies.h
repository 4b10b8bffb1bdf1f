// RandR's answers read from the bytes the server sent, apart from the connection, so that a
// reply that is short or claims more than it holds is tested on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace vatro::platform::x11 {

struct RandrVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};

struct RandrMonitors {
    std::vector<Rect> monitors;  // in root coordinates, as the server lists them
    std::size_t primary = 0;     // the last one marked primary, else the first
};

// The bytes of a reply as libxcb hands it out: its 32 bytes and the 4-byte words its length
// counts beyond them.
std::span<const std::uint8_t> ReplyBytes(const void* reply);

// RRQueryVersion's answer; nothing when the bytes are too few for one.
std::optional<RandrVersion> ReadRandrVersion(std::span<const std::uint8_t> reply);

// RRGetMonitors' answer. A reply whose monitors do not fit in it is taken as telling none, so
// the screen's own size stands in rather than a list cut where the bytes ran out.
RandrMonitors ReadRandrMonitors(std::span<const std::uint8_t> reply);

}  // namespace vatro::platform::x11
