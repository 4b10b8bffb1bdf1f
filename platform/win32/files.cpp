// Files: the settings file read whole in binary and replaced atomically, and the
// executable's folder.
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {
namespace {

// A settings file is a few hundred bytes; anything this large is not one.
constexpr std::uint64_t kMaxSettingsFileSize = 64u << 20;
// Another program (a virus scanner, an editor) may hold the file open for a moment.
constexpr int kReplaceAttempts = 10;
// Ten attempts have nine pauses between them, so a file that stays busy blocks the caller for
// about 450 ms.
constexpr DWORD kReplaceRetryMs = 50;

// Closes its handle on every way out of a scope. INVALID_HANDLE_VALUE means it owns nothing; a
// copy would close the same handle twice.
struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

bool WriteAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        // Pieces of at most 1 MiB keep the length within a DWORD. A short write just moves the
        // start forward, and a write of zero bytes counts as failure, or the loop would never end.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) return false;
        content.remove_prefix(written);
    }
    return true;
}

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder (ending with its separator) and the missing ones above it.
bool MakeFolders(const std::wstring& directory) {
    if (directory.empty() || IsDirectory(directory)) return true;
    std::wstring parent = directory;
    while (!parent.empty() && parent.back() == L'\\') parent.pop_back();
    const std::size_t slash = parent.rfind(L'\\');
    // Parents come first: "C:\a\b\" is stripped to "C:\a\b", then "C:\a\" is handled before "b" is
    // created. The recursion stops at the first folder that exists.
    if (slash != std::wstring::npos && slash + 1 < parent.size() && !MakeFolders(parent.substr(0, slash + 1)))
        return false;
    // Another process may create the folder between the check and this call, which is as good as
    // creating it here.
    return CreateDirectoryW(parent.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool Busy(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED; }

}  // namespace

// An empty file gives an empty string; nullopt means it couldn't be opened or read, or is too
// large. Full sharing lets other programs write or replace the file meanwhile.
std::optional<std::string> Win32Services::readFile(const std::string& path) {
    Handle file{CreateFileW(FilePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.h, &size) || static_cast<std::uint64_t>(size.QuadPart) > kMaxSettingsFileSize) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.h, buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        // The file may have grown since its size was asked, so the limit is checked again as the
        // bytes arrive.
        if (content.size() + got > kMaxSettingsFileSize) return std::nullopt;
        content.append(buffer, got);
    }
    return content;
}

bool Win32Services::fileExists(const std::string& path) {
    return GetFileAttributesW(FilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The target stays untouched until the new content is written, flushed and closed, so a failure
// before the move leaves the old settings whole.
bool Win32Services::replaceFile(const std::string& path, std::string_view content) {
    std::wstring target = FilePath(path);
    // A path without a separator gives an empty folder here, which MakeFolders accepts.
    if (!MakeFolders(target.substr(0, target.rfind(L'\\') + 1))) return false;
    // The new content goes beside the old file, so the move stays on one volume.
    std::wstring temp;
    Handle file{INVALID_HANDLE_VALUE};
    for (unsigned attempt = 0; attempt < 16 && file.h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"." +
               std::to_wstring((GetTickCount() + attempt * 7919u) % 1000000u);
        // CREATE_NEW never opens an existing file, so a leftover temporary file only leads to the
        // next name. Other errors end the attempt at once.
        file.h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file.h == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file.h, content) && FlushFileBuffers(file.h);
    // The file was opened without sharing, so it must be closed before it can be moved.
    // CloseHandle stands first so that it runs even after a failed write.
    ok = CloseHandle(file.h) && ok;
    // Keeps the destructor from closing the handle a second time.
    file.h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; ok; ++attempt) {
        if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        // Only errors that may pass are worth another try. After a failed write the loop isn't
        // entered at all, and the temporary file is deleted below.
        if (attempt + 1 >= kReplaceAttempts || !Busy(GetLastError())) break;
        Sleep(kReplaceRetryMs);
    }
    DeleteFileW(temp.c_str());
    return false;
}

std::string Win32Services::executableDirectory() {
    // Long paths included: the buffer grows until the whole name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return ".\\";
        // A name that doesn't fit is cut and the buffer size returned, so only a smaller length
        // proves it whole; otherwise 260 grows to 520 and so on.
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // The longer prefix is tested first because the shorter one matches it too:
    // "\\?\UNC\server\share\" becomes "\\server\share\".
    if (buffer.starts_with(L"\\\\?\\UNC\\")) buffer = L"\\\\" + buffer.substr(8);
    else if (buffer.starts_with(L"\\\\?\\")) buffer = buffer.substr(4);
    return Narrow(buffer.substr(0, buffer.rfind(L'\\') + 1));
}

}  // namespace vatro::platform::win32
