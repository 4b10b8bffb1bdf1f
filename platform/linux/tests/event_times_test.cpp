#include "platform/linux/event_times.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vatro::platform::linux_desktop {
namespace {

constexpr std::int64_t kLap = std::int64_t{1} << 32;

// A double click across the 32-bit wrap (49.7 days of server time) stays 250 ms apart, and
// later laps keep counting; a stamp a little older than the last one (events of two devices
// interleaved) is no wrap.
TEST(EventTimes, CountOnAcrossTheThirtyTwoBitWrap) {
    EventTimes times;
    EXPECT_EQ(times.last(), 0u);
    EXPECT_EQ(times.unwrap(1000), 1000);
    EXPECT_EQ(times.unwrap(900), 900);
    const std::int64_t press = times.unwrap(0xffffff80u);
    const std::int64_t second = times.unwrap(0x7au);
    EXPECT_EQ(press, 0xffffff80);
    EXPECT_EQ(second, kLap + 0x7a);
    EXPECT_EQ(second - press, 250);
    EXPECT_EQ(times.last(), 0x7au);
    EXPECT_EQ(times.unwrap(0x40u), kLap + 0x40);
    EXPECT_EQ(times.unwrap(0x80000000u), kLap + 0x80000000);
    EXPECT_EQ(times.unwrap(0xfffffff0u), kLap + 0xfffffff0);
    EXPECT_EQ(times.unwrap(5), 2 * kLap + 5);
}

// Exactly half the range back is still an older event; one more is the next lap.
TEST(EventTimes, HalfTheRangeBackIsTheBoundary) {
    EventTimes older;
    older.unwrap(0x80000010u);
    EXPECT_EQ(older.unwrap(0x10u), 0x10);
    EventTimes next;
    next.unwrap(0x80000011u);
    EXPECT_EQ(next.unwrap(0x10u), kLap + 0x10);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
