// Reading and writing the words of scenario lines: numbers, sizes, durations, drive
// letters, the clock, dotted names and quoted texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vatro::sim {

// What a scenario may write, so that nothing it says overflows the program or the
// headless backend. Coordinates and offsets: far beyond any screen, small enough that a
// few of them added never overflow.
constexpr long long kMaxCoordinate = 1000000;
// A screen's or a monitor's side: a canvas of that square still fits in memory.
constexpr long long kMaxScreenSide = 8192;
// A drive's bytes: 1 EiB (1048576T).
constexpr std::int64_t kMaxDriveBytes = std::int64_t{1} << 60;
// One wait or delay, and all the waits of a scenario together.
constexpr std::int64_t kMaxSimulatedMs = 48LL * 3600 * 1000;
// Years the clock may be set to.
constexpr int kMinYear = 1, kMaxYear = 9999;

std::vector<std::string> SplitDots(const std::string& path);
std::optional<long long> ParseInt(const std::string& text);
// Bytes, optionally ending in K, M, G or T (powers of 1024), up to kMaxDriveBytes.
std::optional<std::int64_t> ParseBytes(const std::string& text);
// Milliseconds from 250ms, 1s, 2m, 1h, up to kMaxSimulatedMs.
std::optional<std::int64_t> ParseDuration(const std::string& text);
// "c:", "C:" or "c", as a lower-case letter.
std::optional<char> DriveLetter(const std::string& text);
// YYYY-MM-DD and HH:MM:SS with an optional .mmm of exactly three digits; years from
// kMinYear to kMaxYear.
std::optional<platform::LocalTime> ParseLocalTime(const std::string& date, const std::string& time);
std::optional<platform::Key> KeyNamed(const std::string& name);

// A word as a scenario would write it: quoted when it holds blanks, quotes or backslashes.
std::string Quote(const std::string& text);
std::string JoinWords(const std::vector<std::string>& words, std::size_t from = 0);

}  // namespace vatro::sim
