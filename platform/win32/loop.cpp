// The event loop: Windows messages until one was handled or the deadline came.
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

namespace {

// The performance counter in 100-nanosecond units: GetTickCount64 moves in steps of the
// system tick (15.6 ms), too coarse to set a timer just after a second of the wall clock.
std::int64_t CounterHundredNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const std::int64_t c = counter.QuadPart;
    return c / frequency * 10000000 + c % frequency * 10000000 / frequency;
}

}  // namespace

std::int64_t Win32Platform::monotonicMs() { return CounterHundredNs() / 10000; }

std::optional<std::int64_t> Win32Platform::wallClockOffsetMs() {
    using PreciseTime = void(WINAPI*)(LPFILETIME);
    static const auto precise = reinterpret_cast<PreciseTime>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    if (!precise) return std::nullopt;
    FILETIME now{};
    precise(&now);
    const std::int64_t counter = CounterHundredNs();
    // 100-nanosecond units since 1601; the Unix epoch is 11644473600 s later.
    const std::int64_t wall = ((static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
                              116444736000000000LL;
    const std::int64_t difference = wall - counter;
    // Rounded, so two timers set in one wake agree on it.
    return difference >= 0 ? (difference + 5000) / 10000 : -((-difference + 5000) / 10000);
}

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
