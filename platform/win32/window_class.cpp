// The classes of the program's windows: the application's hidden window, the forms and the
// popups share the icon and the arrow cursor, each class with its own procedure.
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW cls{};
    if (GetClassInfoExW(instance, name, &cls)) return true;
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = procedure;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    cls.hIconSm = cls.hIcon;
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = name;
    return RegisterClassExW(&cls) != 0;
}

}  // namespace vatro::platform::win32
