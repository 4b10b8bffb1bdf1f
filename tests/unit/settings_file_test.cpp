/*
 * Tests reading and writing settings in an ini-style text file, with a store in memory in place of
 * the disk. SettingsFile loads the text through the store once, answers reads from that copy and
 * passes each changing write on as a whole new file. The store counts reads and replacements, so
 * the tests can tell what was avoided as well as what was written. They can also make it hide a
 * file or refuse writes. A write observer, set by a free function and not tied to one
 * SettingsFile, is told of each write attempt.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_store.h"

namespace vatro {
namespace {

// Stands in for the file system: a map from path to content, with switches for its failures. A
// path in the unreadable set exists but can't be read, which is a different case from a file that
// is absent.
class MemoryFileStore : public platform::FileStore {
public:
    std::optional<std::string> readFile(const std::string& path) override {
        // Counted before the outcome is known, so failed reads are included.
        ++reads;
        if (unreadable.count(path) != 0) {
            return std::nullopt;
        }
        auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    bool fileExists(const std::string& path) override {
        // An unreadable file still exists. This is how a caller can tell it from an absent one, as
        // readFile returns nothing for both.
        return files.count(path) != 0 || unreadable.count(path) != 0;
    }
    bool replaceFile(const std::string& path, std::string_view content) override {
        // Refused attempts count as well, so a count of 0 shows that the store was not even asked.
        ++replaceAttempts;
        // A refusal comes before the map is touched, leaving the old content as it was.
        if (refuseWrites) {
            return false;
        }
        files[path] = std::string(content);
        return true;
    }
    bool directoryWritable(const std::string&) override { return true; }

    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    bool refuseWrites = false;
    int reads = 0;
    int replaceAttempts = 0;
};

const std::string kPath = "/opt/vatro/Vatro.vt";

class SettingsFileTest : public ::testing::Test {
protected:
    // The observers set below capture local variables of their test by reference. One left in
    // place would be called by a later test after those variables are gone.
    void TearDown() override { SetSettingsWriteObserver({}); }

    MemoryFileStore store;
    // Built from the store, so it must be declared after it.
    SettingsFile file{store, kPath};
};

TEST(SettingsFileName, IsTheFileBesideTheExecutable) {
    // The directory is given with its closing separator, and the name is simply put after it,
    // whichever kind of slash is used.
    EXPECT_EQ(SettingsFileName("/opt/vatro/"), "/opt/vatro/Vatro.vt");
    EXPECT_EQ(SettingsFileName("C:\\Ohjelmat\\Vatro\\"), "C:\\Ohjelmat\\Vatro\\Vatro.vt");
}

TEST_F(SettingsFileTest, ReadsIntegersAndFlagsOrTheDefault) {
    // The values cover the number rules: 0x1F is read as 31, blanks around 30 are ignored, and
    // 12abc is no number at all rather than 12. Key names match in any case, as "top" finds Top.
    store.files[kPath] =
        "[Lomake]\r\nTop=12\r\nLeft=0x1F\r\nP=12abc\r\n[Options]\r\n"
        "C1=2\r\nC2=-1\r\nC3=0\r\nCol=junk\r\nBe=\r\nVr= 30 \r\n";
    EXPECT_EQ(file.ReadIntSetting("Lomake", "top", -1), 12);
    EXPECT_EQ(file.ReadIntSetting("Lomake", "Left", -1), 31);
    EXPECT_EQ(file.ReadIntSetting("Lomake", "P", 4), 4);
    EXPECT_EQ(file.ReadIntSetting("Lomake", "Tst", -123), -123);
    EXPECT_EQ(file.ReadIntSetting("Options", "Vr", 25), 30);
    EXPECT_EQ(file.ReadIntSetting("Missing", "Vr", 25), 25);

    // Any number other than zero is true, so 2 and -1 both count.
    EXPECT_TRUE(file.ReadFlagSetting("Options", "C1", false));
    EXPECT_TRUE(file.ReadFlagSetting("Options", "C2", false));
    EXPECT_FALSE(file.ReadFlagSetting("Options", "C3", true));
    // A value that is no number leaves the default in place, whichever it is.
    EXPECT_TRUE(file.ReadFlagSetting("Options", "Col", true));
    EXPECT_FALSE(file.ReadFlagSetting("Options", "Col", false));
    EXPECT_TRUE(file.ReadFlagSetting("Options", "Be", true));
    EXPECT_FALSE(file.ReadFlagSetting("Options", "OnT", false));
}

TEST_F(SettingsFileTest, AbsentOrUnreadableFileGivesDefaults) {
    EXPECT_EQ(file.ReadIntSetting("Lomake", "Tst", -123), -123);
    EXPECT_TRUE(file.ReadFlagSetting("Options", "Be", true));
    store.files[kPath] = "[Lomake]\nTst=101\n";
    store.unreadable.insert(kPath);
    // A new object is used because the first one has already done its reading, while there was no
    // file.
    SettingsFile unreadable(store, kPath);
    EXPECT_EQ(unreadable.ReadIntSetting("Lomake", "Tst", -123), -123);
}

// One access reads the file once, at its first read or write; the next access sees the file
// as it is then, another access's writes included.
TEST_F(SettingsFileTest, EachAccessReadsTheFileOnceAndSeesItAsItIsThen) {
    store.files[kPath] = "[Options]\nHD=3\nFree=2\n";
    EXPECT_EQ(file.ReadIntSetting("Options", "HD", 0), 3);
    // The file changes beneath an object that has already read it. The old value of Free is still
    // given, although the new content has no such key.
    store.files[kPath] = "[Options]\nHD=5\n";
    EXPECT_EQ(file.ReadIntSetting("Options", "Free", 0), 2);
    EXPECT_EQ(store.reads, 1);

    SettingsFile next(store, kPath);
    EXPECT_EQ(next.ReadIntSetting("Options", "HD", 0), 5);
    EXPECT_EQ(store.reads, 2);

    // The writes of one access build on each other, and each reaches the file at once.
    SettingsFile writer(store, kPath);
    // The writer reads the file at this first write and finds HD=5. The line it changes keeps its
    // plain \n ending.
    writer.WriteIntSetting("Options", "HD", 7);
    EXPECT_EQ(store.files[kPath], "[Options]\nHD=7\n");
    writer.WriteIntSetting("Options", "Free", 4);
    EXPECT_EQ(writer.ReadIntSetting("Options", "HD", 0), 7);
    // One read each for file, next and writer; the writer's second write and its own read back
    // needed no other.
    EXPECT_EQ(store.reads, 3);
    EXPECT_EQ(store.replaceAttempts, 2);
    SettingsFile after(store, kPath);
    EXPECT_EQ(after.ReadIntSetting("Options", "HD", 0), 7);
    EXPECT_EQ(after.ReadIntSetting("Options", "Free", 0), 4);
}

TEST_F(SettingsFileTest, FirstWriteCreatesTheFile) {
    // A new section goes to the end of the file, but a new key joins its own section: Tst is
    // written last and still lands under Lomake. Lines of a new file end in \r\n, and flags are
    // stored as 1 and 0.
    file.WriteIntSetting("Lomake", "Left", -647);
    file.WriteIntSetting("Lomake", "Top", 0);
    file.WriteFlagSetting("Options", "C3", true);
    file.WriteFlagSetting("Options", "Col", false);
    file.WriteIntSetting("Lomake", "Tst", 101);
    EXPECT_EQ(store.files[kPath],
              "[Lomake]\r\nLeft=-647\r\nTop=0\r\nTst=101\r\n[Options]\r\nC3=1\r\nCol=0\r\n");
}

TEST_F(SettingsFileTest, TopWrittenAtExitIsReadAsLowerCaseTop) {
    file.WriteIntSetting("Lomake", "Top", 300);
    EXPECT_EQ(file.ReadIntSetting("Lomake", "top", 0), 300);
    // The stored spelling of a key wins. Writing "top" changes the existing Top line and adds no
    // second key.
    file.WriteIntSetting("Lomake", "top", 301);
    EXPECT_EQ(store.files[kPath], "[Lomake]\r\nTop=301\r\n");
}

TEST_F(SettingsFileTest, HandEditedFileKeepsEveryForeignByte) {
    // Mixed line endings, comments, blank lines, bytes that are not UTF-8 and a last line without
    // an ending must all survive the writes below.
    store.files[kPath] =
        "; Vatro settings, edited by hand\r\n"
        "\r\n"
        "[Extra]\r\n"
        "Top = keep me\r\n"
        "[Lomake]\r\n"
        "# positions\r\n"
        "LEFT\t= 10\r\n"
        "Unknown=\xE4\xF6\r\n"
        "\r\n"
        "[Options]\n"
        "Flag=2\n"
        "\n"
        "; trailing comment";
    // The key keeps its spelling LEFT, but the line is rebuilt, so the tab and the space around
    // the equals sign go.
    file.WriteIntSetting("Lomake", "Left", 647);
    // The Top under Extra belongs to another section and is left alone. The new key goes after the
    // last line of Lomake that isn't blank, before the blank line that separates the sections.
    file.WriteIntSetting("Lomake", "Top", 0);
    // Flag=2 already reads as true, yet the line is rewritten, because the stored text 2 is not
    // the text 1.
    file.WriteFlagSetting("Options", "Flag", true);
    // The trailing comment counts as the section's last line. It has no line ending, so it is
    // given one before Vr is added after it.
    file.WriteIntSetting("Options", "Vr", 25);
    file.WriteIntSetting("Lomake", "Tst", 101);
    EXPECT_EQ(store.files[kPath],
              "; Vatro settings, edited by hand\r\n"
              "\r\n"
              "[Extra]\r\n"
              "Top = keep me\r\n"
              "[Lomake]\r\n"
              "# positions\r\n"
              "LEFT=647\r\n"
              "Unknown=\xE4\xF6\r\n"
              "Top=0\r\n"
              "Tst=101\r\n"
              "\r\n"
              "[Options]\n"
              "Flag=1\n"
              "\n"
              "; trailing comment\r\n"
              "Vr=25\r\n");
}

TEST_F(SettingsFileTest, RefusedWriteRaisesAndLeavesTheFileAsItWas) {
    const std::string before = "[Lomake]\r\nLeft=1\r\n";
    store.files[kPath] = before;
    store.refuseWrites = true;
    // Caught by hand, unlike the throws below, because the message with the full path is part of
    // what is tested.
    try {
        file.WriteIntSetting("Lomake", "Left", 2);
        FAIL() << "a refused write must raise";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to /opt/vatro/Vatro.vt");
    }
    EXPECT_THROW(file.WriteFlagSetting("Options", "C1", true), SettingsError);
    EXPECT_EQ(store.files[kPath], before);

    // The same refusal when there is no file yet: nothing may be created.
    store.files.clear();
    EXPECT_THROW(file.WriteIntSetting("Lomake", "Left", 2), SettingsError);
    EXPECT_TRUE(store.files.empty());
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsNeverOverwritten) {
    store.files[kPath] = "[Lomake]\r\nLeft=1\r\n";
    // The file exists but its content can't be seen. Writing only the new key would destroy the
    // rest, so the write must fail before it reaches the store.
    store.unreadable.insert(kPath);
    try {
        file.WriteIntSetting("Lomake", "Top", 2);
        FAIL() << "writing over unseen content must be refused";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to /opt/vatro/Vatro.vt");
    }
    EXPECT_EQ(store.replaceAttempts, 0);
    EXPECT_EQ(store.files[kPath], "[Lomake]\r\nLeft=1\r\n");
}

TEST_F(SettingsFileTest, WriteOfTheValueTheFileHoldsReplacesNothing) {
    // The exit write of a bar that stayed where it was: every key already holds its value,
    // in whatever case its name was stored, so the file is neither replaced nor synced.
    const std::string held = "; mine\r\n[Lomake]\r\nleft=647\r\nTOP=0\r\nTst=101\r\n";
    store.files[kPath] = held;
    int observed = 0;
    // Counts calls only, to show that the observer hears of a write even when the file needs no
    // change.
    SetSettingsWriteObserver([&](std::string_view, std::string_view, std::string_view) { ++observed; });
    file.WriteIntSetting("Lomake", "Left", 647);
    file.WriteIntSetting("Lomake", "Top", 0);
    file.WriteIntSetting("Lomake", "Tst", 101);
    EXPECT_EQ(store.replaceAttempts, 0);
    EXPECT_EQ(observed, 3);
    EXPECT_EQ(store.files[kPath], held);

    // A system that would refuse the write has nothing to refuse.
    store.refuseWrites = true;
    // The value is compared with the copy already read before the store is asked, so the refusal
    // is never met.
    EXPECT_NO_THROW(file.WriteIntSetting("Lomake", "Tst", 101));

    // One key that differs is written, and the write after it compares with what that left.
    store.refuseWrites = false;
    SettingsFile next{store, kPath};
    // 12 differs from the stored 647 and replaces the file. The second write finds 12 in the
    // object's own copy, which leaves the count at 1.
    next.WriteIntSetting("Lomake", "Left", 12);
    next.WriteIntSetting("Lomake", "Left", 12);
    EXPECT_EQ(store.replaceAttempts, 1);
    EXPECT_EQ(next.ReadIntSetting("Lomake", "Left", -1), 12);

    // No file yet: even the value of an absent key is written, creating the file.
    store.files.clear();
    SettingsFile fresh{store, kPath};
    fresh.WriteIntSetting("Lomake", "Tst", 101);
    // The counter runs on through the whole test: one replacement from the changed key and one
    // from creating the file.
    EXPECT_EQ(store.replaceAttempts, 2);
    EXPECT_TRUE(store.files.count(kPath));
}

TEST_F(SettingsFileTest, ObserverSeesEveryWriteAttemptAsSpelled) {
    std::vector<std::tuple<std::string, std::string, std::string>> seen;
    SetSettingsWriteObserver([&](std::string_view section, std::string_view key,
                                 std::string_view value) {
        // The views are copied into strings at once, as the text they point to need not outlive
        // the call.
        seen.emplace_back(section, key, value);
    });
    file.WriteIntSetting("Lomake", "top", -5);
    file.WriteFlagSetting("Options", "OnT", false);
    store.refuseWrites = true;
    // The observer is told of this write too, although it fails, so the list below has three
    // entries.
    EXPECT_THROW(file.WriteIntSetting("Lomake", "Tst", 101), SettingsError);

    // The key appears as the caller spelled it, and the value as the text meant for the file: a
    // false flag is "0".
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"Lomake", "top", "-5"}, {"Options", "OnT", "0"}, {"Lomake", "Tst", "101"}};
    EXPECT_EQ(seen, expected);

    // An empty function removes the observer. The write after it succeeds, and the list stays at
    // three.
    SetSettingsWriteObserver({});
    store.refuseWrites = false;
    file.WriteIntSetting("Lomake", "Tst", 101);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace vatro
