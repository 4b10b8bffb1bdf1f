#include "settings/settings_at_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "settings/settings_location.h"

namespace vatro {
namespace {

int ReadHd(platform::headless::HeadlessPlatform& platform) {
    return OpenSettings(platform).ReadIntSetting("Options", "HD", -1);
}

// The start's accesses share one reading, but never at the cost of a write: what one access
// wrote is what the next one reads, and a write the system refused leaves nothing assumed.
TEST(SettingsAtStart, TheStartsAccessesReadWhatTheirWritesLeft) {
    platform::headless::HeadlessPlatform platform;
    const std::string path = SettingsFilePath(platform);
    platform.setFile(path, std::string("[Options]\nHD=3\n"));
    SettingsAtStart start(platform);
    ASSERT_EQ(start.path(), path);
    EXPECT_EQ(ReadHd(platform), 3);

    OpenSettings(platform).WriteIntSetting("Options", "HD", 4);
    EXPECT_EQ(platform.file(path), std::optional<std::string>("[Options]\nHD=4\n"));
    EXPECT_EQ(ReadHd(platform), 4);

    platform.setRefuseWrites(true);
    EXPECT_THROW(OpenSettings(platform).WriteIntSetting("Options", "HD", 5), SettingsError);
    platform.setRefuseWrites(false);
    // Another program's change now is found: after a refusal the file is read again.
    platform.setFile(path, std::string("[Options]\nHD=6\n"));
    EXPECT_EQ(ReadHd(platform), 6);
}

// Once the start is over, the user or another program may change the file at any time:
// every access reads it afresh, also one that the start's shared copy would have answered.
TEST(SettingsAtStart, AfterTheStartEveryAccessReadsTheFileAfresh) {
    platform::headless::HeadlessPlatform platform;
    const std::string path = SettingsFilePath(platform);
    platform.setFile(path, std::string("[Options]\nHD=3\n"));
    {
        SettingsAtStart start(platform);
        EXPECT_EQ(ReadHd(platform), 3);
    }
    platform.setFile(path, std::string("[Options]\nHD=7\n"));
    EXPECT_EQ(ReadHd(platform), 7);
}

// The file is read at the start's first access, not as the start begins: a change made
// between the lock and the bar's creation is what the bar shows.
TEST(SettingsAtStart, TheFileIsReadAtTheFirstAccess) {
    platform::headless::HeadlessPlatform platform;
    const std::string path = SettingsFilePath(platform);
    platform.setFile(path, std::string("[Options]\nHD=3\n"));
    SettingsAtStart start(platform);
    platform.setFile(path, std::string("[Options]\nHD=5\n"));
    EXPECT_EQ(ReadHd(platform), 5);
}

}  // namespace
}  // namespace vatro
