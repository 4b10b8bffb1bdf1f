// Where the settings file lives: beside the executable, where a portable copy keeps it, or
// in the user's own settings folder when the program is installed where the user cannot
// write.
#pragma once

#include <string>

namespace vatro::platform {
class Platform;
}

namespace vatro {

// Beside the executable when that folder can be written or already holds "Vatro.vt", else
// "Vatro.vt" in the user's own settings folder. Formed afresh for every access; once the
// program has written the user's copy, the choice stays with it.
std::string SettingsFilePath(platform::Platform& platform);

}  // namespace vatro
