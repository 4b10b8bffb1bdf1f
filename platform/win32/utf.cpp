/*
 * Converts between UTF-8 and UTF-16 by measuring the result, then filling a string of that size,
 * and builds Windows file paths on top.
 */
#include "platform/win32/utf.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace vatro::platform::win32 {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The explicit size keeps a terminator out of the count.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring FilePath(std::string_view utf8) {
    std::wstring path = Widen(utf8);
    // Must come first: the tests below know only backslashes, and Windows converts no slashes
    // behind the prefix.
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    bool driveAbsolute = path.size() > 2 && path[1] == L':' && path[2] == L'\\';
    bool unc = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?';
    // From 248 characters on, \\server\share\x becomes \\?\UNC\server\share\x; a relative path
    // stays unprefixed.
    if (path.size() >= MAX_PATH - 12) {
        if (driveAbsolute) return L"\\\\?\\" + path;
        if (unc) return L"\\\\?\\UNC\\" + path.substr(2);
    }
    return path;
}

}  // namespace vatro::platform::win32
