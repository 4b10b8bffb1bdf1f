// The About box: a picture that swaps for a second one when clicked, the version, credits
// and contact lines, and "Ok".
#pragma once

#include "ui/form.h"

namespace vatro::ui {
class Label;
class Picture;
}  // namespace vatro::ui

namespace vatro {

class TAboutBox : public ui::Form {
public:
    explicit TAboutBox(ui::Application& app);

    // Hides Kuvitus, shows Kuvitus2, hides versio.
    void KuvitusClick();
    // Shows Kuvitus, hides Kuvitus2, shows versio.
    void Kuvitus2Click();
    // "Ok": closes the box.
    void SpeedButton4Click();

private:
    ui::Picture& Kuvitus = control<ui::Picture>("Kuvitus");
    ui::Picture& Kuvitus2 = control<ui::Picture>("Kuvitus2");
    ui::Label& versio = control<ui::Label>("versio");
};

}  // namespace vatro
