// The event loop: Windows messages until one was handled or the deadline came.
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

std::int64_t Win32Platform::monotonicMs() { return static_cast<std::int64_t>(GetTickCount64()); }

void Win32Platform::waitForEvents(std::int64_t deadlineMs) {
    for (;;) {
        reactivate();
        bool any = false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Nothing here posts the quit message; one from outside is no reason to stop
            // without the exit path.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            any = true;
        }
        if (any) return;
        DWORD timeout = INFINITE;
        if (deadlineMs >= 0) {
            std::int64_t left = deadlineMs - monotonicMs();
            if (left <= 0) return;
            timeout = static_cast<DWORD>(std::min<std::int64_t>(left, 0x7fffffff));
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace vatro::platform::win32
