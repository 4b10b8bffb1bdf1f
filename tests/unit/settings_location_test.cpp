#include "settings/settings_location.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"

namespace vatro {
namespace {

// Root may write to /usr/bin, and a user to a prefix of their own; the installed program's
// folder still takes no settings file, while a copy elsewhere keeps its own beside it.
TEST(SettingsLocation, TheInstalledProgramsFolderTakesNoNewFileEvenWhereWritable) {
    const std::string installed = InstalledProgramDirectory();
    if (installed.empty()) GTEST_SKIP() << "a build without an installed program folder";
    platform::headless::HeadlessPlatform platform;
    const std::string userFile = platform.userSettingsDirectory() + "Vatro.vt";

    platform.setExecutablePath(installed + "vatro");
    EXPECT_EQ(SettingsFilePath(platform), userFile);

    // A file that an earlier version left there is still the user's.
    platform.setFile(installed + "Vatro.vt", std::string("[Lomake]\n"));
    EXPECT_EQ(SettingsFilePath(platform), installed + "Vatro.vt");

    platform.setExecutablePath("/home/user/bin/vatro");
    EXPECT_EQ(SettingsFilePath(platform), "/home/user/bin/Vatro.vt");
}

}  // namespace
}  // namespace vatro
