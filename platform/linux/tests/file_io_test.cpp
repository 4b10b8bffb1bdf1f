/*
 * Runs ReplaceWholeFile and ReadWholeFile against real files in a folder made afresh for each
 * test. The base fixture makes and removes that folder and offers two probes, the sorted names in
 * it and a file's mode bits. Most checks pair a call's result with those names, so a temporary
 * left behind or an entry lost shows up as a wrong list. The second group adds what a path can be
 * besides a plain file: a FIFO, a folder, a device, a link, or the remains of another writer.
 */
#include "platform/linux/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vatro::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

class X11FileIoBase : public ::testing::Test {
protected:
    // The process id and test name keep test programs running side by side out of each other's
    // folders. An ended run may have had the same id, so whatever it left is cleared first.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vatro_file_io_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Lists the top level only, links and folders included. The directory is read in no particular
    // order, hence the sort before lists are compared.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Follows links, so it gives the target's mode. The mask drops the file type and keeps the
    // permission, set-id and sticky bits; a failed stat leaves the zeroed struct and gives 0.
    static mode_t modeOf(const fs::path& p) {
        struct stat info {};
        ::stat(p.c_str(), &info);
        return info.st_mode & 07777;
    }
    fs::path dir;
};

class LinuxFileIo : public X11FileIoBase {};

TEST_F(LinuxFileIo, ReplacesWholeFileAndLeavesNothingBeside) {
    std::string path = dir / "Vatro.vt";
    ASSERT_TRUE(ReplaceWholeFile(path, "[Lomake]\r\nLeft=647\r\n"));
    EXPECT_EQ(ReadWholeFile(path, 1000), "[Lomake]\r\nLeft=647\r\n");
    EXPECT_EQ(modeOf(path), 0644u);
    // Empty content is a valid file: the read must give an empty string, which differs from the
    // nullopt of a refused read.
    ASSERT_TRUE(ReplaceWholeFile(path, ""));
    EXPECT_EQ(ReadWholeFile(path, 1000), "");
    EXPECT_EQ(names(), std::vector<std::string>{"Vatro.vt"});
}

TEST_F(LinuxFileIo, KeepsTheModeOfTheOldFile) {
    std::string path = dir / "Vatro.vt";
    std::ofstream(path) << "old";
    // Owner read and write is 0600, unlike the 0644 a new file gets above, so finding 0600
    // afterwards means the old file's mode was carried over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ReplaceWholeFile(path, "new"));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(ReadWholeFile(path, 1000), "new");
}

TEST_F(LinuxFileIo, RefusedReplaceKeepsOldContentAndRemovesTemporary) {
    // A directory in the way is refused, and nothing is left beside it.
    fs::create_directory(dir / "Vatro.vt");
    // This file shows afterwards that the folder was neither emptied nor swapped for another.
    std::ofstream(dir / "Vatro.vt" / "inside") << "kept";
    EXPECT_FALSE(ReplaceWholeFile(dir / "Vatro.vt", "new content"));
    EXPECT_EQ(names(), std::vector<std::string>{"Vatro.vt"});
    EXPECT_EQ(ReadWholeFile(dir / "Vatro.vt" / "inside", 1000), "kept");
    // No directory to write into at all.
    EXPECT_FALSE(ReplaceWholeFile(dir / "missing" / "Vatro.vt", "x"));
}

TEST_F(LinuxFileIo, ReadRefusesAbsentDirectoriesAndOversizedFiles) {
    EXPECT_EQ(ReadWholeFile(dir / "absent", 1000), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir, 1000), std::nullopt);
    std::string path = dir / "big";
    std::ofstream(path) << std::string(100, 'x');
    // The limit is inclusive: 100 bytes pass a limit of 100, and a limit of 99 refuses the whole
    // file rather than cutting it short.
    EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
    EXPECT_EQ(ReadWholeFile(path, 99), std::nullopt);
    // Files that report no size, such as the kernel's mount table, are read to their end.
    auto mounts = ReadWholeFile("/proc/self/mounts", 1 << 20);
    ASSERT_TRUE(mounts.has_value());
    // A line of the mount table has the mount point between spaces, so the root appears as a lone
    // slash.
    EXPECT_NE(mounts->find(" / "), std::string::npos);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop

