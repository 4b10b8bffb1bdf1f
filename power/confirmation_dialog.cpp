#include "power/confirmation_dialog.h"

#include <array>

#include "resources/resources.h"
#include "ui/layout.h"
#include "ui/speed_button.h"

namespace vatro {
namespace {

using ui::Kind;

constexpr std::array kRows = {
    ui::LayoutRow{"Label1", Kind::Label, "", {64, 8, 87, 13}, "Oletko varma ?", nullptr, ui::kBold},
    ui::LayoutRow{"Einappi", Kind::SpeedButton, "", {8, 40, 73, 25}, "En", &resources::NoGlyph, ui::kBold | ui::kCancel},
    ui::LayoutRow{"Joonappi", Kind::SpeedButton, "", {136, 40, 73, 25}, "Kyllä", &resources::YesGlyph, ui::kBold},
};

bool LayOut(ui::Form& form) {
    ui::BuildLayout(form, kRows);
    return true;
}

}  // namespace

TConfirmationDialog::TConfirmationDialog(ui::Application& app, std::string name, std::string caption)
    : ui::Form(app, std::move(name)),
      laidOut_(LayOut(*this)),
      Einappi(ui::ControlOf<ui::SpeedButton>(*this, "Einappi")),
      Joonappi(ui::ControlOf<ui::SpeedButton>(*this, "Joonappi")) {
    setCaption(std::move(caption));
    // No close box: the question is answered only by its two buttons.
    setBorderStyle(ui::BorderStyle::bsToolWindow);
    setBorderIcons({false, false, false});
    setClientSize(216, 73);
    setFormPosition(ui::FormPosition::poScreenCenter);
    Einappi.onClick = [this] { EinappiClick(); };
    Joonappi.onClick = [this] { JoonappiClick(); };
}

void TConfirmationDialog::EinappiClick() { close(); }

}  // namespace vatro
