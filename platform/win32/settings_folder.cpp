// Where the settings can live (the executable's folder when it takes new files, else the
// user's roaming application data) and the one bar per settings file, a named mutex.
#include <shlobj.h>

#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {
namespace {

class MutexLock final : public InstanceLock {
public:
    explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
    ~MutexLock() override { CloseHandle(mutex_); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    HANDLE mutex_;
};

// The path as the file system names it, so that "c:\ohjelmat\..\Vatro\vatro.vt" and
// "C:\Vatro\Vatro.vt" are one lock: made absolute, and in one case, as Windows' own file
// names compare without regard to it.
std::wstring ComparablePath(const std::string& path) {
    std::wstring wide = FilePath(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            full = wide;
            break;
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length + 1);
    }
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
}

}  // namespace

bool Win32Services::directoryWritable(const std::string& directory) {
    // Rights on Windows are read from the folder's lists only with much ceremony; making a
    // file there and letting it go answers exactly what a replace needs.
    const std::wstring folder = FilePath(directory);
    for (unsigned attempt = 0; attempt < 8; ++attempt) {
        const std::wstring probe = folder + L"Vatro.probe" + std::to_wstring(GetCurrentProcessId()) + L"." +
                                   std::to_wstring(attempt);
        HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

std::string Win32Services::userSettingsDirectory() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return executableDirectory();
    }
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return Narrow(path + L"Vatro\\");
}

std::unique_ptr<InstanceLock> Win32Services::lockSettingsFile(const std::string& path) {
    // In the session's own namespace: another user's bar on the same machine is another
    // session's business.
    const std::wstring name = L"Local\\" + Widen(InstanceLockName(Narrow(ComparablePath(path))));
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex && error != ERROR_ALREADY_EXISTS) return std::make_unique<MutexLock>(mutex);
    if (mutex) CloseHandle(mutex);
    // A mutex of that name that this user may not open is held all the same; any other
    // failure leaves the bar unguarded rather than not started.
    if (!mutex && error != ERROR_ACCESS_DENIED) return std::make_unique<InstanceLock>();
    return nullptr;
}

}  // namespace vatro::platform::win32
