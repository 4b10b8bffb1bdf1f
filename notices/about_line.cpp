#include "notices/about_line.h"

#include <array>

#include "resources/resources.h"
#include "ui/color.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/picture.h"

namespace vatro {
namespace {

using ui::Kind;

// Later rows lie over earlier ones: the version label over the first picture, and both
// pictures over the first credit line's top row.
constexpr std::array kRows = {
    ui::LayoutRow{"Panel1", Kind::Panel, "", {0, 0, 369, 329}, {}, nullptr, ui::kLowered | ui::kInnerRaised},
    ui::LayoutRow{"Label2", Kind::Label, "Panel1", {136, 160, 0, 0}, "Ohjelmointi: Vatro-työryhmä", nullptr, ui::kAutoSize},
    ui::LayoutRow{"Label3", Kind::Label, "Panel1", {148, 176, 0, 0}, "Kuvitus: Vatro-työryhmä", nullptr, ui::kAutoSize},
    ui::LayoutRow{"Kuvitus", Kind::Picture, "Panel1", {40, 8, 289, 153}, {}, &resources::AboutPicture1},
    ui::LayoutRow{"SpeedButton4", Kind::SpeedButton, "Panel1", {288, 298, 75, 25}, "Ok", &resources::OkGlyph, ui::kBold | ui::kCancel},
    ui::LayoutRow{"Kuvitus2", Kind::Picture, "Panel1", {40, 8, 294, 139}, {}, &resources::AboutPicture2, ui::kHidden},
    ui::LayoutRow{"Teksti", Kind::Label, "Panel1", {24, 200, 321, 17},
                  "Palaute ja kysymykset ohjelman kotisivun kautta.", nullptr, ui::kWordWrap},
    ui::LayoutRow{"Label4", Kind::Label, "Panel1", {16, 264, 0, 0}, "Erikoiskiitokset Betatestiryhmälle !", nullptr,
                  ui::kAutoSize},
    ui::LayoutRow{"Label5", Kind::Label, "Panel1", {56, 280, 89, 41}, "Testaaja 1, Testaaja 2 ja Testaaja 3", nullptr,
                  ui::kWordWrap},
    ui::LayoutRow{"Label1", Kind::Label, "Panel1", {64, 224, 0, 0}, "Sähköposti: palaute@vatro.invalid", nullptr,
                  ui::kAutoSize},
    ui::LayoutRow{"versio", Kind::Label, "Panel1", {152, 8, 0, 0}, "Versio 1.14", nullptr, ui::kAutoSize | ui::kTransparent},
};

bool LayOut(ui::Form& form) {
    ui::BuildLayout(form, kRows);
    return true;
}

}  // namespace

TAboutBox::TAboutBox(ui::Application& app)
    : ui::Form(app, "AboutBox"),
      laidOut_(LayOut(*this)),
      Kuvitus(ui::ControlOf<ui::Picture>(*this, "Kuvitus")),
      Kuvitus2(ui::ControlOf<ui::Picture>(*this, "Kuvitus2")),
      versio(ui::ControlOf<ui::Label>(*this, "versio")) {
    setCaption("Vatro - Tietoja");
    setBorderStyle(ui::BorderStyle::bsSingle);
    setBorderIcons({true, false, false});
    setClientSize(369, 330);
    setFormPosition(ui::FormPosition::poScreenCenter);
    // The first picture is dark where the version stands; black text would vanish in it.
    versio.setFontColor(ui::clWhite);
    Kuvitus.onClick = [this] { KuvitusClick(); };
    Kuvitus2.onClick = [this] { Kuvitus2Click(); };
    ui::FindControl(*this, "SpeedButton4").onClick = [this] { SpeedButton4Click(); };
}

void TAboutBox::KuvitusClick() {
    Kuvitus.hide();
    Kuvitus2.show();
    versio.hide();
}

void TAboutBox::Kuvitus2Click() {
    Kuvitus.show();
    Kuvitus2.hide();
    versio.show();
}

void TAboutBox::SpeedButton4Click() { close(); }

}  // namespace vatro
