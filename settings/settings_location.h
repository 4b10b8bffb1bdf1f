// Where the settings file lives: beside the executable, where a portable copy keeps it, or
// in the user's own settings folder when the program is installed where the user cannot
// write.
#pragma once

#include <string>

namespace vatro::platform {
class Files;
}

namespace vatro {

// Beside the executable when that folder can be written or already holds "Vatro.vt", else
// "Vatro.vt" in the user's own settings folder; the folder an install put the program in
// takes no new file, even for a user who may write there. Formed afresh for every access
// after the start (settings_at_start.h); once the program has written the user's copy, the
// choice stays with it.
std::string SettingsFilePath(platform::Files& files);

// The folder of an installed Linux build (its configured bindir, with a final '/'); empty
// where there is none (Windows, whose per-user install folder is the user's own).
const char* InstalledProgramDirectory();

}  // namespace vatro
