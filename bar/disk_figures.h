// The figures and number texts of the disk-space display, free of any control or drive.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vatro {

// The error the percentage raises where extended floating point would trap; its message
// is what the standard error report shows.
class FloatingPointError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// Two truncating divisions by 1024, as the display has always done: -1 (an unreadable
// drive) gives 0.
std::int64_t BytesToMegabytes(std::int64_t bytes);

// The free share in whole percent, bit for bit what the 80-bit extended format with
// round-to-nearest-even gives: the quotient rounded to a 64-bit significand, times 100
// rounded again, then rounded to a whole number with halves going to even (59 of 200
// gives 29, not 30). Computed in integers so every compiler and processor agrees.
// Throws FloatingPointError when totalMB is 0, and when the result does not fit 64 bits.
std::int64_t FreePercentOf(std::int64_t freeMB, std::int64_t totalMB);

// Decimal digits, "-" when negative, no grouping.
std::string MegabyteText(std::int64_t mb);
std::string PercentText(std::int64_t percent);

// mb / 1024 gigabytes, computed exactly: below 100 in magnitude two significant digits
// (cut, then rounded up in magnitude on a next digit of 5 or more, trailing zeros
// dropped), from 100 on the whole number rounded half up in magnitude.
std::string GigabyteText(std::int64_t mb, std::string_view decimalSeparator);

}  // namespace vatro
