// The confirmation asked before the bar restarts the computer.
#pragma once

#include "power/confirmation_dialog.h"

namespace vatro {

class TReb_Lomake : public TConfirmationDialog {
public:
    explicit TReb_Lomake(ui::Application& app);

    // Asks the system to restart and stays open: should the system refuse, the user can
    // ask again or answer "En".
    void JoonappiClick() override;
};

}  // namespace vatro
