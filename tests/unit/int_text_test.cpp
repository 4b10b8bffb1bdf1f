/*
 * Checks which texts ParseSettingInt accepts as a 32-bit signed integer, in decimal or in
 * hexadecimal after $ or 0x. The whole text must be a number; anything else gives nullopt, with no
 * partial result and no clamping to the range.
 */
#include "settings/int_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vatro {
namespace {

struct IntCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ParseSettingInt, AcceptsExactlyTheStoredIntegerSyntax) {
    // Leading blanks are allowed, trailing ones are not. Decimal values must lie within kMin and
    // kMax, while hexadecimal ones fill the 32 bits and wrap to negative: $80000000 is kMin and
    // $FFFFFFFF is -1. The value counts, not the number of digits, so $000000001 is 1 but
    // $100000000 is refused. The explicit length 2 keeps the NUL in the string as a character
    // after the digit.
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"+5", 5},
        {"-17", -17},
        {"0005", 5},
        {" 42", 42},
        {"   -3", -3},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"+2147483647", kMax},
        {"99999999999999999999999", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"- 5", std::nullopt},
        {"12abc", std::nullopt},
        {"42 ", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {std::string("1\0", 2), std::nullopt},

        {"$1f", 31},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {" $10", 16},
        {"$7FFFFFFF", kMax},
        {"$80000000", kMin},
        {"$FFFFFFFF", -1},
        {"0xffffffff", -1},
        {"$000000001", 1},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {"0xG", std::nullopt},
        {"$1g", std::nullopt},
        {"-$1", std::nullopt},
        {"$-1", std::nullopt},
        {"0x-1", std::nullopt},
        {"x1F", std::nullopt},
        {"00x1F", std::nullopt},
        // The hex prefix is recognised only as the first two characters.
        {" 0x1F", std::nullopt},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(ParseSettingInt(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace vatro
