// The confirmation asked before the program ends.
#pragma once

#include "power/confirmation_dialog.h"

namespace vatro {

class TlVarmLomake : public TConfirmationDialog {
public:
    explicit TlVarmLomake(ui::Application& app);

    // Closes the bar, not the dialog: closing the main window ends the program, and with it
    // this dialog's modal showing.
    void JoonappiClick() override;
};

}  // namespace vatro
