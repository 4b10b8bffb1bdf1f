/*
 * Converts between wall-clock seconds and monotonic due times by arithmetic alone, keeping no
 * state. A timer gets its first target from FirstWallSecond(), turns it into a due time with
 * DueOfWallSecond(), and on each tick passes the target through StepWallSecond() for the next.
 */
#include "ui/wall_phase.h"

namespace vatro::ui {
namespace {

// Whole seconds toward minus infinity: wall times before 1970 are seconds too.
std::int64_t SecondOf(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

}  // namespace

std::int64_t FirstWallSecond(std::int64_t wallNowMs, int seconds) { return SecondOf(wallNowMs) + seconds; }

WallStep StepWallSecond(std::int64_t aimed, int seconds, std::int64_t wallNowMs) {
    const std::int64_t early = aimed * 1000 - wallNowMs;
    if (early > 0 && early < 1000) return {.wait = true, .second = aimed};
    const std::int64_t showing = SecondOf(wallNowMs);
    std::int64_t next = aimed + seconds;
    // Aiming at 10 with step 1, a tick at 10002 ms gives 11; at 14300 ms 11 has passed, so 15; at
    // 5000 ms 11 is too far ahead, so 6.
    if (next <= showing || next > showing + seconds) next = showing + seconds;
    return {.wait = false, .second = next};
}

std::int64_t DueOfWallSecond(std::int64_t second, std::int64_t wallOffsetMs) {
    return second * 1000 - wallOffsetMs + kAfterWallSecondMs;
}

}  // namespace vatro::ui
