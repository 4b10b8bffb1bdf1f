#include "platform/linux/protected_links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/linux/file_io.h"

namespace vatro::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

// Another user's uid; giving files to it needs root, as the kernel's rule is about owners.
constexpr uid_t kOther = 54321;

class ProtectedLinks : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "giving links to another user needs root";
        dir = fs::temp_directory_path() / ("vatro_links_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "private");
        // A shared folder as /tmp is one: sticky and world-writable.
        fs::create_directory(dir / "shared");
        ::chmod((dir / "shared").c_str(), 01777);
        victim = dir / "private" / "secret";
        std::ofstream(victim) << "mine\n";
        ::chmod(victim.c_str(), 0600);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    static void Link(const fs::path& target, const fs::path& link, uid_t owner) {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    }
    static std::string Text(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
    fs::path victim;
};

// Another user's link in the shared folder leads nowhere: the file it names is neither read
// nor written, and a link to nothing makes no file at its target.
TEST_F(ProtectedLinks, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    const fs::path planted = dir / "shared" / "Vatro.vt";
    Link(victim, planted, kOther);
    EXPECT_EQ(ResolveProtectedLinks(planted), std::nullopt);
    EXPECT_EQ(ReadWholeFile(planted, 1000), std::nullopt);
    EXPECT_FALSE(ReplaceWholeFile(planted, "[Lomake]\nLeft=647\n"));
    EXPECT_EQ(Text(victim), "mine\n");
    EXPECT_TRUE(fs::is_symlink(planted));

    const fs::path dangling = dir / "shared" / "dangling.vt";
    Link(dir / "private" / "made", dangling, kOther);
    EXPECT_FALSE(ReplaceWholeFile(dangling, "x"));
    EXPECT_FALSE(fs::exists(dir / "private" / "made"));

    // A link to a folder on the way counts as well.
    Link(dir / "private", dir / "shared" / "folder", kOther);
    EXPECT_EQ(ReadWholeFile(dir / "shared" / "folder" / "secret", 1000), std::nullopt);
    EXPECT_FALSE(ReplaceWholeFile(dir / "shared" / "folder" / "secret", "x"));
    EXPECT_EQ(Text(victim), "mine\n");
}

// The links the rule lets through: the user's own, the folder owner's, and anyone's outside
// a sticky world-writable folder.
TEST_F(ProtectedLinks, LinksTheRuleAllowsAreFollowed) {
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
    };
    const Case cases[] = {
        {"the user's own link in a shared folder", 01777, kOther, 0},
        {"the folder owner's link", 01777, kOther, kOther},
        {"a link in a world-writable folder that is not sticky", 0777, 0, kOther},
        {"a link in a sticky folder only its owner writes", 01755, 0, kOther},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / ("folder" + std::to_string(++n));
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        Link("../private/secret", folder / "Vatro.vt", c.linkOwner);
        EXPECT_EQ(ResolveProtectedLinks(folder / "Vatro.vt"), victim.string());
        EXPECT_EQ(ReadWholeFile(folder / "Vatro.vt", 1000), Text(victim));
    }
    EXPECT_EQ(ResolveProtectedLinks(dir / "shared" / "." / ".." / "private" / "secret"), victim.string());
}

// The replace keeps the file's owner, group and mode, also when root writes a user's file.
TEST_F(ProtectedLinks, ReplaceKeepsOwnerAndMode) {
    ASSERT_EQ(::chown(victim.c_str(), kOther, kOther), 0);
    ASSERT_EQ(::chmod(victim.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceWholeFile(victim, "new\n"));
    struct stat info {};
    ASSERT_EQ(::stat(victim.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOther);
    EXPECT_EQ(info.st_gid, kOther);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Text(victim), "new\n");
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
