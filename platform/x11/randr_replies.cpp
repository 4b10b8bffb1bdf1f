#include "platform/x11/randr_replies.h"

#include <xcb/randr.h>

#include <cstring>

namespace vatro::platform::x11 {
namespace {

// Every reply begins with 32 bytes, its length counting the words that follow them.
constexpr std::size_t kReplyHead = 32;
static_assert(sizeof(xcb_generic_reply_t) <= kReplyHead);
static_assert(sizeof(xcb_randr_query_version_reply_t) == kReplyHead);
static_assert(sizeof(xcb_randr_get_monitors_reply_t) == kReplyHead);
// Each monitor is this, then one output number for each it counts.
static_assert(sizeof(xcb_randr_monitor_info_t) == 24);
static_assert(sizeof(xcb_randr_output_t) == 4);

// Copied out rather than pointed at, since the bytes have no alignment to rely on.
template <typename T>
T Read(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace

std::span<const std::uint8_t> ReplyBytes(const void* reply) {
    const auto* bytes = static_cast<const std::uint8_t*>(reply);
    const auto head = Read<xcb_generic_reply_t>({bytes, kReplyHead}, 0);
    return {bytes, kReplyHead + std::size_t{4} * head.length};
}

std::optional<RandrVersion> ReadRandrVersion(std::span<const std::uint8_t> reply) {
    if (reply.size() < kReplyHead) return std::nullopt;
    const auto version = Read<xcb_randr_query_version_reply_t>(reply, 0);
    return RandrVersion{version.major_version, version.minor_version};
}

RandrMonitors ReadRandrMonitors(std::span<const std::uint8_t> reply) {
    RandrMonitors result;
    if (reply.size() < kReplyHead) return result;
    const auto head = Read<xcb_randr_get_monitors_reply_t>(reply, 0);
    std::size_t offset = kReplyHead;
    for (std::uint32_t i = 0; i < head.nMonitors; ++i) {
        if (reply.size() - offset < sizeof(xcb_randr_monitor_info_t)) return {};
        const auto monitor = Read<xcb_randr_monitor_info_t>(reply, offset);
        offset += sizeof monitor;
        const std::size_t outputs = std::size_t{monitor.nOutput} * sizeof(xcb_randr_output_t);
        if (reply.size() - offset < outputs) return {};
        offset += outputs;
        if (monitor.primary) result.primary = result.monitors.size();
        result.monitors.push_back({monitor.x, monitor.y, monitor.width, monitor.height});
    }
    return result;
}

}  // namespace vatro::platform::x11
