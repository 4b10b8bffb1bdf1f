// The warning shown before the bar comes on screen when the settings file lacks the mark
// of a finished run. It only informs, or leads straight into the options dialog.
#pragma once

#include "ui/form.h"

namespace vatro {

class Tvaroitus : public ui::Form {
public:
    explicit Tvaroitus(ui::Application& app);

    // "Jatka": closes the warning.
    void SpeedButton1Click();
    // "Asetukset": runs the bar's options command to its end, reload included, then closes.
    void SpeedButton2Click();
};

}  // namespace vatro
