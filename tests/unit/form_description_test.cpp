// A form described once: the base class builds the window and the rows, members bind to
// the built controls by name, and the handlers the table names run on the form.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "bar/program.h"
#include "platform/headless/headless_platform.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/panel.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"

namespace vatro {
namespace {

using ui::Kind;

// The names a probe's members bind to; a test misspells one of them on purpose.
struct ProbeNames {
    const char* button = "Ok";
    const char* menuItem = "Koe1";
    const char* timer = "Kello";
};
ProbeNames gNames;

class TProbe : public ui::Form {
public:
    explicit TProbe(ui::Application& app);

    void OkClick() { ++clicks; }
    void Koe1Click() { ++chosen; }
    void KelloTimer() { ++ticks; }
    void FormCreate() { created = true; }

    int clicks = 0;
    int chosen = 0;
    int ticks = 0;
    bool created = false;
    ui::Panel& Panel1 = control<ui::Panel>("Panel1");
    ui::Button& Ok = control<ui::Button>(gNames.button);
    ui::Gauge& Mittari = control<ui::Gauge>("Mittari");
    ui::MenuItem& Koe1 = menuItem(gNames.menuItem);
    ui::Timer& Kello = timer(gNames.timer);
};

constexpr std::array kRows{
    ui::LayoutRow{"Panel1", Kind::Panel, "", {0, 0, 100, 50}},
    ui::LayoutRow{"Caption", Kind::Label, "Panel1", {4, 4, 60, 13}, {.text = "Probe", .fontColor = ui::clWhite}},
    ui::LayoutRow{"Ok", Kind::Button, "Panel1", {10, 20, 50, 20}, {.text = "OK", .onClick = ui::On<&TProbe::OkClick>}},
    ui::LayoutRow{"Mittari", Kind::Gauge, "Panel1", {60, 20, 30, 20},
                  {.color = ui::clBlack, .foreColor = ui::clFuchsia, .backColor = ui::clSilver, .progress = 40}},
};
constexpr std::array kItems{ui::MenuItemRow{"Koe1", "Kokeile", ui::MenuItemKind::Plain, ui::On<&TProbe::Koe1Click>}};
constexpr std::array kMenus{ui::MenuRow{"pKoe", kItems}};
constexpr std::array kTimers{ui::TimerRow{"Kello", 250, ui::On<&TProbe::KelloTimer>}};

constexpr ui::FormDescription kForm{
    .caption = "Koe",
    .frame = ui::BorderStyle::bsToolWindow,
    .borderIcons = {.systemMenu = false},
    .clientSize = {100, 50},
    .designedPosition = {30, 40},
    .rows = kRows,
    .menus = kMenus,
    .popupMenu = "pKoe",
    .timers = kTimers,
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
    EXPECT_EQ(probe->control<ui::Label>("Caption").font().color, ui::clWhite);
    EXPECT_EQ(probe->Mittari.color(), ui::clBlack);
    EXPECT_EQ(probe->Mittari.foreColor(), ui::clFuchsia);
    EXPECT_EQ(probe->Mittari.backColor(), ui::clSilver);
    EXPECT_EQ(probe->Mittari.progress(), 40);
    // The menu and the timer are the form's, bound to the handlers their tables name.
    EXPECT_EQ(probe->popupMenu(), &probe->menu("pKoe"));
    EXPECT_EQ(probe->Koe1.caption, "Kokeile");
    probe->Koe1.onClick();
    EXPECT_EQ(probe->chosen, 1);
    EXPECT_EQ(probe->Kello.interval(), 250);
    probe->Kello.onTimer();
    EXPECT_EQ(probe->ticks, 1);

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

// A member that names a control, menu item or timer the description does not have stops
// the form's construction with the name, so the test below fails on any such misspelling.
TEST_F(FormDescriptionTest, AMisspeltMemberNameStopsTheFormsConstruction) {
    struct Case {
        ProbeNames names;
        const char* message;
    };
    const Case cases[] = {
        {{.button = "Okk"}, "no control Okk on Probe"},
        {{.menuItem = "Koe2"}, "no menu item Koe2 on Probe"},
        {{.timer = "Kelo"}, "no timer Kelo on Probe"},
    };
    for (const Case& c : cases) {
        gNames = c.names;
        TProbe* probe = nullptr;
        try {
            app.createForm(probe);
            ADD_FAILURE() << "built with a misspelt name: " << c.message;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    gNames = {};
}

// Every form of the program: each member it binds names something its description builds.
TEST_F(FormDescriptionTest, EveryFormOfTheProgramBuilds) {
    ASSERT_NO_THROW(StartProgram(app));
    std::vector<std::string> names;
    for (const auto& form : app.forms()) names.push_back(form->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Lomake", "AboutBox", "Reb_Lomake", "Options", "lVarmLomake",
                                               "lShutDown", "varoitus"}));
}

// Counts what the program asks of the fonts.
class MeasuringPlatform : public platform::headless::HeadlessPlatform {
public:
    int textWidth(std::string_view utf8, const platform::FontSpec& font) override {
        ++measures;
        return HeadlessPlatform::textWidth(utf8, font);
    }
    int lineHeight(const platform::FontSpec& font) override {
        ++measures;
        return HeadlessPlatform::lineHeight(font);
    }
    int measures = 0;
};

// The bar goes on screen before the fonts are ready, so making the seven forms (the bar's
// creation with its settings and its first refresh included) must ask them nothing; a
// hidden form's labels take their sizes when it first shows, or when asked for them.
TEST(FormTexts, AreMeasuredOnlyWhenAFormFirstShowsOrIsAskedFor) {
    MeasuringPlatform platform;
    ui::Application app(platform);
    StartProgram(app);
    EXPECT_EQ(platform.measures, 0);

    auto& version = static_cast<ui::Label&>(*app.findForm("AboutBox")->find("Label4"));
    const int designedWidth = version.width();
    app.findForm("AboutBox")->measureTexts();
    EXPECT_GT(platform.measures, 0);
    EXPECT_NE(version.width(), designedWidth);
    EXPECT_EQ(version.width(), platform.textWidth(version.caption(), version.font().spec));

    const int before = platform.measures;
    ui::Form& warning = *app.findForm("varoitus");
    warning.showForm();
    EXPECT_GT(platform.measures, before);
    auto& missing = static_cast<ui::Label&>(*warning.find("Label1"));
    EXPECT_EQ(missing.width(), platform.textWidth(missing.caption(), missing.font().spec));
}

}  // namespace
}  // namespace vatro
