// A console helper of the Wine tests: asks Windows (Wine) itself what the program is
// compared with.
//
//     wine_probe space LETTER   prints the caller's free and the total bytes of the drive
//     wine_probe ini            the INI differential against the profile functions
//     wine_probe end-session FILE
//                               ends the session of the running Vatro as Windows does (the
//                               query, then the end), and prints FILE as it is the moment
//                               the end-session notice returns, when Windows ends the process
//
// The INI differential runs a table of tricky files through both directions: a key that our
// INI code writes must read back the same through GetPrivateProfileStringA, and a key that
// WritePrivateProfileStringA writes must read the same through ours, with every other key of
// the file unchanged either way. Layout may differ, values may not. Where the two readers
// disagree about the untouched file, it says so (NOTE lines) without failing: those are the
// known differences, listed for the reader of the log.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini_text.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

struct Case {
    const char* name;
    std::string text;
    std::vector<Key> keys;     // what is compared before and after each write
    std::vector<Write> writes;
};

const std::vector<Write> kUsualWrites = {
    {"Lomake", "Left", "647"}, {"Lomake", "Tst", "101"}, {"Options", "HD", "3"}, {"Lomake", "Top", "-5"}};

std::vector<Case> cases() {
    std::vector<Key> usual = {{"Lomake", "Left"}, {"Lomake", "Top"}, {"Lomake", "Tst"}, {"Options", "HD"}};
    return {
        {"letter case", "[lomake]\r\nleft=5\r\nTOP=6\r\n[OPTIONS]\r\nhd=4\r\n", usual, kUsualWrites},
        {"blanks around names and values", "  [ Lomake ]  \r\n  Left  =  12  \r\n\tTop\t=\t7\t\r\n", usual,
         kUsualWrites},
        {"quotes", "[Lomake]\r\nLeft=\"12\"\r\nTop='3'\r\nTst=\"101'\r\n", usual, kUsualWrites},
        {"duplicates", "[Lomake]\r\nLeft=1\r\nLeft=2\r\n[Options]\r\nHD=3\r\n[Lomake]\r\nTop=4\r\nTst=9\r\n", usual,
         kUsualWrites},
        {"comments", "; a comment\r\n[Lomake]\r\n;Left=9\r\nLeft=1\r\n#Top=4\r\nTop=5\r\n", usual, kUsualWrites},
        {"CR only", "[Lomake]\rLeft=1\rTop=2\r[Options]\rHD=4\r", usual, kUsualWrites},
        {"LF only", "[Lomake]\nLeft=1\nTop=2\n", usual, kUsualWrites},
        {"no final line end", "[Lomake]\r\nLeft=1\r\nTop=2", usual, kUsualWrites},
        {"byte-order mark", "\xEF\xBB\xBF[Lomake]\r\nLeft=1\r\nTop=2\r\n", usual, kUsualWrites},
        {"empty file", "", usual, kUsualWrites},
        // The profile functions take a line without "=" for the key with no value, which hides a
        // later line of that key; ours skips such a line, so a write of Top would be hidden
        // from them behind it. Top is therefore only compared, not written.
        {"empty value and a line without equals", "[Lomake]\r\nLeft=\r\nTop\r\nTst=101\r\n", usual,
         {{"Lomake", "Left", "647"}, {"Lomake", "Tst", "101"}, {"Options", "HD", "3"}}},
        {"other sections around", "[Muu]\r\nLeft=99\r\n\r\n[Lomake]\r\n\r\nTop=1\r\n\r\n[Loppu]\r\nTst=5\r\n",
         {{"Muu", "Left"}, {"Lomake", "Left"}, {"Lomake", "Top"}, {"Loppu", "Tst"}, {"Lomake", "Tst"}},
         kUsualWrites},
    };
}

std::wstring tempFolder() {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    std::wstring folder = std::wstring(base) + L"vatro-ini-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// A fresh name for every file, so no cache of the profile functions sees an older one.
std::string freshFile(const std::wstring& folder) {
    static int counter = 0;
    std::wstring path = folder + L"\\case" + std::to_wstring(++counter) + L".ini";
    char ansi[MAX_PATH * 2];
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
    return ansi;
}

void store(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string load(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    return text;
}

constexpr const char* kAbsent = "\x01(absent)";

std::optional<std::string> realRead(const std::string& path, const char* section, const char* key) {
    char buffer[1024];
    GetPrivateProfileStringA(section, key, kAbsent, buffer, sizeof buffer, path.c_str());
    if (std::string(buffer) == kAbsent) return std::nullopt;
    return std::string(buffer);
}

std::string shown(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "absent"; }

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        } else out += c;
    }
    return out;
}

