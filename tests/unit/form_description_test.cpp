// A form described once: the base class builds the window and the rows, members bind to
// the built controls by name, and the handlers the table names run on the form.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/headless/headless_platform.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/panel.h"

namespace vatro {
namespace {

using ui::Kind;

class TProbe;

class TProbe : public ui::Form {
public:
    explicit TProbe(ui::Application& app);

    void OkClick() { ++clicks; }
    void FormCreate() { created = true; }

    int clicks = 0;
    bool created = false;
    ui::Panel& Panel1 = control<ui::Panel>("Panel1");
    ui::Button& Ok = control<ui::Button>("Ok");
};

constexpr std::array kRows{
    ui::LayoutRow{"Panel1", Kind::Panel, "", {0, 0, 100, 50}},
    ui::LayoutRow{"Caption", Kind::Label, "Panel1", {4, 4, 60, 13}, {.text = "Probe"}},
    ui::LayoutRow{"Ok", Kind::Button, "Panel1", {10, 20, 50, 20}, {.text = "OK", .onClick = ui::On<&TProbe::OkClick>}},
};

constexpr ui::FormDescription kForm{
    .caption = "Koe",
    .frame = ui::BorderStyle::bsToolWindow,
    .borderIcons = {.systemMenu = false},
    .clientSize = {100, 50},
    .designedPosition = {30, 40},
    .rows = kRows,
    .onCreate = ui::On<&TProbe::FormCreate>,
};

TProbe::TProbe(ui::Application& app) : ui::Form(app, "Probe", kForm) {}

class FormDescriptionTest : public ::testing::Test {
protected:
    platform::headless::HeadlessPlatform platform;
    ui::Application app{platform};
};

TEST_F(FormDescriptionTest, BuildsTheWindowAndItsRowsAndBindsMembersAndHandlers) {
    TProbe* probe = nullptr;
    app.createForm(probe);
    EXPECT_TRUE(probe->created);
    EXPECT_EQ(probe->caption(), "Koe");
    EXPECT_EQ(probe->borderStyle(), ui::BorderStyle::bsToolWindow);
    EXPECT_FALSE(probe->borderIcons().systemMenu);
    EXPECT_EQ(probe->clientWidth(), 100);
    EXPECT_EQ(probe->clientHeight(), 50);
    EXPECT_EQ(probe->formLeft(), 30);
    EXPECT_EQ(probe->formTop(), 40);
    // The rows keep their parents; the member is the control the table built.
    EXPECT_EQ(&probe->Ok, probe->find("Ok"));
    EXPECT_EQ(probe->Ok.parent(), &probe->Panel1);
    EXPECT_EQ(probe->control<ui::Label>("Caption").caption(), "Probe");

    probe->showForm();
    platform::WindowEvents& window = *probe;
    window.mouseDown({20, 25}, platform::MouseButton::Left, std::int64_t{0});
    window.mouseUp({20, 25}, platform::MouseButton::Left);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(FormDescriptionTest, AMisnamedOrMistypedBindingIsAFaultOfTheProgram) {
    TProbe* probe = nullptr;
    app.createForm(probe);
    try {
        probe->control<ui::Button>("Cancel");
        FAIL() << "an absent control was found";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "no control Cancel on Probe");
    }
    EXPECT_THROW(probe->control<ui::Button>("Caption"), std::bad_cast);
}

}  // namespace
}  // namespace vatro
