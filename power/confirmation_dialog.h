// The layout the three confirmation dialogs share: "Oletko varma ?" with "En" and "Kyllä".
// Each dialog says only what its "Kyllä" does.
#pragma once

#include <string>

#include "ui/form.h"

namespace vatro::ui {
class SpeedButton;
}

namespace vatro {

class TConfirmationDialog : public ui::Form {
public:
    TConfirmationDialog(ui::Application& app, std::string name, std::string caption);

    virtual void JoonappiClick() = 0;
    // "En" only closes the dialog; the command that showed it then returns.
    virtual void EinappiClick();

private:
    // Built before the references below are bound to its controls.
    bool laidOut_;

protected:
    ui::SpeedButton& Einappi;
    ui::SpeedButton& Joonappi;
};

}  // namespace vatro
