// Where a timer of whole seconds fires when the platform keeps a wall clock: just after the
// wall clock's second boundary, so a clock tick shows the second that has just begun and not
// the one a fixed phase set at start would give. Pure, so the rule is tested on its own.
#pragma once

#include <cstdint>

namespace vatro::ui {

// How far after the boundary a timer is due: enough that the monotonic and the wall clock,
// read a little apart, never put the tick before it.
constexpr std::int64_t kAfterWallSecondMs = 2;

// The wall second (seconds since the epoch) a timer of `seconds` made at wall time wallNowMs
// first aims at: its first tick comes at most `seconds` later, the next boundary for a
// one-second timer.
std::int64_t FirstWallSecond(std::int64_t wallNowMs, int seconds);

// The timer is due for the wall second `aimed` and the wall clock reads wallNowMs.
struct WallStep {
    // The boundary lies less than a second ahead (the clocks drifted apart, or the clock was
    // set back a little): wait for it, as a tick now would show the last second again.
    bool wait = false;
    // The second to aim at: `aimed` itself when waiting, else the next one, `seconds` later.
    // A late tick (a busy loop, a suspended machine, the clock set forward) and a clock set
    // back by more than a second aim anew from the second that shows now, so no second is
    // shown twice or skipped by the timer itself.
    std::int64_t second = 0;
};
WallStep StepWallSecond(std::int64_t aimed, int seconds, std::int64_t wallNowMs);

// The monotonic time at which the timer aimed at `second` is due, given the wall clock minus
// the monotonic clock.
std::int64_t DueOfWallSecond(std::int64_t second, std::int64_t wallOffsetMs);

}  // namespace vatro::ui