namespace vatro::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

class SettingsFileKinds : public X11FileIoBase {};

// Neither a FIFO nor a folder is read (a FIFO would block the open for ever) or replaced.
TEST_F(SettingsFileKinds, OnlyRegularFilesAreReadOrReplaced) {
    std::string fifo = dir / "fifo.vt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string folder = dir / "folder.vt";
    fs::create_directory(folder);
    for (const std::string& path : {fifo, folder, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadWholeFile(path, 1000), std::nullopt);
        // The device lies outside the test's folder; run as root, a replace that went through
        // would put a plain file in its place for the whole machine.
        if (path != "/dev/null") {
            EXPECT_FALSE(ReplaceWholeFile(path, "new"));
        }
    }
    // lstat looks at the entry without opening it, so the check itself cannot block on the FIFO.
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo.vt", "folder.vt"}));
}

// Through a link, relative or absolute, the target is replaced beside itself and the link
// stays; a link to nothing yet creates its target; a loop of links is refused.
TEST_F(SettingsFileKinds, SymbolicLinksAreFollowedAndKept) {
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "Vatro.vt") << "old";
    // A relative target counts from the link's own folder, whatever the working directory. The
    // chain here is absolute.vt to relative.vt to real/Vatro.vt, so both links must survive the
    // write.
    fs::create_symlink("real/Vatro.vt", dir / "relative.vt");
    fs::create_symlink(dir / "relative.vt", dir / "absolute.vt");
    ASSERT_TRUE(ReplaceWholeFile(dir / "absolute.vt", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "absolute.vt"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.vt"));
    EXPECT_EQ(ReadWholeFile(dir / "real" / "Vatro.vt", 1000), "new");
    EXPECT_EQ(ReadWholeFile(dir / "absolute.vt", 1000), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"absolute.vt", "real", "relative.vt"}));

    fs::create_symlink("real/later.vt", dir / "dangling.vt");
    ASSERT_TRUE(ReplaceWholeFile(dir / "dangling.vt", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.vt"));
    EXPECT_EQ(ReadWholeFile(dir / "real" / "later.vt", 1000), "made");

    fs::create_symlink("loop2.vt", dir / "loop1.vt");
    fs::create_symlink("loop1.vt", dir / "loop2.vt");
    EXPECT_FALSE(ReplaceWholeFile(dir / "loop1.vt", "x"));
    // is_symlink looks at the link itself; following it would fail on the loop.
    EXPECT_TRUE(fs::is_symlink(dir / "loop1.vt"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop2.vt"));
}

// A temporary of a writer that was killed is removed by the next write; one of a process
// that still runs, and files of other names, are kept.
TEST_F(SettingsFileKinds, StaleTemporariesOfEndedWritersGo) {
    // The child gives a process id that is known to have ended. It must be waited for, since an
    // unreaped child still holds its id and would look alive.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    std::string base = dir / "Vatro.vt";
    const std::string dead = "Vatro.vt.tmp" + std::to_string(child) + ".12345";
    // The parent of the test program stands for another writer that is still running.
    const std::string alive = "Vatro.vt.tmp" + std::to_string(::getppid()) + ".7";
    for (const std::string& name : {dead, alive, std::string("Vatro.vt.tmpx.1"), std::string("Other.tmp1.1")})
        std::ofstream(dir / name) << "left";
    // A folder stays even though its name matches a dead writer's temporary.
    fs::create_directory(dir / ("Vatro.vt.tmp" + std::to_string(child) + ".9"));
    ASSERT_TRUE(ReplaceWholeFile(base, "new"));
    auto left = names();
    EXPECT_EQ(std::count(left.begin(), left.end(), dead), 0);
    std::vector<std::string> kept{"Other.tmp1.1", "Vatro.vt", alive, "Vatro.vt.tmp" + std::to_string(child) + ".9",
                                  "Vatro.vt.tmpx.1"};
    // Sorted at run time because the ids compare as text: tmp1200.7 comes before tmp950.9.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
