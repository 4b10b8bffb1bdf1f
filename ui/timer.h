// A form's timer. Due times advance by whole intervals, and a timer may fire again while
// its own handler still runs a modal loop, as window-system timers do. Where the platform
// keeps a wall clock, a timer of whole seconds fires just after its second boundaries
// (ui/wall_phase.h), so the clock shows each second as it begins. A timer runs
// from its creation unless it is stopped; started again, it counts its interval from then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/control.h"

namespace vatro::ui {

class Application;

class Timer {
public:
    Timer(Application& app, std::string name, int intervalMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // A running timer counts the new interval from now.
    void setInterval(int intervalMs);

    Handler onTimer;

    std::int64_t due() const { return due_; }
    // The timer is due at `now`: false when it waits a little longer for its wall second,
    // else it fires, and the next due time is set.
    bool fire(std::int64_t now);

private:
    Application& app_;
    std::string name_;
    int interval_;
    bool enabled_ = true;
    std::int64_t due_ = 0;
    // The wall second the timer fires at next, for a timer kept to the wall clock.
    std::optional<std::int64_t> wallSecond_;

    void restart();
};

}  // namespace vatro::ui
