#include "platform/x11/randr_replies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vatro::platform::x11 {
namespace {

// The bytes of replies as a server would send them (in this machine's byte order, as libxcb
// hands them over), written field by field rather than through the header's structures, so
// the layout the reader assumes is checked against the protocol's own.
class Bytes {
public:
    Bytes& u8(std::uint8_t v) { return put(&v, 1); }
    Bytes& u16(std::uint16_t v) { return put(&v, 2); }
    Bytes& u32(std::uint32_t v) { return put(&v, 4); }
    Bytes& zeros(std::size_t n) {
        bytes_.resize(bytes_.size() + n);
        return *this;
    }
    // The reply's length field: the words beyond its first 32 bytes.
    Bytes& lengthInWords(std::uint32_t words) {
        std::memcpy(bytes_.data() + 4, &words, 4);
        return *this;
    }
    Bytes& lengthOfAll() { return lengthInWords(static_cast<std::uint32_t>((bytes_.size() - 32) / 4)); }
    std::vector<std::uint8_t> bytes_;

private:
    Bytes& put(const void* v, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(v);
        for (std::size_t i = 0; i < n; ++i) bytes_.push_back(p[i]);
        return *this;
    }
};

struct Monitor {
    std::int16_t x, y;
    std::uint16_t width, height;
    bool primary;
    std::uint16_t outputs;
};

Bytes MonitorsReply(std::uint32_t claimed, std::initializer_list<Monitor> monitors) {
    Bytes b;
    b.u8(1).u8(0).u16(7).u32(0).u32(0x1234).u32(claimed).u32(0).zeros(12);
    std::uint32_t atom = 300;
    for (const Monitor& m : monitors) {
        b.u32(atom++).u8(m.primary).u8(1).u16(m.outputs);
        b.u16(static_cast<std::uint16_t>(m.x)).u16(static_cast<std::uint16_t>(m.y)).u16(m.width).u16(m.height);
        b.u32(300).u32(200);
        for (std::uint16_t i = 0; i < m.outputs; ++i) b.u32(0x40 + i);
    }
    return b.lengthOfAll();
}

TEST(RandrReplies, ReadsTheMonitorsAndWhichIsPrimary) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> reply;
        std::vector<Rect> monitors;
        std::size_t primary;
    };
    const Case cases[] = {
        {"the second of two primary",
         MonitorsReply(2, {{0, 0, 1024, 768, false, 1}, {-1280, -200, 1280, 1024, true, 1}}).bytes_,
         {{0, 0, 1024, 768}, {-1280, -200, 1280, 1024}},
         1},
        {"none primary: the first",
         MonitorsReply(2, {{0, 0, 800, 600, false, 0}, {800, 0, 1920, 1080, false, 0}}).bytes_,
         {{0, 0, 800, 600}, {800, 0, 1920, 1080}},
         0},
        {"the last of those marked primary",
         MonitorsReply(3, {{0, 0, 10, 10, true, 0}, {10, 0, 20, 20, false, 0}, {30, 0, 30, 30, true, 0}}).bytes_,
         {{0, 0, 10, 10}, {10, 0, 20, 20}, {30, 0, 30, 30}},
         2},
        // The outputs between them must be stepped over to find the next.
        {"monitors with outputs",
         MonitorsReply(3, {{0, 0, 640, 480, false, 3}, {640, 0, 800, 600, true, 0}, {0, 480, 1440, 900, false, 2}})
             .bytes_,
         {{0, 0, 640, 480}, {640, 0, 800, 600}, {0, 480, 1440, 900}},
         1},
        {"the largest sizes the fields hold",
         MonitorsReply(1, {{32767, -32768, 65535, 65535, true, 0}}).bytes_, {{32767, -32768, 65535, 65535}}, 0},
        {"zero monitors", MonitorsReply(0, {}).bytes_, {}, 0},
        // Claimed, not sent: the bytes end before what the count claims.
        {"one monitor fewer than claimed", MonitorsReply(3, {{0, 0, 1024, 768, true, 1}, {1024, 0, 800, 600, false, 0}}).bytes_,
         {}, 0},
        {"a count no reply could hold", MonitorsReply(0xFFFFFFFF, {{0, 0, 1024, 768, true, 0}}).bytes_, {}, 0},
        {"a monitor cut inside it",
         [] {
             auto b = MonitorsReply(1, {{0, 0, 1024, 768, true, 0}}).bytes_;
             b.resize(b.size() - 8);
             return Bytes{b}.lengthOfAll().bytes_;
         }(),
         {}, 0},
        {"outputs beyond the end",
         [] {
             auto b = MonitorsReply(1, {{0, 0, 1024, 768, true, 2}}).bytes_;
             b[32 + 6] = 9;  // nine outputs claimed, two sent
             return b;
         }(),
         {}, 0},
        {"no more than a reply's head", Bytes{}.u8(1).zeros(31).bytes_, {}, 0},
        {"shorter than a reply's head", Bytes{}.u8(1).zeros(20).bytes_, {}, 0},
    };
    for (const Case& c : cases) {
        const RandrMonitors read = ReadRandrMonitors(c.reply);
        EXPECT_EQ(read.monitors, c.monitors) << c.name;
        EXPECT_EQ(read.primary, c.primary) << c.name;
    }
}

TEST(RandrReplies, TheReplysOwnLengthBoundsTheReading) {
    // Two whole monitors in the buffer, but the reply's length covers only the first: the
    // second is not the reply's, and the count of two is then more than it holds.
    Bytes b = MonitorsReply(2, {{0, 0, 1024, 768, false, 0}, {1024, 0, 800, 600, true, 0}});
    b.lengthInWords(6);
    const auto bytes = ReplyBytes(b.bytes_.data());
    EXPECT_EQ(bytes.size(), 32u + 24u);
    EXPECT_TRUE(ReadRandrMonitors(bytes).monitors.empty());

    b.lengthOfAll();
    EXPECT_EQ(ReadRandrMonitors(ReplyBytes(b.bytes_.data())).monitors.size(), 2u);
}

TEST(RandrReplies, ReadsTheVersion) {
    const auto reply = Bytes{}.u8(1).u8(0).u16(3).u32(0).u32(1).u32(6).zeros(16).bytes_;
    const auto version = ReadRandrVersion(ReplyBytes(reply.data()));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 1u);
    EXPECT_EQ(version->minor, 6u);
    EXPECT_FALSE(ReadRandrVersion(std::span(reply).first(31)));
}

}  // namespace
}  // namespace vatro::platform::x11
