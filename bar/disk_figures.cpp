#include "bar/disk_figures.h"

#include <bit>

namespace vatro {

namespace {

// A non-negative binary floating-point value significand * 2^exponent with the 64-bit
// significand of the x87 extended format; the top bit is set unless the value is 0.
// Plain 64-bit integers do all the work because the 32-bit Windows build has no
// 128-bit type and `long double` differs between compilers.
struct Extended {
    std::uint64_t significand = 0;
    int exponent = 0;
};

// The bits below the significand are summarised as the first of them (guard) and
// whether any later one is set (sticky), which is all nearest-even rounding needs.
Extended RoundNearestEven(Extended value, bool guard, bool sticky) {
    if (guard && (sticky || (value.significand & 1) != 0)) {
        ++value.significand;
        if (value.significand == 0) {
            value.significand = std::uint64_t{1} << 63;
            ++value.exponent;
        }
    }
    return value;
}

// Long division one bit at a time, so no intermediate ever needs more than 64 bits.
Extended Divide(std::uint64_t dividend, std::uint64_t divisor) {
    Extended q;
    std::uint64_t whole = dividend / divisor;
    std::uint64_t rest = dividend % divisor;
    q.significand = whole;
    int bits = std::bit_width(whole);
    auto nextBit = [&] {
        bool carry = (rest >> 63) != 0;
        rest <<= 1;
        bool bit = carry || rest >= divisor;
        if (bit) rest -= divisor;  // Wraps back into range exactly when carry was set.
        return bit;
    };
    while (bits < 64) {
        q.significand = (q.significand << 1) | (nextBit() ? 1 : 0);
        --q.exponent;
        if (q.significand != 0) ++bits;
    }
    bool guard = nextBit();
    return RoundNearestEven(q, guard, rest != 0);
}

Extended TimesHundred(Extended value) {
    // The 71-bit product as high and low words, built from 32-bit halves.
    std::uint64_t upper = (value.significand >> 32) * 100;
    std::uint64_t lower = (value.significand & 0xFFFFFFFFu) * 100;
    std::uint64_t low = lower + (upper << 32);
    std::uint64_t high = (upper >> 32) + (low < lower ? 1 : 0);
    if (high == 0) return value;  // Only 0 stays within 64 bits; a set top bit times 100 spills.
    int spill = std::bit_width(high);
    Extended product;
    product.significand = (high << (64 - spill)) | (low >> spill);
    product.exponent = value.exponent + spill;
    bool guard = ((low >> (spill - 1)) & 1) != 0;
    bool sticky = (low & ((std::uint64_t{1} << (spill - 1)) - 1)) != 0;
    return RoundNearestEven(product, guard, sticky);
}

// What storing the value as a 64-bit integer gives; false where the x87 would signal an
// invalid operation because the magnitude does not fit.
bool ToInteger(Extended value, bool negative, std::uint64_t& magnitude) {
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (value.exponent > 0) return false;  // At least 2^64.
    int drop = -value.exponent;
    if (drop == 0) {
        magnitude = value.significand;
    } else if (drop > 64) {
        magnitude = 0;  // Below a half.
    } else {
        magnitude = drop == 64 ? 0 : value.significand >> drop;
        bool guard = ((value.significand >> (drop - 1)) & 1) != 0;
        bool sticky = drop > 1 && (value.significand & ((std::uint64_t{1} << (drop - 1)) - 1)) != 0;
        if (guard && (sticky || (magnitude & 1) != 0)) ++magnitude;
    }
    return magnitude <= limit;
}

std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

}  // namespace

std::int64_t BytesToMegabytes(std::int64_t bytes) {
    return bytes / 1024 / 1024;
}

std::int64_t FreePercentOf(std::int64_t freeMB, std::int64_t totalMB) {
    if (totalMB == 0) {
        throw FloatingPointError(freeMB == 0 ? "Invalid floating point operation"
                                             : "Floating point division by zero");
    }
    if (freeMB == 0) return 0;
    bool negative = (freeMB < 0) != (totalMB < 0);
    Extended percent = TimesHundred(Divide(Magnitude(freeMB), Magnitude(totalMB)));
    std::uint64_t magnitude = 0;
    if (!ToInteger(percent, negative, magnitude)) {
        throw FloatingPointError("Invalid floating point operation");
    }
    return negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

std::string MegabyteText(std::int64_t mb) {
    return std::to_string(mb);
}

std::string PercentText(std::int64_t percent) {
    return std::to_string(percent);
}

std::string GigabyteText(std::int64_t mb, std::string_view decimalSeparator) {
    // A 1024th of a gigabyte is exactly 9765625 units of 10^-10, so ten fraction digits
    // hold every value without error.
    constexpr std::uint64_t fractionScale = 10'000'000'000;
    constexpr std::uint64_t unitsPerMegabyte = fractionScale / 1024;
    std::uint64_t magnitude = Magnitude(mb);
    std::uint64_t whole = magnitude / 1024;
    std::uint64_t rest = magnitude % 1024;
    std::string text = mb < 0 ? "-" : "";

    if (whole >= 100) {
        return text + std::to_string(whole + (rest >= 512 ? 1 : 0));
    }
    if (magnitude == 0) return "0";

    std::uint64_t scaled = whole * fractionScale + rest * unitsPerMegabyte;
    std::uint64_t cut = 1;
    while (scaled / cut >= 100) cut *= 10;
    std::uint64_t digits = scaled / cut;
    if (cut > 1 && scaled % cut >= cut / 2) ++digits;
    std::uint64_t rounded = digits * cut;  // 99.5 and up become exactly 100.

    text += std::to_string(rounded / fractionScale);
    std::string fraction = std::to_string(rounded % fractionScale);
    fraction.insert(0, 10 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

}  // namespace vatro
