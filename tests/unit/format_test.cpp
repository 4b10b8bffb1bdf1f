/*
 * Checks the text that FormatTime and FormatDate make from a clock reading and the patterns in a
 * Regional. At and On build the readings, each table row goes through a fresh Regional with one
 * pattern set, and the last test leaves Regional at its defaults. Pattern letters become fields,
 * quoted text is copied, and separators pass through.
 */
#include "ui/format.h"

#include <gtest/gtest.h>

namespace vatro::ui {
namespace {

// The date is fixed because no time pattern below takes anything from it.
platform::LocalTime At(int hour, int minute, int second) {
    platform::LocalTime t;
    t.year = 2026;
    t.month = 6;
    t.day = 15;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// The time fields keep LocalTime's defaults; a test that needs a time sets it afterwards.
platform::LocalTime On(int year, int month, int day) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
}

TEST(FormatTime, Patterns) {
    struct Case {
        const char* pattern;
        int hour, minute, second;
        const char* text;
    };
    // Hours 0 and 12 both read 12 on the twelve-hour clock, as AM and PM, and 13 reads 1. A run of
    // more than two letters is taken in pieces: HHH at 7 gives 07, then 7. Inside quotes a doubled
    // quote yields one, and a quote left open runs to the end.
    const Case cases[] = {
        {"H.mm.ss", 9, 5, 7, "9.05.07"},
        {"H.mm.ss", 0, 0, 0, "0.00.00"},
        {"H.mm.ss", 23, 59, 59, "23.59.59"},
        {"HH:mm:ss", 9, 5, 7, "09:05:07"},
        {"HH:mm:ss", 0, 0, 0, "00:00:00"},
        {"H:m:s", 9, 5, 7, "9:5:7"},
        {"h.mm.ss tt", 9, 5, 7, "9.05.07 AM"},
        {"h:mm:ss tt", 0, 0, 0, "12:00:00 AM"},
        {"h:mm:ss tt", 12, 0, 0, "12:00:00 PM"},
        {"h:mm:ss tt", 11, 59, 59, "11:59:59 AM"},
        {"h:mm:ss tt", 13, 1, 2, "1:01:02 PM"},
        {"hh:mm:ss tt", 13, 1, 2, "01:01:02 PM"},
        {"tt h:mm:ss", 21, 30, 0, "PM 9:30:00"},
        {"h:mm:ss t", 3, 4, 5, "3:04:05 A"},
        {"HHH", 7, 0, 0, "077"},
        {"'klo' H.mm", 9, 5, 7, "klo 9.05"},
        {"H 'h''m' mm", 9, 5, 7, "9 h'm 05"},
        {"H.mm 'open", 9, 5, 7, "9.05 open"},
    };
    for (const Case& c : cases) {
        platform::Regional regional;
        regional.longTime = c.pattern;
        EXPECT_EQ(FormatTime(At(c.hour, c.minute, c.second), regional), c.text)
            << c.pattern << " at " << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// A single t takes the designator's first character, not its first byte, so three of the six bytes
// remain. An empty designator adds nothing, but the blank before it stays.
TEST(FormatTime, UsesTheRegionalDesignators) {
    platform::Regional regional;
    regional.longTime = "tt h:mm:ss";
    regional.am = "\xE5\x8D\x88\xE5\x89\x8D";  // Two three-byte characters.
    regional.pm = "ip.";
    EXPECT_EQ(FormatTime(At(8, 0, 0), regional), "\xE5\x8D\x88\xE5\x89\x8D 8:00:00");
    EXPECT_EQ(FormatTime(At(20, 0, 0), regional), "ip. 8:00:00");
    regional.longTime = "t h";
    EXPECT_EQ(FormatTime(At(8, 0, 0), regional), "\xE5\x8D\x88 8");
    regional.am.clear();
    regional.longTime = "h:mm tt";
    EXPECT_EQ(FormatTime(At(8, 0, 0), regional), "8:00 ");
}

TEST(FormatDate, Patterns) {
    struct Case {
        const char* pattern;
        int year, month, day;
        const char* text;
    };
    // One or two y give the last two digits of the year, so 2000 reads 00, while yyyy pads 999 to
    // 0999. No day names exist here: dddd is dd twice, and day 5 reads 0505.
    const Case cases[] = {
        {"d.M.yyyy", 2026, 6, 15, "15.6.2026"},
        {"d.M.yyyy", 2026, 1, 5, "5.1.2026"},
        {"dd.MM.yyyy", 2026, 1, 5, "05.01.2026"},
        {"yyyy-MM-dd", 2026, 12, 31, "2026-12-31"},
        {"M/d/yy", 2009, 3, 7, "3/7/09"},
        {"d.M.y", 2000, 3, 7, "7.3.00"},
        {"yyyy", 999, 1, 1, "0999"},
        {"d. 'of' M", 2026, 6, 15, "15. of 6"},
        {"dddd", 2026, 6, 5, "0505"},
    };
    for (const Case& c : cases) {
        platform::Regional regional;
        regional.shortDate = c.pattern;
        EXPECT_EQ(FormatDate(On(c.year, c.month, c.day), regional), c.text) << c.pattern;
    }
}

TEST(Format, DefaultsOfTheRegionalSettings) {
    platform::LocalTime t = On(2026, 6, 15);
    t.hour = 9;
    t.minute = 5;
    t.second = 7;
    EXPECT_EQ(FormatTime(t, platform::Regional{}), "9.05.07");
    EXPECT_EQ(FormatDate(t, platform::Regional{}), "15.6.2026");
}

}  // namespace
}  // namespace vatro::ui
