#include <array>

#include "bar/forms.h"
#include "bar/viiva.h"
#include "settings/liner_options.h"
#include "settings/settings_keys.h"
#include "ui/application.h"

namespace vatro {

namespace {

// What the bar takes over after the dialog. The hourly beep, stay-on-top and the saved
// position keep their start-up values until the next start.
constexpr std::array kReloadKeys{
    keys::kHD.inOneByte(), keys::kFree, keys::kC1, keys::kC2, keys::kC3, keys::kP, keys::kCol, keys::kVr, keys::kLt,
};

}  // namespace

void TLomake::Options1Click() {
    // The dialog writes the file itself; the bar takes over what it finds there however
    // the dialog was left, saved or not.
    Options->showModal();
    {
        SettingsFile file = OpenSettings(application().platform());
        ReadSettings(file, Settings, kReloadKeys);
    }
    // A failing refresh leaves the bar where it stands.
    UpdateDiskDisplay();
    ApplyPlacement(Settings.P, std::nullopt);
}

}  // namespace vatro
