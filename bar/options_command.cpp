#include <cstdint>

#include "bar/forms.h"
#include "bar/viiva.h"
#include "settings/liner_options.h"
#include "settings/settings_file.h"

namespace vatro {

void TLomake::Options1Click() {
    // The dialog writes the file itself; the bar takes over what it finds there however
    // the dialog was left, saved or not.
    Options->showModal();
    {
        SettingsFile file = OpenSettings();
        Settings.HD = static_cast<std::uint8_t>(file.ReadIntSetting("Options", "HD", Settings.HD));
        Settings.Free = file.ReadIntSetting("Options", "Free", Settings.Free);
        Settings.C1 = file.ReadFlagSetting("Options", "C1", Settings.C1);
        Settings.C2 = file.ReadFlagSetting("Options", "C2", Settings.C2);
        Settings.C3 = file.ReadFlagSetting("Options", "C3", Settings.C3);
        Settings.P = file.ReadIntSetting("Lomake", "P", Settings.P);
        Settings.Col = file.ReadFlagSetting("Options", "Col", Settings.Col);
        Settings.Vr = file.ReadIntSetting("Options", "Vr", Settings.Vr);
        Settings.Lt = file.ReadIntSetting("Options", "Lt", Settings.Lt);
    }
    // The hourly beep, stay-on-top and the saved position keep their start-up values
    // until the next start. A failing refresh leaves the bar where it stands.
    UpdateDiskDisplay();
    ApplyPlacement(Settings.P, std::nullopt);
}

}  // namespace vatro
