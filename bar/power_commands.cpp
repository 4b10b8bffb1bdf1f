#include <array>

#include "bar/forms.h"
#include "bar/viiva.h"
#include "power/reb_lom.h"
#include "power/shutdown.h"
#include "power/varm11.h"
#include "settings/settings_keys.h"
#include "ui/application.h"

namespace vatro {

namespace {

// Saved before a restart or shutdown; "top" has always been spelled so here, which only
// shows in a file that has no such key yet.
constexpr std::array kPowerRequestKeys{keys::kLeft, keys::kTop.spelled("top")};

}  // namespace

void TLomake::SavePositionForPowerRequest() {
    // A refused write escapes from here, so the command asks nothing and requests nothing.
    SettingsFile file = OpenSettings(application().platform());
    WriteSettings(file, PositionNow(), kPowerRequestKeys);
}

void TLomake::PowerCommand(bool confirm, ui::Form& confirmation, platform::PowerRequest request) {
    SavePositionForPowerRequest();
    if (confirm)
        confirmation.showModal();
    else
        application().services().power.requestPower(request);
}

void TLomake::SpeedButton3Click() { PowerCommand(Settings.C3, *Reb_Lomake, platform::PowerRequest::Restart); }

void TLomake::SpeedButton4Click() { PowerCommand(Settings.C2, *lShutDown, platform::PowerRequest::Shutdown); }

void TLomake::Close1Click() {
    // Nothing is written here: the bar's destruction at the end saves the position.
    if (Settings.C1)
        lVarmLomake->showModal();
    else
        close();
}

}  // namespace vatro
