#include "tools/sim/words.h"

#include <cctype>
#include <cstdio>

namespace vatro::sim {

namespace {

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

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
        if (used != text.size()) return std::nullopt;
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
    if (!n || *n < 0) return std::nullopt;
    return *n * scale;
}

std::optional<std::int64_t> ParseDuration(const std::string& text) {
    std::size_t split = 0;
    while (split < text.size() && std::isdigit(static_cast<unsigned char>(text[split]))) ++split;
    auto n = ParseInt(text.substr(0, split));
    std::string unit = text.substr(split);
    if (!n) return std::nullopt;
    if (unit == "ms") return *n;
    if (unit == "s") return *n * 1000;
    if (unit == "m") return *n * 60000;
    if (unit == "h") return *n * 3600000;
    return std::nullopt;
}

std::optional<char> DriveLetter(const std::string& text) {
    if (text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])))
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return std::nullopt;
}

std::optional<platform::LocalTime> ParseLocalTime(const std::string& date, const std::string& time) {
    platform::LocalTime t;
    int ms = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &t.year, &t.month, &t.day) != 3 ||
        std::sscanf(time.c_str(), "%d:%d:%d.%d", &t.hour, &t.minute, &t.second, &ms) < 3)
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) return std::nullopt;
    if (ms < 0 || ms > 999) return std::nullopt;
    auto dot = time.find('.');
    if (dot != std::string::npos && time.size() - dot - 1 != 3) return std::nullopt;
    t.millisecond = ms;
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
    return std::nullopt;
}

std::string Quote(const std::string& text) {
    bool plain = !text.empty() && text.find_first_of(" \t\"\\") == std::string::npos;
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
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
