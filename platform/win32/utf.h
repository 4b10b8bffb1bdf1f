// UTF-8 inside the program, UTF-16 at the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace vatro::platform::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// A UTF-8 path for the file functions: absolute paths past the classic limit get the
// "\\?\" prefix, so a settings file deep in a folder tree is still found.
std::wstring FilePath(std::string_view utf8);

}  // namespace vatro::platform::win32
