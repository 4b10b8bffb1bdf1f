#include "bar/placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace vatro {
namespace {

using platform::Point;
using platform::Size;

constexpr Size kScreen{1024, 768};
constexpr Size kBar{377, 29};

TEST(PlacementFor, CornersFollowScreenAndBarSize) {
    EXPECT_EQ(PlacementFor(1, std::nullopt, kScreen, kBar), (Point{647, 0}));
    EXPECT_EQ(PlacementFor(2, std::nullopt, kScreen, kBar), (Point{647, 739}));
    EXPECT_EQ(PlacementFor(3, std::nullopt, kScreen, kBar), (Point{0, 739}));
    EXPECT_EQ(PlacementFor(4, std::nullopt, kScreen, kBar), (Point{0, 0}));
    // The saved position is ignored by the corner codes.
    EXPECT_EQ(PlacementFor(2, Point{5, 6}, {800, 600}, kBar), (Point{423, 571}));
}

TEST(PlacementFor, SavedPositionIsTakenUnclampedAndOnlyWhenGiven) {
    EXPECT_EQ(PlacementFor(5, Point{100, 200}, kScreen, kBar), (Point{100, 200}));
    EXPECT_EQ(PlacementFor(5, Point{1500, 900}, kScreen, kBar), (Point{1500, 900}));
    EXPECT_EQ(PlacementFor(5, Point{-40, -3}, kScreen, kBar), (Point{-40, -3}));
    EXPECT_EQ(PlacementFor(5, std::nullopt, kScreen, kBar), std::nullopt);
}

TEST(PlacementFor, UnknownCodesLeaveTheBarWhereItIs) {
    for (int code : {0, 6, -1, 100}) {
        EXPECT_EQ(PlacementFor(code, Point{1, 2}, kScreen, kBar), std::nullopt) << code;
    }
}

TEST(PlacementFor, ScreenSmallerThanBarGivesNegativeEdges) {
    EXPECT_EQ(PlacementFor(2, std::nullopt, {320, 20}, kBar), (Point{-57, -9}));
    EXPECT_EQ(PlacementFor(1, std::nullopt, {320, 20}, kBar), (Point{-57, 0}));
}

}  // namespace
}  // namespace vatro
