// The one rounding rule of scaling by the display's density, and the smooth resampling of
// pictures at densities that are not whole multiples of 96.
#include <gtest/gtest.h>

#include "ui/scale.h"
#include "ui/smooth_images.h"

namespace vatro::ui {
namespace {

using platform::Rect;

TEST(Scale, RoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        int dpi, designed, device;
    };
    const Case cases[] = {
        {96, 377, 377}, {96, -8, -8},                      // the design density changes nothing
        {144, 377, 566}, {144, 29, 44}, {144, 11, 17},     // 565.5, 43.5 and 16.5 go up
        {144, -3, -5}, {144, -8, -12}, {144, 1, 2},        // -4.5 goes down, away from zero
        {192, 377, 754}, {192, 29, 58}, {192, 11, 22},
        {120, 13, 16}, {120, 2, 3}, {120, 1, 1},           // 16.25, 2.5, 1.25
    };
    for (const Case& c : cases) EXPECT_EQ(Scale(c.dpi)(c.designed), c.device) << c.dpi << " dpi, " << c.designed;
}

TEST(Scale, ScalesRectanglesByTheirEdgesSoNeighboursStillTouch) {
    const Scale s(144);
    // Two controls side by side at 96 DPI: 3..8 and 8..11.
    Rect left = s.rect({3, 1, 5, 1}), right = s.rect({8, 1, 3, 1});
    EXPECT_EQ(left, (Rect{5, 2, 7, 1}));   // 4.5 -> 5, 12 -> 12
    EXPECT_EQ(left.right(), right.x);
    EXPECT_EQ(right, (Rect{12, 2, 5, 1}));  // 16.5 -> 17
    EXPECT_EQ(Scale(144).rect({1, -8, 33, 31}), (Rect{2, -12, 49, 47}));
    EXPECT_EQ(Scale(96).rect({1, -8, 33, 31}), (Rect{1, -8, 33, 31}));
}

TEST(Scale, TurnsDevicePixelsBackIntoDesignedOnesExactly) {
    for (int dpi : {96, 120, 144, 168, 192, 288})
        for (int v = -40; v <= 400; ++v) EXPECT_EQ(Scale(dpi).unscaled(Scale(dpi)(v)), v) << dpi << " dpi, " << v;
}

TEST(Scale, HoldsDensitiesToTheSensibleRange) {
    EXPECT_EQ(Scale(72).dpi(), 96);
    EXPECT_EQ(Scale(0).dpi(), 96);
    EXPECT_EQ(Scale(144).dpi(), 144);
    EXPECT_EQ(Scale(100000).dpi(), 960);
    EXPECT_TRUE(Scale(192).wholeFactor());
    EXPECT_FALSE(Scale(144).wholeFactor());
}

TEST(Scale, ScalesFontsByHeight) {
    platform::FontSpec designed;
    designed.bold = true;
    platform::FontSpec scaled = Scale(144).font(designed);
    EXPECT_EQ(scaled.height, 11);
    EXPECT_EQ(scaled.dpi, 144);
    EXPECT_EQ(scaled.pixelSize(), 16.5);
    EXPECT_TRUE(scaled.bold);
    EXPECT_EQ(scaled.face, designed.face);
}

constexpr std::uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu, kClear = 0x00000000u;

TEST(SmoothScaled, AveragesWhatEachDevicePixelCovers) {
    // Two columns, red and blue, grown to three: the middle pixel covers half of each.
    const std::uint32_t pixels[] = {kRed, kBlue, kRed, kBlue};
    const platform::Image picture{2, 2, pixels};
    auto out = SmoothScaled(picture, 3, 3);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(out[y * 3 + 0], kRed);
        EXPECT_EQ(out[y * 3 + 1], 0xff800080u);   // (255 + 0) / 2, rounded half up
        EXPECT_EQ(out[y * 3 + 2], kBlue);
    }
}

TEST(SmoothScaled, KeepsTransparencyWhereMostOfThePixelIsClearAndNoHaloElsewhere) {
    // Three quarters clear: the single grown pixel is clear. A half-covered edge pixel stays
    // opaque with the opaque part's own colour, never blended with an unknown background.
    const std::uint32_t mostlyClear[] = {kRed, kClear, kClear, kClear};
    EXPECT_EQ(SmoothScaled({2, 2, mostlyClear}, 1, 1)[0], kClear);
    const std::uint32_t half[] = {kRed, kClear};
    auto out = SmoothScaled({2, 1, half}, 3, 1);
    EXPECT_EQ(out[0], kRed);
    EXPECT_EQ(out[1], kRed);
    EXPECT_EQ(out[2], kClear);
}

TEST(SmoothScaled, AtTheSameSizeIsACopy) {
    const std::uint32_t pixels[] = {kRed, kBlue, kClear, 0xff123456u};
    auto out = SmoothScaled({2, 2, pixels}, 2, 2);
    EXPECT_EQ(out, (std::vector<std::uint32_t>(std::begin(pixels), std::end(pixels))));
}

}  // namespace
}  // namespace vatro::ui
