#include "ui/timer.h"

#include "ui/application.h"
#include "ui/wall_phase.h"

namespace vatro::ui {

Timer::Timer(Application& app, std::string name, int intervalMs)
    : app_(app), name_(std::move(name)), interval_(intervalMs > 0 ? intervalMs : 1000) {
    const std::int64_t now = app_.now();
    due_ = now + interval_;
    if (interval_ % 1000 == 0)
        if (auto offset = app_.platform().wallClockOffsetMs()) {
            wallSecond_ = FirstWallSecond(now + *offset, interval_ / 1000);
            due_ = DueOfWallSecond(*wallSecond_, *offset);
        }
    app_.addTimer(*this);
}

Timer::~Timer() { app_.removeTimer(*this); }

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) restart();
}

void Timer::setInterval(int intervalMs) {
    interval_ = intervalMs > 0 ? intervalMs : 1000;
    restart();
}

void Timer::restart() {
    wallSecond_.reset();
    due_ = app_.now() + interval_;
}

bool Timer::fire(std::int64_t now) {
    if (wallSecond_)
        if (auto offset = app_.platform().wallClockOffsetMs()) {
            // Read afresh at every tick: the offset moves after a suspend, a clock change or
            // as the wall clock is slewed, and the next tick follows it.
            const WallStep step = StepWallSecond(*wallSecond_, interval_ / 1000, now + *offset);
            wallSecond_ = step.second;
            due_ = DueOfWallSecond(step.second, *offset);
            return !step.wait;
        }
    due_ += interval_;
    // After a long stall (a suspended machine) the timer fires once, not once per interval.
    if (due_ <= now) due_ = now + interval_;
    return true;
}

}  // namespace vatro::ui
