// The letter table on the kernel's own mount table, in a mount namespace of the test's
// own: read once while nothing changes, read again after a mount and an unmount.
#include "platform/linux/letter_table.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vatro::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

bool HasMount(const std::vector<LetteredMount>& letters, const std::string& point) {
    return std::any_of(letters.begin(), letters.end(), [&](const LetteredMount& m) { return m.mountPoint == point; });
}

// Runs in a child with a private mount namespace, so the machine's mounts are never touched;
// the exit status is the number of the first check that failed.
int CheckInNamespace(const std::string& source, const std::string& target) {
    if (unshare(CLONE_NEWNS) != 0) return 100;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 101;
    LetterTable table;
    const auto before = table.current();
    if (HasMount(before, target)) return 1;
    table.current();
    table.current();
    if (table.reads() != 1) return 2;   // nothing changed: nothing read again
    // A bind mount of a folder on the root's filesystem is a real filesystem, so a drive.
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return 102;
    const auto mounted = table.current();
    if (table.reads() != 2) return 3;
    if (!HasMount(mounted, target)) return 4;
    if (mounted.size() != before.size() + 1) return 5;
    table.current();
    if (table.reads() != 2) return 6;
    if (umount(target.c_str()) != 0) return 103;
    const auto unmounted = table.current();
    if (table.reads() != 3) return 7;
    if (HasMount(unmounted, target)) return 8;
    return 0;
}

TEST(LetterTable, IsReadAgainOnlyWhenTheKernelReportsAMountOrUnmount) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const fs::path dir = fs::temp_directory_path() / ("vatro_letters_" + std::to_string(getpid()));
    fs::create_directories(dir / "source");
    fs::create_directories(dir / "target");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(CheckInNamespace(dir / "source", dir / "target"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    const int failed = WEXITSTATUS(status);
    if (failed == 100 || failed == 101) GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_NE(failed, 102) << "the bind mount failed";
    EXPECT_EQ(failed, 0) << "check " << failed << " failed";
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
