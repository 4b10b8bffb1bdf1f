#include "platform/linux/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vatro::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

class X11FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vatro_file_io_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static mode_t modeOf(const fs::path& p) {
        struct stat info {};
        ::stat(p.c_str(), &info);
        return info.st_mode & 07777;
    }
    fs::path dir;
};

TEST_F(X11FileIo, ReplacesWholeFileAndLeavesNothingBeside) {
    std::string path = dir / "Vatro.vt";
    ASSERT_TRUE(replaceWholeFile(path, "[Lomake]\r\nLeft=647\r\n"));
    EXPECT_EQ(readWholeFile(path, 1000), "[Lomake]\r\nLeft=647\r\n");
    EXPECT_EQ(modeOf(path), 0644u);
    ASSERT_TRUE(replaceWholeFile(path, ""));
    EXPECT_EQ(readWholeFile(path, 1000), "");
    EXPECT_EQ(names(), std::vector<std::string>{"Vatro.vt"});
}

TEST_F(X11FileIo, KeepsTheModeOfTheOldFile) {
    std::string path = dir / "Vatro.vt";
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(replaceWholeFile(path, "new"));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(readWholeFile(path, 1000), "new");
}

TEST_F(X11FileIo, RefusedReplaceKeepsOldContentAndRemovesTemporary) {
    // A directory in the way makes the final rename fail after the temporary was written.
    fs::create_directory(dir / "Vatro.vt");
    std::ofstream(dir / "Vatro.vt" / "inside") << "kept";
    EXPECT_FALSE(replaceWholeFile(dir / "Vatro.vt", "new content"));
    EXPECT_EQ(names(), std::vector<std::string>{"Vatro.vt"});
    EXPECT_EQ(readWholeFile(dir / "Vatro.vt" / "inside", 1000), "kept");
    // No directory to write into at all.
    EXPECT_FALSE(replaceWholeFile(dir / "missing" / "Vatro.vt", "x"));
}

TEST_F(X11FileIo, ReadRefusesAbsentDirectoriesAndOversizedFiles) {
    EXPECT_EQ(readWholeFile(dir / "absent", 1000), std::nullopt);
    EXPECT_EQ(readWholeFile(dir, 1000), std::nullopt);
    std::string path = dir / "big";
    std::ofstream(path) << std::string(100, 'x');
    EXPECT_EQ(readWholeFile(path, 100)->size(), 100u);
    EXPECT_EQ(readWholeFile(path, 99), std::nullopt);
    // Files that report no size, such as the kernel's mount table, are read to their end.
    auto mounts = readWholeFile("/proc/self/mounts", 1 << 20);
    ASSERT_TRUE(mounts.has_value());
    EXPECT_NE(mounts->find(" / "), std::string::npos);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
