/*
 * Turns a local time or date into text by walking a regional pattern. FormatTime and FormatDate
 * each hand Expand the letters they know, the longest run to take at once and a callback that
 * appends one field. Expand keeps the walk, the quoting and the plain copying in one place, so the
 * callbacks only choose a value and its width. Nothing is kept between calls.
 */
#include "ui/format.h"

#include <string_view>

namespace vatro::ui {

namespace {

std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    // The test also guards the unsigned subtraction: a number already wider than the field stays
    // whole, so 123 in width 2 gives "123".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// The first character of a UTF-8 text, so a designator such as "午前" is not cut mid-byte.
std::string_view FirstCharacter(std::string_view utf8) {
    if (utf8.empty()) return utf8;
    std::size_t length = 1;
    // UTF-8 continuation bytes have 10 as their top bits. For "午前" the loop stops at length 3,
    // where the second character starts.
    while (length < utf8.size() && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return utf8.substr(0, length);
}

// Walks the pattern; `field` gets each run of one of `letters` (at most `longest(letter)`
// long) and appends its text, everything else is copied.
template <typename Longest, typename Field>
std::string Expand(std::string_view pattern, std::string_view letters, Longest longest, Field field) {
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'') {
            ++i;
            // An unclosed quote runs to the end of the pattern, with its text copied as written.
            while (i < pattern.size()) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
        } else if (letters.find(c) != std::string_view::npos) {
            // The run is at least 1, so the walk moves on even for a single letter. With a limit
            // of 2, "HHH" at hour 5 makes two fields, "05" and "5".
            std::size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c && run < longest(c)) ++run;
            field(text, c, run);
            i += run;
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

}  // namespace

std::string FormatTime(const platform::LocalTime& t, const platform::Regional& r) {
    const std::string& designator = t.hour < 12 ? r.am : r.pm;
    // Hours 0 and 12 both read 12, and 13 reads 1.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return Expand(r.longTime, "Hhmst", [](char) { return std::size_t{2}; },
                  [&](std::string& text, char letter, std::size_t run) {
                      switch (letter) {
                          case 'H': text += Padded(t.hour, run); break;
                          case 'h': text += Padded(hour12, run); break;
                          case 'm': text += Padded(t.minute, run); break;
                          case 's': text += Padded(t.second, run); break;
                          case 't': text += run == 1 ? FirstCharacter(designator) : designator; break;
                      }
                  });
}

std::string FormatDate(const platform::LocalTime& t, const platform::Regional& r) {
    return Expand(r.shortDate, "dMy", [](char letter) { return std::size_t{letter == 'y' ? 4u : 2u}; },
                  [&](std::string& text, char letter, std::size_t run) {
                      switch (letter) {
                          case 'd': text += Padded(t.day, run); break;
                          case 'M': text += Padded(t.month, run); break;
                          // For 2007, y and yy both give "07", while yyy and yyyy give "2007".
                          case 'y': text += run <= 2 ? Padded(t.year % 100, 2) : Padded(t.year, 4); break;
                      }
                  });
}

}  // namespace vatro::ui
