// Power requests: ExitWindowsEx, never forced, with the shutdown privilege switched on just
// for the call (every user's token holds it switched off) and a planned-shutdown reason.
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

#ifndef SHTDN_REASON_FLAG_PLANNED
#define SHTDN_REASON_FLAG_PLANNED 0x80000000
#endif
#ifndef SHTDN_REASON_MAJOR_OTHER
#define SHTDN_REASON_MAJOR_OTHER 0x00000000
#endif
#ifndef SHTDN_REASON_MINOR_OTHER
#define SHTDN_REASON_MINOR_OTHER 0x00000000
#endif

namespace vatro::platform::win32 {
namespace {

// Switches the shutdown privilege on and back to how it was when the scope ends.
class ShutdownPrivilege {
public:
    ShutdownPrivilege() {
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token_)) {
            token_ = nullptr;
            return;
        }
        TOKEN_PRIVILEGES wanted{};
        wanted.PrivilegeCount = 1;
        wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privileges[0].Luid)) return;
        DWORD size = sizeof previous_;
        // It succeeds even when the token lacks the privilege; then the error tells.
        if (AdjustTokenPrivileges(token_, FALSE, &wanted, sizeof previous_, &previous_, &size) &&
            GetLastError() == ERROR_SUCCESS)
            adjusted_ = true;
    }
    ~ShutdownPrivilege() {
        if (adjusted_) AdjustTokenPrivileges(token_, FALSE, &previous_, 0, nullptr, nullptr);
        if (token_) CloseHandle(token_);
    }
    ShutdownPrivilege(const ShutdownPrivilege&) = delete;
    ShutdownPrivilege& operator=(const ShutdownPrivilege&) = delete;

private:
    HANDLE token_ = nullptr;
    TOKEN_PRIVILEGES previous_{};
    bool adjusted_ = false;
};

}  // namespace

void Win32Services::requestPower(PowerRequest request) {
    // A refusal changes nothing: the bar goes on as before.
    ShutdownPrivilege privilege;
    UINT flags = request == PowerRequest::Restart ? EWX_REBOOT : EWX_SHUTDOWN;
    CallExitWindows(flags, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED);
}

void Win32Platform::reportUnattended(const std::string& text) {
    // A GUI program's standard error goes nowhere: the Application event log keeps it, and a
    // debugger sees it.
    Platform::reportUnattended(text);
    std::wstring wide = Widen("Vatro: " + text);
    OutputDebugStringW(wide.c_str());
    if (HANDLE log = RegisterEventSourceW(nullptr, L"Vatro")) {
        const wchar_t* strings[] = {wide.c_str()};
        ReportEventW(log, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
        DeregisterEventSource(log);
    }
}

}  // namespace vatro::platform::win32
