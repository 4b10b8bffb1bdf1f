#include "bar/placement.h"
#include "bar/viiva.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/popup_menu.h"

namespace vatro {

// Always in force; in normal mode Panel1 covers the whole bar, so no press reaches the
// bar's own surface and nothing can drag it.
ui::HitTest TLomake::hitTest(platform::Point client, ui::HitTest byDefault) {
    (void)client;
    return byDefault == ui::HitTest::Client ? ui::HitTest::Caption : byDefault;
}

void TLomake::SiirtoClick() {
    nappi.show();
    Panel1.hide();
}

void TLomake::nappiClick() {
    nappi.hide();
    Panel1.show();
    Siirto.checked = false;
    // The right and bottom rules come last, so on a screen smaller than the bar they win
    // and the bar's left or top edge goes negative.
    ui::Application& app = application();
    platform::Point place = ClampedToScreen({formLeft(), formTop()}, {app.screenWidth(), app.screenHeight()},
                                            {formWidth(), formHeight()});
    setFormTop(place.y);
    setFormLeft(place.x);
}

}  // namespace vatro
