/*
 * Lays the box out as a constant table of rows and swaps its two pictures on a click. The table
 * goes to the base form's constructor, and its click entries lead back into the methods below. No
 * flag records which picture is up: the controls' visibility is the only state, starting with the
 * first picture and the version shown and the second picture hidden.
 */
#include "notices/about_line.h"

#include <array>

#include "resources/resources.h"
#include "ui/color.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/picture.h"
#include "ui/speed_button.h"

namespace vatro {
namespace {

using ui::Kind;

// Later rows lie over earlier ones: the version label over the first picture, and both
// pictures over the first credit line's top row.
constexpr std::array kRows = {
    ui::LayoutRow{"Panel1", Kind::Panel, "", {0, 0, 369, 329}, {.style = ui::kLowered | ui::kInnerRaised}},
    ui::LayoutRow{"Label2", Kind::Label, "Panel1", {136, 160, 0, 0},
                  {.text = "Ohjelmointi: Vatro-työryhmä", .style = ui::kAutoSize}},
    ui::LayoutRow{"Label3", Kind::Label, "Panel1", {148, 176, 0, 0},
                  {.text = "Kuvitus: Vatro-työryhmä", .style = ui::kAutoSize}},
    ui::LayoutRow{"Kuvitus", Kind::Picture, "Panel1", {40, 8, 289, 153},
                  {.picture = &resources::AboutPicture1, .onClick = ui::On<&TAboutBox::KuvitusClick>}},
    ui::LayoutRow{"SpeedButton4", Kind::SpeedButton, "Panel1", {288, 298, 75, 25},
                  {.text = "Ok", .picture = &resources::OkGlyph, .style = ui::kBold | ui::kCancel,
                   .onClick = ui::On<&TAboutBox::SpeedButton4Click>}},
    ui::LayoutRow{"Kuvitus2", Kind::Picture, "Panel1", {40, 8, 294, 139},
                  {.picture = &resources::AboutPicture2, .style = ui::kHidden,
                   .onClick = ui::On<&TAboutBox::Kuvitus2Click>}},
    ui::LayoutRow{"Teksti", Kind::Label, "Panel1", {24, 200, 321, 17},
                  {.text = "Palaute ja kysymykset ohjelman kotisivun kautta.", .style = ui::kWordWrap}},
    ui::LayoutRow{"Label4", Kind::Label, "Panel1", {16, 264, 0, 0},
                  {.text = "Erikoiskiitokset Betatestiryhmälle !", .style = ui::kAutoSize}},
    ui::LayoutRow{"Label5", Kind::Label, "Panel1", {56, 280, 89, 41},
                  {.text = "Testaaja 1, Testaaja 2 ja Testaaja 3", .style = ui::kWordWrap}},
    ui::LayoutRow{"Label1", Kind::Label, "Panel1", {64, 224, 0, 0},
                  {.text = "Sähköposti: palaute@vatro.invalid", .style = ui::kAutoSize}},
    ui::LayoutRow{"versio", Kind::Label, "Panel1", {152, 8, 0, 0},
                  // The first picture is dark where the version stands; black text would vanish in it.
                  {.text = "Versio 1.14", .style = ui::kAutoSize | ui::kTransparent, .fontColor = ui::clWhite}},
};

constexpr ui::FormDescription kForm{
    .caption = "Vatro - Tietoja",
    .clientSize = {369, 330},
    .position = ui::FormPosition::poScreenCenter,
    .rows = kRows,
};

}  // namespace

// The header's references find their controls by name once the base constructor has run with
// kForm, so a row renamed in kRows needs the same new name there.
TAboutBox::TAboutBox(ui::Application& app) : ui::Form(app, "AboutBox", kForm) {}

void TAboutBox::KuvitusClick() {
    // The second picture ends at 8 + 139 = 147 and the first at 8 + 153 = 161, so the first would
    // still show beneath it if left visible.
    Kuvitus.hide();
    Kuvitus2.show();
    versio.hide();
}

void TAboutBox::Kuvitus2Click() {
    Kuvitus.show();
    // This picture's row comes after the first one's, so left visible it would go on covering it.
    Kuvitus2.hide();
    versio.show();
}

void TAboutBox::SpeedButton4Click() { close(); }

}  // namespace vatro
