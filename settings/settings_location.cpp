#include "settings/settings_location.h"

#include "platform/platform.h"
#include "settings/settings_file.h"

namespace vatro {

std::string SettingsFilePath(platform::Platform& platform) {
    const std::string besideExecutable = SettingsFileName(platform.executableDirectory());
    // A file already beside the executable is the user's, even in a folder that no longer
    // takes new files: it is read, and a write to it reports the refusal with its path.
    if (platform.fileExists(besideExecutable) || platform.directoryWritable(platform.executableDirectory()))
        return besideExecutable;
    return SettingsFileName(platform.userSettingsDirectory());
}

}  // namespace vatro
