// The confirmation asked before the bar shuts the computer down.
#pragma once

#include "power/confirmation_dialog.h"

namespace vatro {

class TlShutDown : public TConfirmationDialog {
public:
    explicit TlShutDown(ui::Application& app);

    // Asks the system to shut down and stays open, like the restart confirmation.
    void JoonappiClick() override;
};

}  // namespace vatro
