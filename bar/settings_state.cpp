#include <array>

#include "bar/viiva.h"
#include "settings/settings_keys.h"
#include "ui/application.h"

namespace vatro {

namespace {

// Read at start-up once the marker is there. The drive number has always been kept in
// one byte.
constexpr std::array kStartupKeys{
    keys::kHD.inOneByte(), keys::kFree, keys::kC1, keys::kC2, keys::kC3, keys::kLeft, keys::kTop.spelled("top"),
    keys::kP, keys::kCol, keys::kBe, keys::kOnT, keys::kLt, keys::kVr,
};
// Written at exit, followed by the marker.
constexpr std::array kExitKeys{keys::kLeft, keys::kTop};

}  // namespace

void TLomake::ReadStartupSettings() {
    SettingsFile file = OpenSettings(application().platform());
    // Without the marker of a normal exit nothing else in the file is trusted.
    if (ReadSetting(file, keys::kTst, kAbsentValue) != kNormalExitMarker) {
        SettingsMissing = true;
        const TSettings first = Settings;
        Settings = kUnmarkedFileSettings;
        Settings.Left = first.Left;
        Settings.Top = first.Top;
        return;
    }
    ReadSettings(file, Settings, kStartupKeys);
}

void TLomake::WriteExitSettings() {
    SettingsFile file = OpenSettings(application().platform());
    WriteSettings(file, PositionNow(), kExitKeys);
    WriteSetting(file, keys::kTst, kNormalExitMarker);
}

TSettings TLomake::PositionNow() const {
    TSettings now = Settings;
    now.Left = formLeft();
    now.Top = formTop();
    return now;
}

}  // namespace vatro
