// Painting checked pixel by pixel on the headless canvas.
#include <gtest/gtest.h>

#include <set>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture.h"

namespace vatro {
namespace {

using platform::Rect;

// The platform, the application and the form are each built from the member before, so their
// declaration order matters. A test adds its controls to the form first and then calls paint(),
// which shows the form and returns the window's pixels.
class PaintingTest : public ::testing::Test {
protected:
    platform::headless::HeadlessPlatform platform;
    ui::Application app{platform};
    ui::Form form{app, "Probe"};

    void SetUp() override {
        // Without a border, and with a client area of exactly 120 x 40, a control's coordinates
        // are also its pixel positions in the window.
        form.setBorderStyle(ui::BorderStyle::bsNone);
        form.setClientSize(120, 40);
        form.setColor(ui::clWhite);
    }

    // Returns a reference rather than a copy, so a test that compares pixels across a later
    // repaint must take its own copy.
    const std::vector<std::uint32_t>& paint() {
        form.showForm();
        platform.paintAll();
        return platform.windowFor(form)->pixels();
    }
    // Pixels lie row by row with a fixed stride of 120, the client width set in SetUp: (10, 2) is
    // element 250. Changing the form's size there means changing the stride here.
    std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) { return pixels[y * 120 + x]; }
};

TEST_F(PaintingTest, GaugeFillsFromTheLeftAndInvertsItsTextAgainstWhatLiesBeneath) {
    ui::Gauge& gauge = form.add<ui::Gauge>("Pylvas", Rect{0, 0, 100, 20});
    gauge.setForeColor(ui::clFuchsia);
    gauge.setBackColor(ui::clSilver);
    // Half of a 100 pixel wide gauge puts the border between the parts at x = 50: columns 0 to 49
    // are filled, 50 to 99 are not.
    gauge.setProgress(50);
    const auto& pixels = paint();
    // Sets reduce each half to its distinct colours, so the comparisons below fail on a third
    // colour as well as on a missing one.
    std::set<std::uint32_t> left, right;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 50; ++x) left.insert(at(pixels, x, y));
        for (int x = 50; x < 100; ++x) right.insert(at(pixels, x, y));
    }
    // "50%" is centred, so it stands over both parts: fuchsia under it turns green, silver
    // turns dark grey; nothing else appears.
    EXPECT_EQ(left, (std::set<std::uint32_t>{0xFF00FF, 0x00FF00}));
    // The text colour is the inverse of the ground in each channel: 0xFF - 0xC0 = 0x3F.
    EXPECT_EQ(right, (std::set<std::uint32_t>{0xC0C0C0, 0x3F3F3F}));
    // The sets don't tell ground from text; two opposite corners, away from the centred text,
    // settle which colour is the ground.
    EXPECT_EQ(at(pixels, 0, 0), 0xFF00FFu);
    EXPECT_EQ(at(pixels, 99, 19), 0xC0C0C0u);
}

TEST_F(PaintingTest, GaugeProgressIsClampedIntoItsRange) {
    ui::Gauge& gauge = form.add<ui::Gauge>("Pylvas", Rect{0, 0, 100, 20});
    // No painting is needed: the value is already clamped when it is read back, 250 to 100 and -5
    // to 0.
    gauge.setProgress(250);
    EXPECT_EQ(gauge.progress(), 100);
    gauge.setProgress(-5);
    EXPECT_EQ(gauge.progress(), 0);
}

TEST_F(PaintingTest, FixedLabelCutsItsTextOffAtItsEdge) {
    // The label covers x 10 to 39 and y 10 to 22, and its text is too long for 30 pixels.
    form.add<ui::Label>("Clipped", Rect{10, 10, 30, 13}, "12.00.00 AM and more", ui::LabelSizing::Fixed);
    const auto& pixels = paint();
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            bool dark = at(pixels, x, y) == 0x000000;
            bool within = x >= 10 && x < 40 && y >= 10 && y < 23;
            if (dark && !within) ADD_FAILURE() << "text outside the label at " << x << "," << y;
            inside += dark && within;
        }
    // Without this count, a label that drew no text at all would pass the check for stray pixels.
    EXPECT_GT(inside, 20);
}

