// The test build's stand-in for ExitWindowsEx: records the request instead of ending the
// session, so no test can restart or shut down the machine it runs on. Each request is one
// line in "power-requests.log" beside the executable: the flags, the reason and whether the
// shutdown privilege was switched on at the moment of the call. It then answers as a refusal.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {
namespace {

bool shutdownPrivilegeOn() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    bool on = false;
    LUID shutdown{};
    if (size && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size) &&
        LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &shutdown)) {
        auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
            if (p.Luid.LowPart == shutdown.LowPart && p.Luid.HighPart == shutdown.HighPart)
                on = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
    }
    CloseHandle(token);
    return on;
}

}  // namespace

BOOL CallExitWindows(UINT flags, DWORD reason) {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    path = path.substr(0, path.rfind(L'\\') + 1) + L"power-requests.log";
    if (FILE* log = _wfopen(path.c_str(), L"ab")) {
        std::fprintf(log, "flags=0x%x reason=0x%08lx privilege=%s\n", flags, static_cast<unsigned long>(reason),
                     shutdownPrivilegeOn() ? "on" : "off");
        std::fclose(log);
    }
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
}

}  // namespace vatro::platform::win32
