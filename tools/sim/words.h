// Reading and writing the words of scenario lines: numbers, sizes, durations, drive
// letters, the clock, dotted names and quoted texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vatro::sim {

std::vector<std::string> SplitDots(const std::string& path);
std::optional<long long> ParseInt(const std::string& text);
// Bytes, optionally ending in K, M, G or T (powers of 1024).
std::optional<std::int64_t> ParseBytes(const std::string& text);
// Milliseconds from 250ms, 1s, 2m, 1h.
std::optional<std::int64_t> ParseDuration(const std::string& text);
// "c:", "C:" or "c", as a lower-case letter.
std::optional<char> DriveLetter(const std::string& text);
// YYYY-MM-DD and HH:MM:SS with an optional .mmm of exactly three digits.
std::optional<platform::LocalTime> ParseLocalTime(const std::string& date, const std::string& time);
std::optional<platform::Key> KeyNamed(const std::string& name);

// A word as a scenario would write it: quoted when it holds blanks, quotes or backslashes.
std::string Quote(const std::string& text);
std::string JoinWords(const std::vector<std::string>& words, std::size_t from = 0);

}  // namespace vatro::sim
