#include "platform/x11/xft_dpi.h"

#include <gtest/gtest.h>

namespace vatro::platform::x11 {
namespace {

TEST(XftDpi, ReadsWholeAndFractionalDensities) {
    const std::pair<const char*, int> cases[] = {
        {"96", 96}, {"144", 144}, {" 192\t", 192}, {"120.5", 121}, {"143.4", 143}, {"96.0", 96},
    };
    for (auto [text, dpi] : cases) EXPECT_EQ(ParseXftDpi(text), dpi) << text;
}

TEST(XftDpi, RefusesWhatIsNoDensity) {
    for (const char* text : {"", "abc", "144dpi", "0", "-96", "nan", "inf", "1e300"})
        EXPECT_EQ(ParseXftDpi(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vatro::platform::x11
