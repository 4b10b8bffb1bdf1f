/*
 * Checks the classic window frame in three steps: how thick it is for each window kind and DPI,
 * which part of the window a point falls in, and what gets painted. The extents from ClassicFrame
 * feed both the hit test and the painter, so a wrong thickness shows up in the later tests too.
 * Painting goes into a plain pixel buffer, which needs no screen.
 */
#include "platform/classic_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/bitmap_font.h"
#include "platform/headless/bitmap_font_canvas.h"

namespace vatro::platform {
namespace {

// The buffer starts out in kUnpainted, so a pixel still holding it was not painted. This works
// only while the frame itself does not use that colour.
constexpr Rgb kUnpainted = RgbOf(255, 0, 255), kCaption = RgbOf(0, 0, 128), kWhite = RgbOf(255, 255, 255);

TEST(ClassicFrame, OnlyWindowsWithTitleBarsHaveOne) {
    EXPECT_EQ(ClassicFrame(WindowKind::Dialog, 96).top, 22);
    EXPECT_EQ(ClassicFrame(WindowKind::ToolWindow, 192).top, 38);
    EXPECT_EQ(ClassicFrame(WindowKind::Dialog, 192).left, 6);
    // The side border is 3 pixels at 96 DPI, so at 144 it is 3 * 144 / 96 = 4.5, and the half goes
    // up to 5.
    EXPECT_EQ(ClassicFrame(WindowKind::Dialog, 144).left, 5) << "rounded as MulDiv rounds";
    EXPECT_EQ(ClassicFrame(WindowKind::Borderless, 96).top, 0);
    EXPECT_EQ(ClassicFrame(WindowKind::Popup, 96).left, 0);
}

TEST(ClassicFrame, PartsOfTheWindow) {
    struct Case {
        int scale;
        Point at;
        bool closeBox;
        FramePart part;
    };
    // A dialog of client 216 x 73: the surface is 222 x 98 at scale 1, twice that at scale 2.
    const Case cases[] = {
        {1, {3, 22}, true, FramePart::Client},     {1, {218, 94}, true, FramePart::Client},
        {1, {3, 21}, true, FramePart::Caption},    {1, {100, 10}, true, FramePart::Caption},
        {1, {210, 12}, true, FramePart::CloseBox}, {1, {210, 12}, false, FramePart::Caption},
        {1, {1, 50}, true, FramePart::Border},     {1, {0, 0}, true, FramePart::Border},
        {1, {100, 96}, true, FramePart::Border},   {1, {220, 10}, true, FramePart::Border},
        {2, {6, 44}, true, FramePart::Client},     {2, {420, 24}, true, FramePart::CloseBox},
        {2, {100, 20}, true, FramePart::Caption},  {2, {3, 100}, true, FramePart::Border},
    };
    // The client area excludes its far edges: it starts at (3, 22), and its last pixel is (3 + 216
    // - 1, 22 + 73 - 1) = (218, 94). One row higher, at y 21, the caption begins. The same point
    // (210, 12) is the close box or plain caption depending only on the flag.
    for (const Case& c : cases) {
        FrameExtents frame = ClassicFrame(WindowKind::Dialog, 96 * c.scale);
        Size client{216 * c.scale, 73 * c.scale};
        EXPECT_EQ(FramePartAt(frame, client, c.at, c.closeBox), c.part)
            << "scale " << c.scale << " at " << c.at.x << "," << c.at.y << (c.closeBox ? " with" : " without")
            << " a close box";
    }
}

TEST(ClassicFrame, PaintsCaptionAndBorderAndLeavesTheClientArea) {
    FrameExtents frame = ClassicFrame(WindowKind::Dialog, 96);
    int width = 222, height = 98;   // a client area of 216 x 73
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), kUnpainted);
    platform::headless::BitmapFontCanvas canvas(pixels, width, height);
    const int lineHeight = platform::headless::BitmapFont::lineHeight(ClassicCaptionFont(96).height);
    PaintClassicFrame(canvas, {0, 0, width, height}, frame, {"Vatroin sulkeminen", true, 96, lineHeight});
    // The mask drops the top byte, so only the colour is compared, whatever the canvas stores
    // there.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)] & 0xffffffu; };

    int untouched = 0, whiteInCaption = 0, captionBlue = 0, blackInBox = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Border 3 and top 22 around a client of 216 x 73 give x from 3 to 218 and y from 22
            // to 94. One painted pixel in there lowers the untouched count.
            bool inClient = x >= 3 && y >= 22 && x < 219 && y < 95;
            if (inClient) untouched += at(x, y) == kUnpainted;
            else EXPECT_NE(at(x, y), kUnpainted) << "the frame covers " << x << "," << y;
            // The title is counted up to x 194 and the box from x 200, so white or black pixels of
            // the close box cannot pass for title text.
            bool inCaption = x >= 3 && y >= 3 && x < 195 && y < 21;
            whiteInCaption += inCaption && at(x, y) == kWhite;
            captionBlue += inCaption && at(x, y) == kCaption;
            blackInBox += x >= 200 && x < 219 && y >= 5 && y < 19 && at(x, y) == 0;
        }
    EXPECT_EQ(untouched, 216 * 73) << "the client area is the program's own";
    EXPECT_GT(captionBlue, 1000) << "the caption bar";
    EXPECT_GT(whiteInCaption, 30) << "the title in the caption";
    EXPECT_GT(blackInBox, 10) << "the close box's cross";
}

}  // namespace
}  // namespace vatro::platform
