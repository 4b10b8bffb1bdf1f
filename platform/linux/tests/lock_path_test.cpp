#include "platform/linux/lock_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace vatro::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

// The user's settings folder is made at the first write, while the first bar runs: a second
// start afterwards must name the lock the first took, whichever way the home is reached.
TEST(LockPath, IsTheSameBeforeAndAfterTheFoldersAreMade) {
    const fs::path dir = fs::canonical(fs::temp_directory_path()) / ("vatro_lock_path_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::create_directory_symlink(dir / "home", dir / "link");
    const std::string real = (dir / "home/.config/vatro/Vatro.vt").string();
    const std::string ways[] = {(dir / "link/.config/vatro/Vatro.vt").string(),
                                (dir / "link//.config/./vatro/Vatro.vt").string(), real};
    for (const std::string& way : ways) EXPECT_EQ(LockPath(way), real) << way << ", before the folders exist";
    fs::create_directories(dir / "home/.config/vatro");
    for (const std::string& way : ways) EXPECT_EQ(LockPath(way), real) << way << ", once the folder exists";
    std::FILE* file = std::fopen(real.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    for (const std::string& way : ways) EXPECT_EQ(LockPath(way), real) << way << ", once the file exists";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
