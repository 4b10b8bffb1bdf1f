// The keyboard focus when its control can no longer take it.
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/panel.h"

namespace vatro {
namespace {

using platform::Rect;

TEST(Focus, AControlThatIsDisabledOrHiddenHandsTheFocusOnInTabOrder) {
    platform::headless::HeadlessPlatform platform;
    ui::Application app{platform};
    ui::Form form{app, "Probe"};
    form.setClientSize(200, 100);
    ui::Panel& panel = form.add<ui::Panel>("Group", Rect{0, 0, 100, 100}, ui::Bevel::Raised, ui::Bevel::None);
    ui::CheckBox& first = panel.add<ui::CheckBox>("First", Rect{8, 8, 80, 17}, "Yksi");
    ui::CheckBox& second = panel.add<ui::CheckBox>("Second", Rect{8, 30, 80, 17}, "Kaksi");
    ui::Button& button = form.add<ui::Button>("Button", Rect{110, 8, 75, 25}, "OK");
    form.showForm();
    EXPECT_EQ(form.focused(), &first);

    first.setEnabled(false);
    EXPECT_EQ(form.focused(), &second);
    // Hiding a parent of the focused control hands the focus on as well.
    panel.setVisible(false);
    EXPECT_EQ(form.focused(), &button);
    // With nothing left that can take it, nothing has it.
    button.setEnabled(false);
    EXPECT_EQ(form.focused(), nullptr);
    // Disabling something without the focus leaves the focus alone.
    panel.setVisible(true);
    form.selectNext(ui::TabDirection::Forward);
    EXPECT_EQ(form.focused(), &second);
    first.setEnabled(true);
    button.setEnabled(true);
    first.setEnabled(false);
    EXPECT_EQ(form.focused(), &second);
}

}  // namespace
}  // namespace vatro
