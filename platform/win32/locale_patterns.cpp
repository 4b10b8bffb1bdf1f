/*
 * Rewrites a pattern in one pass from left to right, taking each run of a repeated field letter as
 * one unit and building a new string. Quoted literals are copied whole before letters are
 * examined, so a letter inside quotes is not taken for a field. Time runs are only shortened,
 * while date runs may also be widened or dropped. No state is kept between calls.
 */
#include "platform/win32/locale_patterns.h"

#include <algorithm>

namespace vatro::platform::win32 {
namespace {

std::size_t RunLength(std::string_view s, std::size_t i) {
    std::size_t run = 1;
    while (i + run < s.size() && s[i + run] == s[i]) ++run;
    return run;
}

// A quoted literal, copied as it stands; returns the index after it.
std::size_t CopyQuoted(std::string_view s, std::size_t i, std::string& out) {
    std::size_t end = i + 1;
    while (end < s.size() && s[end] != '\'') ++end;
    // Steps past the closing quote; an unclosed literal reaches to the end of the pattern.
    if (end < s.size()) ++end;
    out.append(s.substr(i, end - i));
    return end;
}

bool IsField(char c) { return c == 'd' || c == 'M' || c == 'y' || c == 'g'; }

}  // namespace

std::string TimePattern(std::string_view windows) {
    std::string out;
    std::size_t i = 0;
    while (i < windows.size()) {
        char c = windows[i];
        if (c == '\'') {
            i = CopyQuoted(windows, i, out);
        } else if (c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't') {
            std::size_t run = RunLength(windows, i);
            out.append(std::min<std::size_t>(run, 2), c);
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string DatePattern(std::string_view windows) {
    std::string out;
    std::size_t i = 0;
    while (i < windows.size()) {
        char c = windows[i];
        if (c == '\'') {
            i = CopyQuoted(windows, i, out);
            continue;
        }
        if (!IsField(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t run = RunLength(windows, i);
        i += run;
        // Skipping stops at a quote, so a literal after a dropped name is kept.
        if ((c == 'd' && run >= 3) || c == 'g') {
            // The name's own separator goes with it: "dddd, d.M.yyyy" is "d.M.yyyy".
            while (i < windows.size() && !IsField(windows[i]) && windows[i] != '\'') ++i;
            continue;
        }
        if (c == 'M' && run >= 3) run = 2;
        // Runs of one or two become "yy", longer ones "yyyy".
        if (c == 'y') run = run <= 2 ? 2 : 4;
        out.append(run, c);
    }
    // What was left out may leave a separator dangling at the end.
    while (!out.empty() && (out.back() == ' ' || out.back() == ',')) out.pop_back();
    // "d.M.yyyy, dddd" has become "d.M.yyyy, " by the end of the pass and leaves here as
    // "d.M.yyyy".
    return out;
}

}  // namespace vatro::platform::win32
