/*
 * Checks the arithmetic that decides where a bar of a given size goes. PlacementFor turns the
 * codes 1 to 4 into corners of an area, code 5 into the saved position and the other codes tried
 * into no position. Reachable keeps a saved position while some monitor shows part of the bar, and
 * otherwise moves it inside the given screen size. ClampedToScreen is tested where the bar doesn't
 * fit at all.
 */
#include "bar/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vatro {
namespace {

using platform::Point;
using platform::Size;

constexpr platform::Rect kScreen{0, 0, 1024, 768};
// With this screen and bar the right-hand corners have x = 1024 - 377 = 647 and the bottom ones y
// = 768 - 29 = 739, numbers that return throughout the tests.
constexpr Size kBar{377, 29};

TEST(PlacementFor, CornersFollowScreenAndBarSize) {
    // The codes run clockwise from the top right corner: top right, bottom right, bottom left, top
    // left.
    EXPECT_EQ(PlacementFor(1, std::nullopt, kScreen, kBar), (Point{647, 0}));
    EXPECT_EQ(PlacementFor(2, std::nullopt, kScreen, kBar), (Point{647, 739}));
    EXPECT_EQ(PlacementFor(3, std::nullopt, kScreen, kBar), (Point{0, 739}));
    EXPECT_EQ(PlacementFor(4, std::nullopt, kScreen, kBar), (Point{0, 0}));
    // The saved position is ignored by the corner codes.
    EXPECT_EQ(PlacementFor(2, Point{5, 6}, {0, 0, 800, 600}, kBar), (Point{423, 571}));
}

TEST(PlacementFor, CornersAreThoseOfTheWorkArea) {
    // A top panel of 27 pixels and a taskbar of 40 at the bottom of a 1920 x 1080 screen.
    const platform::Rect area{0, 27, 1920, 1013};
    // The far edges count from the area's origin: x = 0 + 1920 - 377 = 1543, and below y = 27 +
    // 1013 - 29 = 1011.
    EXPECT_EQ(PlacementFor(1, std::nullopt, area, kBar), (Point{1543, 27}));
    EXPECT_EQ(PlacementFor(2, std::nullopt, area, kBar), (Point{1543, 1011}));
    // A panel down the left side moves the left corners.
    const platform::Rect left{48, 0, 976, 768};
    EXPECT_EQ(PlacementFor(3, std::nullopt, left, kBar), (Point{48, 739}));
    EXPECT_EQ(PlacementFor(4, std::nullopt, left, kBar), (Point{48, 0}));
    // A saved position is absolute, so the area's offset of 48 isn't added to it.
    EXPECT_EQ(PlacementFor(5, Point{3, 4}, left, kBar), (Point{3, 4}));
}

TEST(PlacementFor, SavedPositionIsTakenUnclampedAndOnlyWhenGiven) {
    EXPECT_EQ(PlacementFor(5, Point{100, 200}, kScreen, kBar), (Point{100, 200}));
    EXPECT_EQ(PlacementFor(5, Point{1500, 900}, kScreen, kBar), (Point{1500, 900}));
    EXPECT_EQ(PlacementFor(5, Point{-40, -3}, kScreen, kBar), (Point{-40, -3}));
    EXPECT_EQ(PlacementFor(5, std::nullopt, kScreen, kBar), std::nullopt);
}

TEST(PlacementFor, UnknownCodesLeaveTheBarWhereItIs) {
    // A saved position is passed each time, so the empty result can come only from the code.
    for (int code : {0, 6, -1, 100}) {
        EXPECT_EQ(PlacementFor(code, Point{1, 2}, kScreen, kBar), std::nullopt) << code;
    }
}

TEST(PlacementFor, ScreenSmallerThanBarGivesNegativeEdges) {
    // The bar stays aligned to the right and bottom edges and sticks out on the other sides: 320 -
    // 377 = -57 and 20 - 29 = -9.
    EXPECT_EQ(PlacementFor(2, std::nullopt, {0, 0, 320, 20}, kBar), (Point{-57, -9}));
    EXPECT_EQ(PlacementFor(1, std::nullopt, {0, 0, 320, 20}, kBar), (Point{-57, 0}));
}

TEST(Reachable, OnlyAPositionNoMonitorShowsIsPulledInside) {
    const std::vector<platform::Rect> primaryOnly{{0, 0, 1024, 768}};
    const std::vector<platform::Rect> twoMonitors{{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
    struct Case {
        Point saved;
        // Only a reference is held, so the monitor lists must be declared before the cases and
        // outlive them.
        const std::vector<platform::Rect>& monitors;
        Point expected;
    };
    // At x = 1024 the bar shares no column with the single monitor and moves to 647, while its y
    // of 100 is kept. With two monitors, (1500, 1100) lies below both and goes to the 1024 x 768
    // screen, not to the nearer second monitor.
    const Case cases[] = {
        {{100, 200}, primaryOnly, {100, 200}},
        // One pixel column or row still on the monitor is enough to reach the bar.
        {{1023, 767}, primaryOnly, {1023, 767}},
        {{-376, -28}, primaryOnly, {-376, -28}},
        {{1024, 100}, primaryOnly, {647, 100}},
        {{100, 768}, primaryOnly, {100, 739}},
        {{-377, -29}, primaryOnly, {0, 0}},
        {{3000, -500}, primaryOnly, {647, 0}},
        {{1500, 900}, twoMonitors, {1500, 900}},
        {{1500, 1100}, twoMonitors, {647, 739}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reachable(c.saved, kBar, c.monitors, {1024, 768}), c.expected) << c.saved.x << ", " << c.saved.y;
}

TEST(ClampedToScreen, BottomAndRightRulesWinOnAScreenSmallerThanTheBar) {
    // Both starting points end at 300 - 377 = -77 and 20 - 29 = -9. The left and top edges can't
    // be kept at 0 as well, so they give way.
    EXPECT_EQ(ClampedToScreen({50, 5}, {300, 20}, kBar), (Point{-77, -9}));
    EXPECT_EQ(ClampedToScreen({-50, -5}, {300, 20}, kBar), (Point{-77, -9}));
}

}  // namespace
}  // namespace vatro
