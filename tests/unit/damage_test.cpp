// How the desktop backends gather a window's damage between paints.
#include <gtest/gtest.h>

#include "platform/damage.h"

namespace vatro::platform {
namespace {

TEST(Damage, OverlapsMergeAndDisjointAreasStaySeparate) {
    std::vector<Rect> damage;
    AddDamage(damage, {0, 0, 10, 10});
    AddDamage(damage, {20, 0, 10, 10});
    EXPECT_EQ(damage, (std::vector<Rect>{{0, 0, 10, 10}, {20, 0, 10, 10}}));
    // Touching edges share no pixel and are kept apart.
    AddDamage(damage, {10, 0, 10, 5});
    EXPECT_EQ(damage.size(), 3u);
    // One area over two separate ones joins them all, and the union is checked again.
    AddDamage(damage, {5, 2, 20, 2});
    EXPECT_EQ(damage, (std::vector<Rect>{{0, 0, 30, 10}}));
}

TEST(Damage, AMergedAreaThatReachesAnotherTakesItToo) {
    std::vector<Rect> damage;
    AddDamage(damage, {0, 10, 2, 4});
    AddDamage(damage, {0, 0, 4, 4});
    // Overlaps only the second, but its union with that one then overlaps the first.
    AddDamage(damage, {2, 2, 2, 10});
    EXPECT_EQ(damage, (std::vector<Rect>{{0, 0, 4, 14}}));
}

TEST(Damage, ManySeparateAreasBecomeTheirUnion) {
    std::vector<Rect> damage;
    for (int i = 0; i < 8; ++i) AddDamage(damage, {i * 10, 0, 5, 5});
    EXPECT_EQ(damage.size(), 8u);
    AddDamage(damage, {0, 20, 5, 5});
    EXPECT_EQ(damage, (std::vector<Rect>{{0, 0, 75, 25}}));
}

}  // namespace
}  // namespace vatro::platform
