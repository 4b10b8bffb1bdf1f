#include "notices/warning.h"

#include <array>

#include "resources/resources.h"
#include "ui/application.h"
#include "ui/layout.h"
#include "ui/popup_menu.h"
#include "ui/speed_button.h"

namespace vatro {
namespace {

using ui::Kind;

// One string: the run of blanks between the sentences is part of the text and stays.
constexpr const char* kAdvice =
    "Säädä asetukset ennalleen joko pää - ohjelmasta tai painamalla allaolevaa Asetukset -nappia."
    "                                    "
    "Jos tämä ongelma ilmenee uudelleen, ota yhteyttä ohjelman tekijään.";

constexpr std::array kRows = {
    ui::LayoutRow{"Label1", Kind::Label, "", {32, 16, 0, 0},
                  {.text = "vatro.vt - tiedosto on kateissa !", .style = ui::kAutoSize}},
    ui::LayoutRow{"Label2", Kind::Label, "", {16, 40, 209, 73}, {.text = kAdvice, .style = ui::kWordWrap}},
    ui::LayoutRow{"SpeedButton1", Kind::SpeedButton, "", {32, 128, 81, 25},
                  {.text = "Jatka", .picture = &resources::ContinueGlyph, .style = ui::kBold,
                   .onClick = ui::On<&Tvaroitus::SpeedButton1Click>}},
    ui::LayoutRow{"SpeedButton2", Kind::SpeedButton, "", {136, 128, 81, 25},
                  {.text = "Asetukset", .picture = &resources::SettingsGlyph, .style = ui::kBold,
                   .onClick = ui::On<&Tvaroitus::SpeedButton2Click>}},
};

constexpr ui::FormDescription kForm{
    .caption = "Varoitus !",
    .borderIcons = {.systemMenu = true, .minimize = true, .maximize = true},
    .clientSize = {246, 162},
    .position = ui::FormPosition::poScreenCenter,
    .role = ui::FormRole::Alert,
    .rows = kRows,
};

}  // namespace

Tvaroitus::Tvaroitus(ui::Application& app) : ui::Form(app, "varoitus", kForm) {}

void Tvaroitus::SpeedButton1Click() { close(); }

void Tvaroitus::SpeedButton2Click() {
    // As if the user chose the menu item: the options dialog shows over this warning, and
    // the bar has reloaded and re-placed itself before the command returns.
    application().mainForm().menuItem("Options1").onClick();
    close();
}

}  // namespace vatro