int failures = 0;

void expect(bool ok, const Case& c, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL [%s] %s\n", c.name, what.c_str());
}

bool sameKey(const Key& k, const Write& w) {
    return lstrcmpiA(k.section, w.section) == 0 && lstrcmpiA(k.key, w.key) == 0;
}

void runCase(const Case& c, const std::wstring& folder) {
    std::string original = freshFile(folder);
    store(original, c.text);
    for (const Key& k : c.keys) {
        auto ours = vatro::ini::FindValue(c.text, k.section, k.key);
        auto real = realRead(original, k.section, k.key);
        if (ours != real)
            std::printf("NOTE [%s] %s/%s: ours %s, the profile functions %s\n", c.name, k.section, k.key,
                        shown(ours).c_str(), shown(real).c_str());
    }
    for (const Write& w : c.writes) {
        std::string label = std::string(w.section) + "/" + w.key + "=" + w.value;
        // Ours writes, the profile functions read.
        std::string ourText = vatro::ini::WithValue(c.text, w.section, w.key, w.value);
        std::string ourFile = freshFile(folder);
        store(ourFile, ourText);
        auto back = realRead(ourFile, w.section, w.key);
        expect(back == std::string(w.value), c,
               "our write of " + label + " reads back as " + shown(back) + " in \"" + escaped(ourText) + "\"");
        for (const Key& k : c.keys) {
            if (sameKey(k, w)) continue;
            auto before = realRead(original, k.section, k.key), after = realRead(ourFile, k.section, k.key);
            expect(before == after, c,
                   "our write of " + label + " changed " + k.section + "/" + k.key + " from " + shown(before) +
                       " to " + shown(after) + " for the profile functions");
        }
        // The profile functions write, ours reads.
        std::string realFile = freshFile(folder);
        store(realFile, c.text);
        WritePrivateProfileStringA(w.section, w.key, w.value, realFile.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, realFile.c_str());  // flushes Wine's cache
        std::string realText = load(realFile);
        auto ours = vatro::ini::FindValue(realText, w.section, w.key);
        expect(ours == std::string(w.value), c,
               "WritePrivateProfileStringA of " + label + " reads as " + shown(ours) + " through ours in \"" +
                   escaped(realText) + "\"");
        for (const Key& k : c.keys) {
            if (sameKey(k, w)) continue;
            auto before = vatro::ini::FindValue(c.text, k.section, k.key);
            auto after = vatro::ini::FindValue(realText, k.section, k.key);
            expect(before == after, c,
                   "WritePrivateProfileStringA of " + label + " changed " + k.section + "/" + k.key + " from " +
                       shown(before) + " to " + shown(after) + " for ours");
        }
    }
}

int ini() {
    std::wstring folder = tempFolder();
    auto all = cases();
    for (const Case& c : all) runCase(c, folder);
    std::printf("%zu files, %d failures\n", all.size(), failures);
    return failures == 0 ? 0 : 1;
}

int space(const char* letter) {
    wchar_t root[] = {static_cast<wchar_t>(letter[0]), L':', L'\\', 0};
    ULARGE_INTEGER callerFree{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExW(root, &callerFree, &total, &totalFree)) return 1;
    std::printf("%llu %llu\n", static_cast<unsigned long long>(callerFree.QuadPart),
                static_cast<unsigned long long>(total.QuadPart));
    return 0;
}

int endSession(const char* file) {
    HWND app = FindWindowW(L"VatroApplication", nullptr);
    if (!app) app = FindWindowW(nullptr, L"Vatro");
    if (!app) {
        std::puts("no application window");
        return 1;
    }
    DWORD_PTR agreed = 0;
    if (!SendMessageTimeoutW(app, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed) ||
        !agreed) {
        std::puts("the program did not agree to end the session");
        return 1;
    }
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(app, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 20000, &ignored)) {
        std::puts("the end-session notice did not return");
        return 1;
    }
    std::fputs(escaped(load(file)).c_str(), stdout);
    std::puts("");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ini") return ini();
    if (mode == "space" && argc > 2) return space(argv[2]);
    if (mode == "end-session" && argc > 2) return endSession(argv[2]);
    std::fputs("usage: wine_probe ini | wine_probe space LETTER\n", stderr);
    return 2;
}
