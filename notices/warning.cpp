#include "notices/warning.h"

#include <array>

#include "resources/resources.h"
#include "ui/application.h"
#include "ui/layout.h"
#include "ui/popup_menu.h"

namespace vatro {
namespace {

using ui::Kind;

// One string: the run of blanks between the sentences is part of the text and stays.
constexpr const char* kAdvice =
    "Säädä asetukset ennalleen joko pää - ohjelmasta tai painamalla allaolevaa Asetukset -nappia."
    "                                    "
    "Jos tämä ongelma ilmenee uudelleen, ota yhteyttä ohjelman tekijään.";

constexpr std::array kRows = {
    ui::LayoutRow{"Label1", Kind::Label, "", {32, 16, 0, 0}, "vatro.vt - tiedosto on kateissa !", nullptr, ui::kAutoSize},
    ui::LayoutRow{"Label2", Kind::Label, "", {16, 40, 209, 73}, kAdvice, nullptr, ui::kWordWrap},
    ui::LayoutRow{"SpeedButton1", Kind::SpeedButton, "", {32, 128, 81, 25}, "Jatka", &resources::ContinueGlyph, ui::kBold},
    ui::LayoutRow{"SpeedButton2", Kind::SpeedButton, "", {136, 128, 81, 25}, "Asetukset", &resources::SettingsGlyph,
                  ui::kBold},
};

}  // namespace

Tvaroitus::Tvaroitus(ui::Application& app) : ui::Form(app, "varoitus") {
    ui::BuildLayout(*this, kRows);
    setCaption("Varoitus !");
    setBorderStyle(ui::BorderStyle::bsSingle);
    setBorderIcons({true, true, true});
    setClientSize(246, 162);
    setFormPosition(ui::FormPosition::poScreenCenter);
    ui::FindControl(*this, "SpeedButton1").onClick = [this] { SpeedButton1Click(); };
    ui::FindControl(*this, "SpeedButton2").onClick = [this] { SpeedButton2Click(); };
}

void Tvaroitus::SpeedButton1Click() { close(); }

void Tvaroitus::SpeedButton2Click() {
    // As if the user chose the menu item: the options dialog shows over this warning, and
    // the bar has reloaded and re-placed itself before the command returns.
    application().mainForm().menuItem("Options1").onClick();
    close();
}

}  // namespace vatro
