#include "ui/timer.h"

#include "ui/application.h"

namespace vatro::ui {

Timer::Timer(Application& app, std::string name, int intervalMs)
    : app_(app), name_(std::move(name)), interval_(intervalMs > 0 ? intervalMs : 1000) {
    due_ = app_.now() + interval_;
    app_.addTimer(*this);
}

Timer::~Timer() { app_.removeTimer(*this); }

void Timer::fired(std::int64_t now) {
    due_ += interval_;
    // After a long stall (a suspended machine) the timer fires once, not once per interval.
    if (due_ <= now) due_ = now + interval_;
}

}  // namespace vatro::ui
