#include <cstdint>

#include "bar/viiva.h"
#include "settings/settings_file.h"
#include "ui/application.h"

namespace vatro {

SettingsFile TLomake::OpenSettings() {
    // The path is formed afresh for every access, and the accessor goes when the caller
    // is done, an error or not.
    platform::Platform& platform = application().platform();
    return SettingsFile(platform, SettingsFileName(platform.executableDirectory()));
}

void TLomake::ReadStartupSettings() {
    SettingsFile file = OpenSettings();
    // Without the marker of a normal exit nothing else in the file is trusted.
    if (file.ReadIntSetting("Lomake", "Tst", -123) != kMarker) {
        SettingsMissing = true;
        Settings.HD = 3;
        Settings.C1 = false;
        Settings.C2 = false;
        Settings.C3 = true;
        Settings.Free = 1;
        return;
    }
    // The drive number has always been kept in one byte.
    Settings.HD = static_cast<std::uint8_t>(file.ReadIntSetting("Options", "HD", Settings.HD));
    Settings.Free = file.ReadIntSetting("Options", "Free", Settings.Free);
    Settings.C1 = file.ReadFlagSetting("Options", "C1", Settings.C1);
    Settings.C2 = file.ReadFlagSetting("Options", "C2", Settings.C2);
    Settings.C3 = file.ReadFlagSetting("Options", "C3", Settings.C3);
    Settings.Left = file.ReadIntSetting("Lomake", "Left", Settings.Left);
    Settings.Top = file.ReadIntSetting("Lomake", "top", Settings.Top);
    Settings.P = file.ReadIntSetting("Lomake", "P", Settings.P);
    Settings.Col = file.ReadFlagSetting("Options", "Col", Settings.Col);
    Settings.Be = file.ReadFlagSetting("Options", "Be", Settings.Be);
    Settings.OnT = file.ReadFlagSetting("Options", "OnT", Settings.OnT);
    Settings.Lt = file.ReadIntSetting("Options", "Lt", Settings.Lt);
    Settings.Vr = file.ReadIntSetting("Options", "Vr", Settings.Vr);
}

void TLomake::FormDestroy() {
    SettingsFile file = OpenSettings();
    file.WriteIntSetting("Lomake", "Left", formLeft());
    file.WriteIntSetting("Lomake", "Top", formTop());
    file.WriteIntSetting("Lomake", "Tst", kMarker);
}

}  // namespace vatro
