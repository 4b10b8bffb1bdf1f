/*
 * Checks reading and writing one value in INI text held in memory. FindValue returns the value of
 * a key in a section, or nullopt, and WithValue returns a copy of the text with that key set,
 * leaving its input as it was. Both work on the first section of the given name only, so a write
 * lands where the next lookup reads. The tables fix each function's rules alone, and the last test
 * runs them together to show that a written value reads back and the other names keep their
 * answers.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vatro::ini {
namespace {

using namespace std::string_literals;

// The text is a std::string so that it can hold NUL bytes, and expected tells an absent key
// (nullopt) from one with an empty value.
struct LookupCase {
    std::string name;
    std::string text;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

TEST(IniFindValue, FollowsPrivateProfileRules) {
    // Blanks are trimmed first and then one matching pair of quotes is dropped, so ' 5 ' in quotes
    // keeps its blanks. A line ends at CR LF, LF or a lone CR, which makes CR CR LF two line ends.
    // Literals that contain NUL need the s suffix, or the string would stop at the first NUL.
    const LookupCase cases[] = {
        {"names ignore case", "[lomake]\nTOP=5\n", "Lomake", "top", "5"},
        {"blanks and tabs around names and value", "  [ Lomake ] \n \t Left\t=  12 \t\n",
         "Lomake", "Left", "12"},
        {"value keeps inner blanks", "[A]\nk= 1 2 \n", "A", "k", "1 2"},
        {"empty value is present", "[A]\nk=\n", "A", "k", ""},
        {"matching quotes are dropped", "[A]\nk=\"5\"\n", "A", "k", "5"},
        {"single quotes too", "[A]\nk=' 5 '\n", "A", "k", " 5 "},
        {"unmatched quote stays", "[A]\nk=\"5\n", "A", "k", "\"5"},
        {"absent key", "[A]\nk=1\n", "A", "j", std::nullopt},
        {"absent section", "[A]\nk=1\n", "B", "k", std::nullopt},
        {"empty text", "", "A", "k", std::nullopt},
        {"key before any section belongs to none", "k=1\n[A]\nj=2\n", "A", "k", std::nullopt},
        {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::nullopt},
        {"first of repeated keys", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"first of repeated sections", "[A]\nk=1\n[B]\n[a]\nk=3\n", "A", "k", "1"},
        {"key in a repeat of the section is not seen", "[A]\nk=1\n[B]\n[A]\nj=4\n", "A", "j",
         std::nullopt},
        {"no final line ending", "[A]\nk=7", "A", "k", "7"},
        {"CR only", "[A]\rk=7\r[B]\rk=8", "B", "k", "8"},
        {"mixed line endings", "[A]\r\nx=1\ry=2\nz=3\r\n", "A", "y", "2"},
        {"CR CR LF is two lines", "[A]\r\r\nk=1", "A", "k", "1"},
        {"comments are not keys", "[A]\n;k=1\n  #k=2\nk=3\n", "A", "k", "3"},
        {"line without equals is not a key", "[A]\nk\nk=4\n", "A", "k", "4"},
        {"text after the closing bracket", "[A] ; the bar\nk=5\n", "A", "k", "5"},
        {"unclosed bracket starts no section", "[A]\n[B\nk=6\n", "A", "k", "6"},
        {"byte-order mark before the first header", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "1"},
        {"inline semicolon belongs to the value", "[A]\nk=5 ; old\n", "A", "k", "5 ; old"},
        {"binary junk around", "\xff\xfe\0\x01[\n\0=\0\n[A]\0junk\nk=\x80\x81\n"s, "A", "k",
         "\x80\x81"},
        {"NUL inside a name", "[A]\nk\0=1\nk=2\n"s, "A", "k", "2"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(FindValue(c.text, c.section, c.key), c.expected) << c.name;
    }
}

TEST(IniFindValue, SurvivesHugeAndHostileText) {
    // Four million opening brackets without a closing one form a single line that starts no
    // section. The lines of junk after it must not hide the real section at the very end.
    std::string text(4'000'000, '[');
    text += "\n\r\r\n\0\0\0=\xff"s;
    text += std::string(1'000'000, '=');
    text += "\n[A]\nk=9";
    EXPECT_EQ(FindValue(text, "A", "k"), "9");
    // The old value 9 is the last byte of the text, so the expected result is everything before it
    // plus the new digit.
    EXPECT_EQ(WithValue(text, "A", "k", "1"), text.substr(0, text.size() - 1) + "1");

    std::string lines;
    for (int i = 0; i < 200'000; ++i) {
        lines += "[S]\nk=1\n";
    }
    // The names repeat 200,000 times, and the first section decides both lookups: it has k, and
    // its lack of j already settles the second.
    EXPECT_EQ(FindValue(lines, "s", "K"), "1");
    EXPECT_EQ(FindValue(lines, "S", "j"), std::nullopt);
}

// Expected is the whole text after the write, so a change to any byte outside the intended line
// fails the case.
struct WriteCase {
    std::string name;
    std::string text;
    std::string section;
    std::string key;
    std::string value;
    std::string expected;
};

TEST(IniWithValue, ChangesOneLineAndKeepsEveryOtherByte) {
    // A changed line is rebuilt as key=value with the stored key spelling, so its indentation and
    // anything after the old value go: "  top = 5 ; old" set to 7 becomes "top=7". A new key goes
    // below the section's last non-blank line, which keeps the blank lines before the next header.
    // New lines take the file's first line ending, or CR LF if it has none. The exception is the
    // lone CR case: "n=3" with a CR, put before an empty LF line, would fuse with it into one CR
    // LF, so that line gets CR LF itself.
    const WriteCase cases[] = {
        {"existing key keeps stored spelling, line ending and neighbours",
         "; hand-written\r\n[Foreign]\r\nx = 1\r\n\r\n[Lomake]\r\n  top = 5 ; old\r\nTst=101\r\n",
         "Lomake", "Top", "7",
         "; hand-written\r\n[Foreign]\r\nx = 1\r\n\r\n[Lomake]\r\ntop=7\r\nTst=101\r\n"},
        {"only the first of repeated keys", "[A]\nk=1\nK=2\n", "A", "k", "3",
         "[A]\nk=3\nK=2\n"},
        {"only the first of repeated sections", "[A]\nk=1\n[B]\n[A]\nk=2\n", "a", "k", "3",
         "[A]\nk=3\n[B]\n[A]\nk=2\n"},
        {"line ending of the changed line is its own", "[A]\r\nk=1\ry=2\n", "A", "k", "-5",
         "[A]\r\nk=-5\ry=2\n"},
        {"last key without a final line ending", "[A]\r\nk=1", "A", "k", "22",
         "[A]\r\nk=22"},
        {"new key after the section's last non-blank line",
         "[A]\nk=1\n; note\n\n  \n[B]\nj=2\n", "A", "n", "3",
         "[A]\nk=1\n; note\nn=3\n\n  \n[B]\nj=2\n"},
        {"new key in an empty section", "[A]\n[B]\n", "A", "n", "3", "[A]\nn=3\n[B]\n"},
        {"new key in the first of repeated sections", "[A]\nk=1\n[A]\nn=2\n", "A", "n", "3",
         "[A]\nk=1\nn=3\n[A]\nn=2\n"},
        {"new key uses the file's first line ending", "[A]\nk=1\r\n", "A", "n", "3",
         "[A]\nk=1\r\nn=3\n"},
        {"new key after a last line without ending", "[A]\r\nk=1", "A", "n", "3",
         "[A]\r\nk=1\r\nn=3\r\n"},
        {"new key after a header without ending", "x=1\n[A]", "A", "n", "3",
         "x=1\n[A]\nn=3\n"},
        {"new key with CR endings", "[A]\rk=1\r[B]\r", "A", "n", "3", "[A]\rk=1\rn=3\r[B]\r"},
        {"a lone CR before an LF line must not merge with it", "x\r[A]\r\n\n[B]\r", "A", "n",
         "3", "x\r[A]\r\nn=3\r\n\n[B]\r"},
        {"new section at the end", "[A]\r\nk=1\r\n", "B", "n", "3",
         "[A]\r\nk=1\r\n[B]\r\nn=3\r\n"},
        {"new section after a last line without ending", "[A]\nk=1", "B", "n", "3",
         "[A]\nk=1\n[B]\nn=3\n"},
        {"new section in empty text", "", "Options", "HD", "3", "[Options]\r\nHD=3\r\n"},
        {"new section when the file has only a byte-order mark", "\xEF\xBB\xBF", "A", "k", "1",
         "\xEF\xBB\xBF[A]\r\nk=1\r\n"},
        {"key before any section is not the section's", "k=1\n[A]\nj=2\n", "A", "k", "3",
         "k=1\n[A]\nj=2\nk=3\n"},
        {"binary bytes around are kept", "\0\xff\r\n[A]\0\r\nk=\x80\r\n\xfe\0"s, "A", "k", "1",
         "\0\xff\r\n[A]\0\r\nk=1\r\n\xfe\0"s},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(WithValue(c.text, c.section, c.key, c.value), c.expected) << c.name;
    }
}

// Six texts and six names make 36 writes, each followed by lookups of the five other names.
TEST(IniWithValue, WrittenValueReadsBackAndOtherKeysStay) {
    const std::string texts[] = {
        "",
        "[Lomake]\r\nLeft=5\r\ntop=7\r\n[Options]\r\nHD=4\r\n",
        "[lomake]\nLEFT = 1\n[Options]\nhd=2\n[LOMAKE]\nTop=9\n",
        "Left=1\rTop=2\r[Options]\rHD=3",
        "\xEF\xBB\xBF; comment\n[Options]\n\n\n[Lomake]\nTst=101",
        "\0junk\xff\n[Options]\0\nHD=\n"s,
    };
    const std::pair<std::string, std::string> names[] = {
        {"Lomake", "Left"}, {"Lomake", "Top"}, {"Lomake", "Tst"}, {"Options", "HD"},
        {"Options", "Vr"},  {"Other", "Top"},
    };
    for (const std::string& text : texts) {
        for (const auto& [section, key] : names) {
            // Each write starts from the original text, so no result depends on an earlier write.
            std::string written = WithValue(text, section, key, "-42");
            EXPECT_EQ(FindValue(written, section, key), "-42") << text << " " << section << key;
            for (const auto& [otherSection, otherKey] : names) {
                if (otherSection == section && otherKey == key) {
                    continue;
                }
                // The answer before the write is the reference, nullopt included, so this also
                // catches a write that makes an absent key appear. In the third text, for
                // instance, Top stands only in a repeated section and must stay unseen when Left
                // is written.
                EXPECT_EQ(FindValue(written, otherSection, otherKey),
                          FindValue(text, otherSection, otherKey))
                    << text << " " << section << key << " changed " << otherSection << otherKey;
            }
        }
    }
}

}  // namespace
}  // namespace vatro::ini
