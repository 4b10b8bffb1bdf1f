#include "power/confirmation_dialog.h"

#include <array>

#include "resources/resources.h"
#include "ui/layout.h"
#include "ui/speed_button.h"

namespace vatro {
namespace {

using ui::Kind;

constexpr std::array kRows = {
    ui::LayoutRow{"Label1", Kind::Label, "", {64, 8, 87, 13}, {.text = "Oletko varma ?", .style = ui::kBold}},
    ui::LayoutRow{"Einappi", Kind::SpeedButton, "", {8, 40, 73, 25},
                  {.text = "En", .picture = &resources::NoGlyph, .style = ui::kBold | ui::kCancel,
                   .onClick = ui::On<&TConfirmationDialog::EinappiClick>}},
    ui::LayoutRow{"Joonappi", Kind::SpeedButton, "", {136, 40, 73, 25},
                  {.text = "Kyllä", .picture = &resources::YesGlyph, .style = ui::kBold,
                   .onClick = ui::On<&TConfirmationDialog::JoonappiClick>}},
};

// The three dialogs differ only in their caption.
constexpr ui::FormDescription Described(std::string_view caption) {
    return {
        .caption = caption,
        // No close box: the question is answered only by its two buttons.
        .frame = ui::BorderStyle::bsToolWindow,
        .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
        .clientSize = {216, 73},
        .position = ui::FormPosition::poScreenCenter,
        // A question to answer, read out as it shows.
        .role = ui::FormRole::Alert,
        .rows = kRows,
    };
}

}  // namespace

TConfirmationDialog::TConfirmationDialog(ui::Application& app, std::string name, std::string_view caption)
    : ui::Form(app, std::move(name), Described(caption)) {}

void TConfirmationDialog::EinappiClick() { close(); }

}  // namespace vatro
