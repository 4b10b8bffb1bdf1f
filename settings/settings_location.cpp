#include "settings/settings_location.h"

#include "platform/platform.h"
#include "settings/settings_file.h"

namespace vatro {

const char* InstalledProgramDirectory() {
#ifdef VATRO_INSTALLED_BINDIR
    return VATRO_INSTALLED_BINDIR "/";
#else
    return "";
#endif
}

namespace {

// The folder an install put the program in belongs to the system and its package manager,
// even where the running user may write to it (root in /usr/bin, or a prefix of one's own):
// settings written there would be left behind by an uninstall and shared by every user. A
// copy of the program anywhere else keeps its settings beside it.
bool InstalledProgramFolder(const std::string& directory) {
    const std::string installed = InstalledProgramDirectory();
    return !installed.empty() && directory == installed;
}

}  // namespace

std::string SettingsFilePath(platform::Files& files) {
    const std::string directory = files.executableDirectory();
    const std::string besideExecutable = SettingsFileName(directory);
    // A file already beside the executable is the user's, even in a folder that no longer
    // takes new files: it is read, and a write to it reports the refusal with its path.
    if (files.fileExists(besideExecutable) ||
        (!InstalledProgramFolder(directory) && files.directoryWritable(directory)))
        return besideExecutable;
    return SettingsFileName(files.userSettingsDirectory());
}

}  // namespace vatro
