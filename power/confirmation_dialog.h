// The layout the three confirmation dialogs share: "Oletko varma ?" with "En" and "Kyllä".
// Each dialog says only what its "Kyllä" does.
#pragma once

#include <string>
#include <string_view>

#include "ui/form.h"

namespace vatro::ui {
class SpeedButton;
}

namespace vatro {

class TConfirmationDialog : public ui::Form {
public:
    TConfirmationDialog(ui::Application& app, std::string name, std::string_view caption);

    virtual void JoonappiClick() = 0;
    // "En" only closes the dialog; the command that showed it then returns.
    virtual void EinappiClick();

protected:
    ui::SpeedButton& Einappi = control<ui::SpeedButton>("Einappi");
    ui::SpeedButton& Joonappi = control<ui::SpeedButton>("Joonappi");
};

}  // namespace vatro
