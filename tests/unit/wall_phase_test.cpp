// Timers of whole seconds on a wall clock: each tick just after the second boundary, the
// second shown never the same twice nor skipped by the timer, whatever the clock does.
#include "ui/wall_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace vatro {
namespace {

TEST(WallPhase, StepsFromTheSecondAimedAtByWhatTheWallClockReads) {
    struct Case {
        const char* what;
        std::int64_t aimed;
        int seconds;
        std::int64_t wallNowMs;
        bool wait;
        std::int64_t next;
    };
    const Case cases[] = {
        {"on time", 100, 1, 100'002, false, 101},
        {"late, within the second", 100, 1, 100'950, false, 101},
        {"late by more than a second", 100, 1, 101'500, false, 102},
        {"a millisecond early: clocks drifted", 100, 1, 99'999, true, 100},
        {"clock set back half a second", 100, 1, 99'500, true, 100},
        {"clock set back an hour", 100, 1, 100'002 - 3'600'000, false, -3'499},
        {"clock set forward an hour", 100, 1, 3'700'002, false, 3'701},
        {"ten seconds, on time", 100, 10, 100'002, false, 110},
        {"ten seconds, after a suspend", 100, 10, 195'300, false, 205},
        {"before 1970", -5, 1, -4'998, false, -4},
    };
    for (const Case& c : cases) {
        const ui::WallStep step = ui::StepWallSecond(c.aimed, c.seconds, c.wallNowMs);
        EXPECT_EQ(step.wait, c.wait) << c.what;
        EXPECT_EQ(step.second, c.next) << c.what;
    }
    // The first tick: the next boundary for one second, never a whole second's wait at a
    // boundary, and within its interval for longer timers.
    EXPECT_EQ(ui::FirstWallSecond(100'300, 1), 101);
    EXPECT_EQ(ui::FirstWallSecond(100'000, 1), 101);
    EXPECT_EQ(ui::FirstWallSecond(100'999, 10), 110);
    EXPECT_EQ(ui::FirstWallSecond(-1, 1), 0);
    EXPECT_EQ(ui::DueOfWallSecond(101, 99'000), 2'000 + ui::kAfterWallSecondMs);
}

// The headless machine with a wall clock whose offset a test sets, as a real backend has.
class WallClockPlatform : public platform::headless::HeadlessPlatform {
public:
    std::optional<std::int64_t> wallClockOffsetMs() override { return offset; }
    std::int64_t offset = 1'781'524'800'437;   // the monotonic clock's 0 falls mid-second
};

TEST(WallPhase, TheBarsTimersTickTogetherJustAfterEachSecondWhateverTheClockDoes) {
    WallClockPlatform platform;
    ui::Application app{platform};
    ui::Form form{app, "Probe"};
    ui::Timer& clock = form.addTimer("Clock", 1000);
    ui::Timer& disk = form.addTimer("Disk", 10000);
    std::vector<std::int64_t> shown;        // the wall time of every clock tick
    std::vector<std::int64_t> clockTicks, diskTicks;
    clock.onTimer = [&] {
        clockTicks.push_back(platform.monotonicMs());
        shown.push_back(platform.monotonicMs() + platform.offset);
    };
    disk.onTimer = [&] { diskTicks.push_back(platform.monotonicMs()); };
    auto run = [&](std::int64_t ms) {
        const std::int64_t until = platform.monotonicMs() + ms;
        platform.advanceBy(ms);
        while (platform.monotonicMs() < until) app.processEvents();
    };

    run(30'000);
    // The first tick comes at the first boundary, 563 ms after the start, not a second later.
    ASSERT_FALSE(clockTicks.empty());
    EXPECT_EQ(clockTicks.front(), 563 + ui::kAfterWallSecondMs);
    ASSERT_EQ(shown.size(), 30u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i] % 1000, ui::kAfterWallSecondMs) << "tick " << i;
        if (i > 0) {
            EXPECT_EQ(shown[i] / 1000, shown[i - 1] / 1000 + 1) << "tick " << i;
        }
    }
    // Every refresh of the disk falls in a clock tick's wake: no wake of its own.
    ASSERT_EQ(diskTicks.size(), 3u);
    for (std::int64_t t : diskTicks) EXPECT_NE(std::find(clockTicks.begin(), clockTicks.end(), t), clockTicks.end());

    // The clock is set back by 400 ms: the tick waits for the boundary instead of showing
    // the last second again.
    shown.clear();
    platform.offset -= 400;
    run(3'000);
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i] % 1000, ui::kAfterWallSecondMs) << "after setting back, tick " << i;
        if (i > 0) {
            EXPECT_EQ(shown[i] / 1000, shown[i - 1] / 1000 + 1);
        }
    }

    // Set forward by 1.3 s (or a suspend, where the monotonic clock stood still): the one
    // tick that comes late shows the second of then, and the next ones are back on the
    // boundaries.
    shown.clear();
    platform.offset += 1300;
    run(4'000);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0] % 1000, 302);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i] % 1000, ui::kAfterWallSecondMs) << "after setting forward, tick " << i;
        EXPECT_EQ(shown[i] / 1000, shown[i - 1] / 1000 + 1);
    }
}

TEST(WallPhase, WithoutAWallClockTimersKeepTheirOwnPhase) {
    // The headless backend's virtual time: a second's timer ticks a whole interval after
    // its creation, as scenarios expect.
    platform::headless::HeadlessPlatform platform;
    ui::Application app{platform};
    ui::Form form{app, "Probe"};
    const std::int64_t made = platform.monotonicMs();
    ui::Timer& timer = form.addTimer("Clock", 1000);
    EXPECT_EQ(timer.due(), made + 1000);
    EXPECT_TRUE(timer.fire(made + 1000));
    EXPECT_EQ(timer.due(), made + 2000);
}

}  // namespace
}  // namespace vatro
