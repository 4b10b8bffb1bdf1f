// Whole-file reading and atomic replacement on POSIX, free of X so it is unit tested.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vatro::platform::linux_desktop {

// nullopt when the file is absent, unreadable or larger than maxBytes.
std::optional<std::string> readWholeFile(const std::string& path, size_t maxBytes);

// Writes a new file beside the old one (keeping its mode, else 0644), syncs it and renames
// it over; false on any failure, with the old file untouched and no temporary file left.
bool replaceWholeFile(const std::string& path, std::string_view content);

}  // namespace vatro::platform::linux_desktop
