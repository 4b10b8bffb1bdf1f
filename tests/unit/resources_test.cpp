/*
 * Checks the built-in pictures through their accessor functions, without drawing them. One table
 * states each picture's size and whether it holds two states, and the first three tests walk
 * through it. The others look at the corners of the decorations and the icon, and at the number of
 * colours in the two large pictures. Pixels are 32 bit values with alpha in the top byte and red,
 * green and blue below it.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <set>

namespace vatro::resources {
namespace {

struct Expected {
    const char* name;
    // Holds the accessor itself rather than its picture, so that a test can call it more than
    // once.
    const platform::Image& (*picture)();
    int width;
    int height;
    // A two-state picture has its normal half on the left and its disabled half on the right, so
    // its width must be even.
    bool twoState;
};

const Expected kPictures[] = {
    {"AlarmClock", AlarmClock, 20, 20, false},
    {"Drive", Drive, 35, 35, false},
    {"WalkingFigure", WalkingFigure, 36, 18, true},
    {"CircularArrows", CircularArrows, 36, 18, true},
    {"CheckMark", CheckMark, 36, 18, true},
    {"NoGlyph", NoGlyph, 32, 16, true},
    {"YesGlyph", YesGlyph, 36, 18, true},
    {"ContinueGlyph", ContinueGlyph, 32, 16, true},
    {"SettingsGlyph", SettingsGlyph, 32, 16, true},
    {"OkGlyph", OkGlyph, 36, 18, true},
    {"CornerTopLeft", CornerTopLeft, 22, 11, true},
    {"CornerTopRight", CornerTopRight, 22, 11, true},
    {"CornerBottomLeft", CornerBottomLeft, 22, 11, true},
    {"CornerBottomRight", CornerBottomRight, 22, 11, true},
    {"AboutPicture1", AboutPicture1, 345, 362, false},
    {"AboutPicture2", AboutPicture2, 294, 139, false},
    {"Icon", Icon, 32, 32, false},
};

bool Transparent(std::uint32_t p) { return (p >> 24) == 0; }

TEST(Resources, EveryPictureHasItsStatedSize) {
    for (const Expected& e : kPictures) {
        const platform::Image& image = e.picture();
        EXPECT_EQ(image.width, e.width) << e.name;
        EXPECT_EQ(image.height, e.height) << e.name;
        EXPECT_FALSE(image.empty()) << e.name;
        // Compares addresses, not contents: two calls must return the same object.
        EXPECT_EQ(&image, &e.picture()) << e.name << " is one picture, not a new one per call";
    }
}

TEST(Resources, PixelsAreEitherTransparentOrOpaque) {
    for (const Expected& e : kPictures) {
        const platform::Image& image = e.picture();
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t alpha = image.at(x, y) >> 24;
                // Alpha is all or nothing here; a half-transparent edge pixel fails. The assertion
                // ends the test at the first such pixel, which avoids a message for each one.
                ASSERT_TRUE(alpha == 0 || alpha == 0xff) << e.name << " at " << x << "," << y;
            }
    }
}

TEST(Resources, TwoStatePicturesHoldANormalAndAGreyDisabledHalf) {
    for (const Expected& e : kPictures) {
        if (!e.twoState) continue;
        const platform::Image& image = e.picture();
        const int half = image.width / 2;
        int normalInk = 0, disabledInk = 0, differing = 0, transparent = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < half; ++x) {
                // The same spot is read in both halves: in a picture 36 wide, x = 5 is paired with
                // x = 23.
                const std::uint32_t normal = image.at(x, y), disabled = image.at(x + half, y);
                if (Transparent(normal)) ++transparent;
                else ++normalInk;
                // Whole values are compared, so a pixel that differs only in its alpha counts too.
                if (normal != disabled) ++differing;
                // The colour bits of a transparent pixel don't matter, so they are not tested for
                // grey.
                if (Transparent(disabled)) continue;
                ++disabledInk;
                const std::uint32_t r = disabled >> 16 & 0xff, g = disabled >> 8 & 0xff, b = disabled & 0xff;
                EXPECT_TRUE(r == g && g == b) << e.name << " disabled half has colour at " << x << "," << y;
            }
        }
        // The counts are judged per picture after the loops, and one pixel of each kind is enough.
        EXPECT_GT(normalInk, 0) << e.name;
        EXPECT_GT(disabledInk, 0) << e.name;
        EXPECT_GT(transparent, 0) << e.name << " should let the button face show through";
        EXPECT_GT(differing, 0) << e.name << " disabled half is a mere copy";
    }
}

TEST(Resources, DecorationsAndIconHaveTransparentSurroundings) {
    // Pointers can be collected in a list because the accessors return references to lasting
    // pictures.
    for (const platform::Image* image : {&AlarmClock(), &Drive(), &Icon()}) {
        EXPECT_TRUE(Transparent(image->at(0, 0)));
        EXPECT_TRUE(Transparent(image->at(image->width - 1, image->height - 1)));
    }
}

// Collects the distinct pixel values, alpha included, so the same colour with another alpha would
// count twice.
std::set<std::uint32_t> Colours(const platform::Image& image) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) colours.insert(image.at(x, y));
    return colours;
}

TEST(Resources, AboutPicturesAreOpaqueWithTheirColourDepths) {
    const std::set<std::uint32_t> first = Colours(AboutPicture1()), second = Colours(AboutPicture2());
    EXPECT_LE(first.size(), 256u);
    EXPECT_GT(first.size(), 64u) << "a 256-colour picture should use its palette";
    EXPECT_GT(second.size(), 256u) << "the true-colour picture should need more than a palette";
    // Testing the distinct values covers every pixel, since each value that occurs is in the set.
    for (std::uint32_t c : first) EXPECT_FALSE(Transparent(c));
    for (std::uint32_t c : second) EXPECT_FALSE(Transparent(c));
}

}  // namespace
}  // namespace vatro::resources
