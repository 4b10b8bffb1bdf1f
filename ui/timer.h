// A form's timer. Due times advance by whole intervals, and a timer may fire again while
// its own handler still runs a modal loop, as window-system timers do.
#pragma once

#include <cstdint>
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

    Handler onTimer;

    std::int64_t due() const { return due_; }
    void fired(std::int64_t now);

private:
    Application& app_;
    std::string name_;
    int interval_;
    std::int64_t due_ = 0;
};

}  // namespace vatro::ui
