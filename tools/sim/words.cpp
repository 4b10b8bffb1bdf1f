/*
 * Turns single words of a scenario into checked values, and values back into words. The parsers
 * share one contract: a word of the wrong shape or out of range gives an empty result rather than
 * an exception or a clamped value. Sizes and durations build on ParseInt, dates and times on
 * Fields, and Quote writes words so that SplitWords reads the same text back.
 */
#include "tools/sim/words.h"

#include <cctype>

namespace vatro::sim {

namespace {

// `month` must be 1 to 12, since it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Empty parts are kept: "a..b" gives three parts, and an empty path gives one empty part, so the
// result has at least one.
std::vector<std::string> SplitDots(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '.') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::optional<long long> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use; requiring the whole text to be used
        // refuses "12x".
        if (used != text.size()) return std::nullopt;
        // A text without a number and a number beyond long long both arrive in the catch below as
        // exceptions.
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> ParseBytes(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::int64_t scale = 1;
    std::string digits = text;
    switch (std::toupper(static_cast<unsigned char>(text.back()))) {
        case 'K': scale = 1LL << 10; break;
        case 'M': scale = 1LL << 20; break;
        case 'G': scale = 1LL << 30; break;
        case 'T': scale = 1LL << 40; break;
        default: break;
    }
    if (scale != 1) digits.pop_back();
    auto n = ParseInt(digits);
    // The limit is divided rather than the number multiplied, so the product below cannot
    // overflow: with T, n may be at most 2^60 / 2^40 = 1048576. A lone "K" leaves no digits and
    // fails in ParseInt.
    if (!n || *n < 0 || *n > kMaxDriveBytes / scale) return std::nullopt;
    return *n * scale;
}

std::optional<std::int64_t> ParseDuration(const std::string& text) {
    std::size_t split = 0;
    while (split < text.size() && std::isdigit(static_cast<unsigned char>(text[split]))) ++split;
    auto n = ParseInt(text.substr(0, split));
    std::string unit = text.substr(split);
    // Units are matched exactly and in lower case; a missing or unknown one gives 0, which the
    // next line refuses before it divides by it. "2m" gives 2 * 60000 = 120000, and "49h" fails
    // because 172800000 / 3600000 allows 48.
    std::int64_t scale = unit == "ms" ? 1 : unit == "s" ? 1000 : unit == "m" ? 60000 : unit == "h" ? 3600000 : 0;
    if (!n || scale == 0 || *n < 0 || *n > kMaxSimulatedMs / scale) return std::nullopt;
    return *n * scale;
}

std::optional<char> DriveLetter(const std::string& text) {
    // The cast matters for bytes above 127: where char is signed they would reach isalpha as
    // negative values, which it does not accept.
    if (text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])))
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return std::nullopt;
}

namespace {

// Whole numbers separated by `separator`, each of digits only (no sign, no blanks) and
// short enough to hold in an int.
std::optional<std::vector<int>> Fields(const std::string& text, char separator) {
    std::vector<int> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Nine digits reach at most 999999999, below the int limit of 2147483647, so stoi cannot
        // throw. The empty check refuses doubled, leading and trailing separators.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        fields.push_back(std::stoi(part));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

}  // namespace

std::optional<platform::LocalTime> ParseLocalTime(const std::string& date, const std::string& time) {
    platform::LocalTime t;
    auto day = Fields(date, '-');
    auto dot = time.find('.');
    // Without a dot, `dot` is npos and substr takes the whole time.
    auto clock = Fields(time.substr(0, dot), ':');
    if (!day || day->size() != 3 || !clock || clock->size() != 3) return std::nullopt;
    t.year = (*day)[0], t.month = (*day)[1], t.day = (*day)[2];
    t.hour = (*clock)[0], t.minute = (*clock)[1], t.second = (*clock)[2];
    if (dot != std::string::npos) {
        auto ms = Fields(time.substr(dot + 1), ':');
        // Fields serves here as the digits-only check. For "12:00:00.250" the length is 12 - 8 - 1
        // = 3; ".5" is refused rather than read as 5 ms.
        if (!ms || ms->size() != 1 || time.size() - dot - 1 != 3) return std::nullopt;
        t.millisecond = (*ms)[0];
    }
    if (t.year < kMinYear || t.year > kMaxYear) return std::nullopt;
    // The month is checked first because DaysInMonth relies on it.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    // No lower bounds are needed, as Fields yields no negative numbers.
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::optional<platform::Key> KeyNamed(const std::string& name) {
    if (name == "Up") return platform::Key::Up;
    if (name == "Down") return platform::Key::Down;
    if (name == "Enter") return platform::Key::Enter;
    if (name == "Escape") return platform::Key::Escape;
    if (name == "Space") return platform::Key::Space;
    if (name == "Tab") return platform::Key::Tab;
    if (name == "Shift+Tab") return platform::Key::ShiftTab;
    if (name == "Left") return platform::Key::Left;
    if (name == "Right") return platform::Key::Right;
    if (name == "Menu" || name == "Shift+F10") return platform::Key::ContextMenu;
    if (name == "F4" || name == "Alt+Down" || name == "Alt+Up") return platform::Key::DropDown;
    return std::nullopt;
}

std::string Quote(const std::string& text) {
    // An empty text must be quoted too, or it would vanish when the line is split again.
    bool plain = !text.empty() && text.find_first_of(" \t\"\\") == std::string::npos;
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Backslashes are doubled as well as quotes: C:\x becomes "C:\\x", which SplitWords turns
        // back into C:\x.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) text += ' ';
        text += Quote(words[i]);
    }
    return text;
}

}  // namespace vatro::sim
