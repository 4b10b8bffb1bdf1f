/*
 * Pins down which texts ParseXftDpi turns into a whole number and which it answers with nullopt.
 */
#include "platform/x11/xft_dpi.h"

#include <gtest/gtest.h>

namespace vatro::platform::x11 {
namespace {

TEST(XftDpi, ReadsWholeAndFractionalDensities) {
    // Halves round up, so 120.5 gives 121 and .5 gives 1, while 120.49999999999999 must stay 120.
    const std::pair<const char*, int> cases[] = {
        {"96", 96}, {"144", 144}, {" 192\t", 192}, {"120.5", 121}, {"143.4", 143}, {"96.0", 96},
        {"120.49999999999999", 120}, {"96.", 96}, {".5", 1}, {"1.44e2", 144}, {"14400E-2", 144},
        {"0000000000000000000096", 96}, {"96.000000000000000000000001", 96}, {"100000", 100000},
    };
    for (auto [text, dpi] : cases) EXPECT_EQ(ParseXftDpi(text), dpi) << text;
}

TEST(XftDpi, RefusesWhatIsNoDensity) {
    // Fractions count at both ends: 0.4 would round to 0, and 100000.5 exceeds the accepted
    // 100000.
    for (const char* text : {"", "abc", "144dpi", "0", "-96", "nan", "inf", "1e300", "0.4", "1e-30", "1e", "1e+",
                             ".", "+96", "9 6", "100000.5", "1e99999999999"})
        EXPECT_EQ(ParseXftDpi(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vatro::platform::x11
