#include "platform/rounding.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vatro::platform {
namespace {

// As lround rounds, halves away from zero, also next to the halves and at the doubles'
// own limits of a fraction.
TEST(Rounding, RoundsAsTheLibraryDoes) {
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                            120.5, 143.4, 1e9 + 0.5, -1e9 - 0.5, 4503599627370495.5, 4503599627370497.0,
                            9007199254740993.0, 0.1, -0.9, 1e15 + 0.4999};
    for (double value : cases) EXPECT_EQ(RoundToNearest(value), std::llround(value)) << value;
}

TEST(Rounding, GivesNothingForNoNumber) { EXPECT_EQ(RoundToNearest(std::nan("")), 0); }

}  // namespace
}  // namespace vatro::platform