TEST_F(PaintingTest, TransparentLabelLeavesTheBackgroundAndOpaqueLabelPaintsItsOwn) {
    // Both captions are empty so that no text can cover the sampled points. The white form makes a
    // transparent label show 0xFFFFFF.
    form.add<ui::Label>("Opaque", Rect{0, 0, 60, 13}, "", ui::LabelSizing::Fixed).setColor(ui::clBtnFace);
    form.add<ui::Label>("Clear", Rect{60, 0, 60, 13}, "", ui::LabelSizing::Fixed, ui::LabelWrap::SingleLine,
                        ui::Background::Transparent);
    const auto& pixels = paint();
    EXPECT_EQ(at(pixels, 5, 5), 0xC0C0C0u);
    EXPECT_EQ(at(pixels, 65, 5), 0xFFFFFFu);
}

TEST_F(PaintingTest, UnchangedTextRepaintsNothing) {
    ui::Label& label = form.add<ui::Label>("Clock", Rect{0, 0, 60, 13}, "12.00.00", ui::LabelSizing::Fixed);
    // The first showing paints by itself, so the count is taken after it.
    paint();
    int before = platform.windowFor(form)->paintCount();
    label.setCaption("12.00.00");
    platform.paintAll();
    EXPECT_EQ(platform.windowFor(form)->paintCount(), before);
    label.setCaption("12.00.01");
    platform.paintAll();
    EXPECT_EQ(platform.windowFor(form)->paintCount(), before + 1);
}

// A repaint of part of the window skips what lies wholly under an opaque control; the
// result must still be what a full repaint gives: the old text gone, the frames intact.
TEST_F(PaintingTest, PartialRepaintUnderOpaqueControlsMatchesAFullRepaint) {
    ui::Panel& outer = form.add<ui::Panel>("Outer", Rect{0, 0, 120, 40}, ui::Bevel::Raised);
    ui::Panel& inner = outer.add<ui::Panel>("Inner", Rect{4, 4, 90, 30}, ui::Bevel::Lowered);
    inner.setColor(ui::clSilver);
    // Positions are relative to the parent: 4 + 10 and 4 + 5 put this label at x 14 to 83 and y 9
    // to 21 of the window. The check below starts 20 pixels in, to the right of the new short
    // caption.
    ui::Label& clear = inner.add<ui::Label>("Clear", Rect{10, 5, 70, 13}, "12.00.00 and more",
                                            ui::LabelSizing::Fixed, ui::LabelWrap::SingleLine,
                                            ui::Background::Transparent);
    ui::Label& solid = inner.add<ui::Label>("Solid", Rect{10, 18, 70, 10}, "wide text here", ui::LabelSizing::Fixed);
    solid.setColor(ui::clYellow);
    paint();
    // One repaint each, as clock ticks come.
    clear.setCaption("1");
    platform.paintAll();
    solid.setCaption("2");
    platform.paintAll();
    // This has to be a copy, since the window is painted once more before the two results are
    // compared.
    const std::vector<std::uint32_t> partial = platform.windowFor(form)->pixels();
    // Beneath the transparent label the inner panel paints again: its old text is gone.
    for (int x = 14 + 20; x < 14 + 70; ++x)
        for (int y = 9; y < 22; ++y) ASSERT_EQ(at(partial, x, y), 0xC0C0C0u) << x << "," << y;
    // Invalidating the whole form gives the reference picture, with every control painted again.
    form.invalidate();
    platform.paintAll();
    EXPECT_EQ(partial, platform.windowFor(form)->pixels());
}

}  // namespace
}  // namespace vatro
