// The real shutdown request, linked into Vatro.exe only; the tests link a probe in its place.
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

BOOL CallExitWindows(UINT flags, DWORD reason) { return ExitWindowsEx(flags, reason); }

}  // namespace vatro::platform::win32
