/*
 * Checks the arithmetic and the texts of the disk figures: bytes to megabytes, the free share in
 * percent, and megabytes shown as gigabytes. The percentage must match x87 extended arithmetic to
 * the last rounding, so besides the listed cases it is compared with a reference computed in real
 * long double where the machine has one. The fixture gathers the differences over millions of
 * pairs and fails at the end if there were any.
 */
#include "bar/disk_figures.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
#include <fpu_control.h>
#endif

namespace vatro {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(BytesToMegabytes, TruncatesTowardZeroTwice) {
    EXPECT_EQ(BytesToMegabytes(0), 0);
    EXPECT_EQ(BytesToMegabytes(-1), 0);
    EXPECT_EQ(BytesToMegabytes(1048575), 0);
    EXPECT_EQ(BytesToMegabytes(1048576), 1);
    EXPECT_EQ(BytesToMegabytes(2147483647), 2047);
    // Flooring would give -2 here; the fraction is dropped toward zero instead.
    EXPECT_EQ(BytesToMegabytes(-1048577), -1);
    EXPECT_EQ(BytesToMegabytes(500'107'862'016), 476'940);
    EXPECT_EQ(BytesToMegabytes(kMax), (std::int64_t{1} << 43) - 1);
}

TEST(FreePercentOf, ListedShares) {
    struct Case {
        std::int64_t freeMB, totalMB, percent;
    };
    // Exact halves go to the even number: 1 / 200 is 0.5 and gives 0, 3 / 200 is 1.5 and gives 2.
    // But 59 / 200 gives 29, not 30, because 0.295 has no exact binary form and the rounded
    // quotient times 100 lands just below 29.5. Dividing last, as 59 * 100 / 200, would break this
    // case.
    const Case cases[] = {
        {500, 2000, 25},  {501, 2000, 25}, {510, 2000, 26},   {1, 200, 0},     {3, 200, 2},
        {59, 200, 29},    {1536, 2000, 77}, {85, 200, 42},    {87, 200, 44},   {109, 200, 54},
        {115, 200, 58},   {0, 2000, 0},     {2000, 2000, 100}, {0, -5, 0},     {1, -200, 0},
        {-59, 200, -29},  {59, -200, -29},  {-59, -200, 29},  {4000, 2000, 200},
        {1, kMax, 0},     {kMax, kMax, 100}, {kMin, kMax, -100}, {kMax, kMin, -100},
        {std::int64_t{1} << 44, std::int64_t{1} << 44, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreePercentOf(c.freeMB, c.totalMB), c.percent) << c.freeMB << " / " << c.totalMB;
    }
}

TEST(FreePercentOf, RaisesTheFloatingPointErrors) {
    auto messageOf = [](std::int64_t freeMB, std::int64_t totalMB) -> std::string {
        try {
            FreePercentOf(freeMB, totalMB);
        } catch (const FloatingPointError& error) {
            return error.what();
        }
        return "no error";
    };
    // Zero by zero is an invalid operation, while any other number by zero is a division by zero,
    // whatever its sign.
    EXPECT_EQ(messageOf(0, 0), "Invalid floating point operation");
    EXPECT_EQ(messageOf(5, 0), "Floating point division by zero");
    EXPECT_EQ(messageOf(-5, 0), "Floating point division by zero");
    // A percentage beyond the 64-bit range cannot be stored as a whole number.
    EXPECT_EQ(messageOf(kMax, 1), "Invalid floating point operation");
    EXPECT_EQ(messageOf(kMin, 1), "Invalid floating point operation");
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The reference: the same three steps in real x87 extended arithmetic. Empty where the
// store to a 64-bit integer signals an invalid operation.
std::optional<std::int64_t> X87Percent(std::int64_t freeMB, std::int64_t totalMB) {
    // Volatile keeps each step a separate run-time operation, so the compiler neither folds them
    // nor moves them past the clearing of the flag.
    volatile long double numerator = static_cast<long double>(freeMB);
    volatile long double denominator = static_cast<long double>(totalMB);
    volatile long double quotient = numerator / denominator;
    volatile long double percent = quotient * 100.0L;
    // A zero divisor has already left a NaN or an infinity by now. Clearing the flag here means
    // that only the conversion below can set it, and converting either of those does.
    std::feclearexcept(FE_INVALID);
    long long whole = std::llrint(percent);
    if (std::fetestexcept(FE_INVALID)) return std::nullopt;
    return whole;
}

class AgainstX87 : public ::testing::Test {
protected:
    void SetUp() override {
        // llrint follows the current rounding mode, so another mode would make the reference
        // itself wrong. A failed assertion here keeps the test body from running.
        ASSERT_EQ(std::fegetround(), FE_TONEAREST);
#if defined(__GLIBC__)
        fpu_control_t control = 0;
        _FPU_GETCW(control);
        ASSERT_EQ(control & (_FPU_EXTENDED | _FPU_DOUBLE | _FPU_SINGLE), _FPU_EXTENDED)
            << "the x87 must compute with its full 64-bit significand";
#endif
    }

    // An error from FreePercentOf leaves the result empty, which matches an invalid reference.
    // Which of the two errors was raised is not compared here.
    void Compare(std::int64_t freeMB, std::int64_t totalMB) {
        std::optional<std::int64_t> expected = X87Percent(freeMB, totalMB);
        std::optional<std::int64_t> actual;
        try {
            actual = FreePercentOf(freeMB, totalMB);
        } catch (const FloatingPointError&) {
        }
        if (expected != actual) {
            ++mismatches;
            // Only the first ten differences are printed, since a systematic one would flood the
            // output; TearDown still fails on the full count.
            if (mismatches <= 10) {
                ADD_FAILURE() << freeMB << " / " << totalMB << ": x87 "
                              << (expected ? std::to_string(*expected) : "invalid") << ", ours "
                              << (actual ? std::to_string(*actual) : "invalid");
            }
        }
    }

    void TearDown() override { EXPECT_EQ(mismatches, 0); }

    int mismatches = 0;
};

TEST_F(AgainstX87, EverySmallPair) {
    for (std::int64_t total = 1; total <= 2100; ++total) {
        for (std::int64_t free = -20; free <= 2100; ++free) Compare(free, total);
        Compare(total, -total * 3);
        Compare(-total, -7);
    }
}

TEST_F(AgainstX87, RandomPairsOfEveryMagnitude) {
    // The fixed seed repeats the same pairs on every run, so a reported difference can be found
    // again.
    std::mt19937_64 random(20260615);
    auto number = [&](int maxBits) {
        // The bit length is drawn first, so small numbers come up as often as huge ones. Plain
        // 64-bit draws would nearly all be huge.
        int bits = static_cast<int>(random() % (maxBits + 1));
        // Zero bits need their own case, because shifting a 64-bit value by 64 is undefined.
        std::uint64_t value = bits == 0 ? 0 : random() >> (64 - bits);
        // Dropping one bit leaves at most 63, so the value fits the signed type and can be negated
        // without overflow.
        auto result = static_cast<std::int64_t>(value >> 1);
        return (random() & 1) ? -result : result;
    };
    for (int i = 0; i < 1'000'000; ++i) {
        std::int64_t total = number(45);
        if (total != 0) Compare(number(45), total);
    }
    for (int i = 0; i < 300'000; ++i) {
        std::int64_t total = number(64);
        if (total != 0) Compare(number(64), total);
    }
    // Free space as the disks report it: at most the total, up to 2^44 MB.
    for (int i = 0; i < 300'000; ++i) {
        std::int64_t total = static_cast<std::int64_t>(random() >> 20) + 1;
        // The remainder by total + 1 runs from 0 to total, so an entirely free disk is included.
        Compare(static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(total + 1)), total);
    }
}

TEST_F(AgainstX87, ExactHalvesAtEveryScale) {
    // (2k + 1) / 200 is an exact half percent; the rounded quotient decides which way it goes.
    std::mt19937_64 random(42);
    for (int i = 0; i < 300'000; ++i) {
        std::int64_t k = static_cast<std::int64_t>(random() % 100);
        // The shift of 28 to 63 leaves between 36 bits and 1, and adding one keeps the scale, and
        // with it the divisor, above zero.
        std::int64_t scale = static_cast<std::int64_t>(random() >> (28 + random() % 36)) + 1;
        // With k = 29 and scale 1 this is 59 / 200, or 29.5 percent; the next two calls try the
        // neighbours just above and below the half.
        Compare((2 * k + 1) * scale, 200 * scale);
        Compare((2 * k + 1) * scale + 1, 200 * scale);
        Compare((2 * k + 1) * scale - 1, 200 * scale);
    }
}

TEST_F(AgainstX87, AtTheEdgesOfTheIntegerRange) {
    for (std::int64_t total = 1; total <= 64; ++total) {
        // This is the free space whose percentage just reaches the largest 64-bit number. For
        // total 1 it is 92233720368547758: times 100 that still fits, while one more does not.
        // Keeping total at 64 or less keeps the edge itself in range.
        auto edge = static_cast<std::int64_t>(static_cast<long double>(kMax) / 100.0L * total);
        for (std::int64_t d = -3; d <= 3; ++d) {
            Compare(edge + d, total);
            Compare(-(edge + d), total);
        }
    }
    // The pairs include kMin with -1, whose quotient would overflow in 64-bit integer division.
    const std::int64_t extremes[] = {kMin, kMin + 1, -1, 1, kMax - 1, kMax};
    for (std::int64_t a : extremes) {
        for (std::int64_t b : extremes) Compare(a, b);
    }
}
#else
TEST(AgainstX87, Unavailable) {
    GTEST_SKIP() << "no 80-bit long double on this machine to compare with";
}
#endif

TEST(NumberTexts, MegabytesAndPercent) {
    EXPECT_EQ(MegabyteText(0), "0");
    EXPECT_EQ(MegabyteText(1536), "1536");
    EXPECT_EQ(MegabyteText(476938), "476938");
    EXPECT_EQ(MegabyteText(-464), "-464");
    // The smallest value has no positive counterpart in 64 bits, so writing it by negating first
    // would overflow.
    EXPECT_EQ(MegabyteText(kMin), "-9223372036854775808");
    EXPECT_EQ(PercentText(77), "77");
    EXPECT_EQ(PercentText(-3), "-3");
    EXPECT_EQ(PercentText(100), "100");
}

TEST(GigabyteText, TwoSignificantDigitsBelowAHundred) {
    struct Case {
        std::int64_t mb;
        const char* text;
    };
    // The value is megabytes / 1024, with trailing zeros dropped: 1075 is 1.0498, rounds to 1.0
    // and shows as "1". Halves go away from zero, so 1280, exactly 1.25, gives "1.3". Rounding may
    // add a digit: 10189 is 9.9502 and becomes "10", and 101888 is 99.5 and becomes "100".
    const Case cases[] = {
        {0, "0"},          {1, "0.00098"},   {100, "0.098"},   {128, "0.13"},     {512, "0.5"},
        {1000, "0.98"},    {1075, "1"},      {1280, "1.3"},    {1536, "1.5"},     {2047, "2"},
        {464, "0.45"},     {101, "0.099"},   {102, "0.1"},     {1024, "1"},       {10188, "9.9"},
        {10189, "10"},     {10199, "10"},    {48000, "47"},    {47104, "46"},     {101887, "99"},
        {101888, "100"},   {-1, "-0.00098"}, {-1536, "-1.5"},  {-101888, "-100"}, {3, "0.0029"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GigabyteText(c.mb, "."), c.text) << c.mb << " MB";
    }
}

TEST(GigabyteText, WholeGigabytesFromAHundred) {
    struct Case {
        std::int64_t mb;
        const char* text;
    };
    // 102912 is exactly 100.5 and goes up to 101, where rounding to even would give 100. kMax /
    // 1024 lies just under 2^53 and rounds up to it.
    const Case cases[] = {
        {102400, "100"},
        {102911, "100"},
        {102912, "101"},
        {476938, "466"},
        {-476938, "-466"},
        {1024 * 1024 * 4, "4096"},
        {kMax, "9007199254740992"},
        {kMin, "-9007199254740992"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GigabyteText(c.mb, "."), c.text) << c.mb << " MB";
    }
}

TEST(GigabyteText, UsesTheRegionalSeparator) {
    EXPECT_EQ(GigabyteText(1536, ","), "1,5");
    EXPECT_EQ(GigabyteText(1, ","), "0,00098");
    EXPECT_EQ(GigabyteText(1075, ","), "1");
    // The separator may be longer than one byte. The literal is split because the hex escape would
    // otherwise take in the digit 3.
    EXPECT_EQ(GigabyteText(1280, "\xC2\xB7"), "1\xC2\xB7" "3");
    EXPECT_EQ(GigabyteText(476938, ","), "466");
}

}  // namespace
}  // namespace vatro
