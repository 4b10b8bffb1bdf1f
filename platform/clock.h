// The wall clock and the user's regional settings.
#pragma once

#include <string>

namespace vatro::platform {

struct LocalTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The user's regional settings, in the framework's own pattern language:
// time: H HH h hh mm ss tt (anything else literal); date: d dd M MM yy yyyy.
struct Regional {
    std::string longTime = "H.mm.ss";
    std::string shortDate = "d.M.yyyy";
    std::string decimalSeparator = ".";
    std::string am = "AM";
    std::string pm = "PM";
    friend bool operator==(const Regional&, const Regional&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime localTime() = 0;
    // As the system has them now; a change is announced as AppEvents::regionalSettingsChanged.
    virtual Regional regional() = 0;
};

}  // namespace vatro::platform
