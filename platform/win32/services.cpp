// Clock, regional settings, sound and drives.
#include "platform/win32/locale_patterns.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {
namespace {

std::string LocaleText(LCTYPE type, const char* fallback) {
    wchar_t buffer[128];
    int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
    if (length <= 1) return fallback;
    return Narrow(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}

// "c:\" for drive 3; the current directory's drive for 0.
std::wstring RootOf(int drive) {
    if (drive < 0 || drive > 26) return {};
    if (drive == 0) return L".\\";
    return std::wstring{static_cast<wchar_t>(L'A' + drive - 1), L':', L'\\'};
}

}  // namespace

Regional ReadRegionalSettings() {
    Regional r;
    r.longTime = TimePattern(LocaleText(LOCALE_STIMEFORMAT, "H:mm:ss"));
    r.shortDate = DatePattern(LocaleText(LOCALE_SSHORTDATE, "d.M.yyyy"));
    r.decimalSeparator = LocaleText(LOCALE_SDECIMAL, ".");
    r.am = LocaleText(LOCALE_S1159, "");
    r.pm = LocaleText(LOCALE_S2359, "");
    return r;
}

LocalTime Win32Services::localTime() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

void Win32Services::beep() { MessageBeep(0); }

std::vector<Drive> Win32Services::drives() {
    std::vector<Drive> result;
    DWORD present = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(present & (1u << i))) continue;
        char letter = static_cast<char>('a' + i);
        std::string label = std::string(1, letter) + ":";
        std::wstring root = RootOf(i + 1);
        UINT type = GetDriveTypeW(root.c_str());
        // Only fixed drives are asked their names: a floppy or an optical drive would spin
        // up, and a network drive may not answer at all.
        if (type == DRIVE_FIXED || type == DRIVE_RAMDISK) {
            wchar_t name[MAX_PATH + 1] = {};
            if (GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) && name[0])
                label += " " + Narrow(name);
        }
        result.push_back({letter, label});
    }
    return result;
}

std::string Win32Services::currentDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    return length > 0 && length <= MAX_PATH ? Narrow(buffer) : "";
}

char Win32Services::driveOfDirectory(const std::string& directory) {
    if (directory.size() >= 2 && directory[1] == ':') {
        const char c = directory[0];
        if (c >= 'A' && c <= 'Z') return static_cast<char>('a' + (c - 'A'));
        if (c >= 'a' && c <= 'z') return c;
    }
    return 'c';
}

DriveSpace QueryDriveSpace(int drive) {
    std::wstring root = RootOf(drive);
    if (root.empty()) return {};
    // The process's error mode covers this thread too: an empty drive answers with an error.
    // The caller's free bytes, which a quota may make less than the disk's.
    ULARGE_INTEGER callerFree{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExW(root.c_str(), &callerFree, &total, &totalFree)) return {};
    auto bytes = [](ULONGLONG n) { return n > static_cast<ULONGLONG>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(n); };
    return {bytes(callerFree.QuadPart), bytes(total.QuadPart)};
}

std::optional<DriveSpace> Win32Services::requestDriveSpace(int drive, AnswerWait wait) {
    // A local disk answers well within this; a lost network drive answers later, or never.
    // A periodic refresh does not wait: its answer is posted to the loop.
    const bool waits = wait == AnswerWait::Briefly || wait == AnswerWait::AtStart;
    return driveWorker_->ask(drive, std::chrono::milliseconds(waits ? 5 : 0));
}

void Win32Services::deliverDriveAnswers(AppEvents* events) {
    for (const DriveAnswer& answer : driveWorker_->takeAnswers())
        if (events) events->driveSpaceAnswered(answer.drive, answer.space);
}

Win32Services::Win32Services(HWND answerWindow) : regional_(ReadRegionalSettings()) {
    driveWorker_ = std::make_unique<DriveSpaceWorker>(QueryDriveSpace, [answerWindow] {
        PostMessageW(answerWindow, kDriveAnswerMessage, 0, 0);
    });
}

bool Win32Services::readRegionalSettingsAgain() {
    Regional fresh = ReadRegionalSettings();
    if (fresh == regional_) return false;
    regional_ = fresh;
    return true;
}

}  // namespace vatro::platform::win32
