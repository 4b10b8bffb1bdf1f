// The bar at the densities of common large screens: its size follows the one rounding rule
// and the texts it shows still fit the labels and panels that hold them.
#include <gtest/gtest.h>

#include <string>

#include "bar/forms.h"
#include "bar/program.h"
#include "bar/viiva.h"
#include "platform/headless/headless_platform.h"
#include "settings/settings_file.h"
#include "ui/application.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace vatro {
namespace {

struct Density {
    int dpi;
    int width, height;
};

class BarScaling : public ::testing::TestWithParam<Density> {
protected:
    platform::headless::HeadlessPlatform platform;
    std::unique_ptr<ui::Application> app;

    void SetUp() override {
        platform.setDpi(GetParam().dpi);
        platform.setFile(SettingsFileName(platform.executableDirectory()),
                         "[Lomake]\nTst=101\nP=1\n[Options]\nHD=3\nFree=1\nLt=1\n");
        app = std::make_unique<ui::Application>(platform);
        StartProgram(*app);
    }
    void TearDown() override { app.reset(); }

    // The text is no wider than its label, and its line lies inside the panel's bevel.
    void expectFits(ui::Label& label, const std::string& text) {
        label.setCaption(text);
        const int textWidth = platform.textWidth(text, label.font().spec);
        const int lineHeight = platform.lineHeight(label.font().spec);
        EXPECT_LE(textWidth, label.width()) << text << " at " << GetParam().dpi << " dpi";
        const ui::Control& panel = *label.parent();
        EXPECT_GE(label.left(), 1);
        EXPECT_GE(label.top(), 1);
        EXPECT_LE(label.left() + textWidth, panel.width() - 1) << text << " at " << GetParam().dpi << " dpi";
        EXPECT_LE(label.top() + lineHeight, panel.height() - 1) << text << " at " << GetParam().dpi << " dpi";
    }
};

TEST_P(BarScaling, TheBarGrowsByTheRoundingRule) {
    EXPECT_EQ(Lomake->width(), GetParam().width);
    EXPECT_EQ(Lomake->height(), GetParam().height);
    EXPECT_EQ(Lomake->clientWidth(), 377);
    EXPECT_EQ(Lomake->clientHeight(), 29);
    // Placed at the upper right corner of the screen in device pixels.
    EXPECT_EQ(Lomake->formLeft(), 1024 - GetParam().width);
    EXPECT_EQ(Lomake->formTop(), 0);
}

TEST_P(BarScaling, TheTextsOfTheBarFitTheirPanels) {
    // The widest texts the bar shows in the default regional settings: every digit has one
    // width, so these stand for every time, date and figure of their length.
    expectFits(Lomake->Kellonaika, "23.59.59");
    expectFits(Lomake->lPaivays, "28.12.2026");
    for (const char* space : {"C: 999999 Mt", "C: 9999,9 Gt", "C: 100,0 %"}) expectFits(Lomake->Vapaatila, space);
}

INSTANTIATE_TEST_SUITE_P(Densities, BarScaling,
                         ::testing::Values(Density{96, 377, 29}, Density{144, 566, 44}, Density{192, 754, 58}),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "dpi"; });

}  // namespace
}  // namespace vatro
