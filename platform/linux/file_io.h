// Whole-file reading and atomic replacement on POSIX, free of X so it is unit tested.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vatro::platform::linux_desktop {

// Symbolic links on the way are followed only as ResolveProtectedLinks allows them.

// nullopt when the file is absent, unreadable, larger than maxBytes, or not a regular file
// (a FIFO, a device, a directory), which is never opened in a way that could block, or when
// a link to it may not be followed.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes);

// Writes a new file beside the old one (keeping its owner, group and mode, else 0644), syncs
// it and renames it over; false on any failure, with the old file untouched and no temporary
// file left. Through a symbolic link the link's target is replaced and the link kept; a link
// that may not be followed, and anything but a regular file at the path, are refused. The new
// file has no name until it is complete, and temporaries that a killed writer left are
// removed first.
bool ReplaceWholeFile(const std::string& path, std::string_view content);

}  // namespace vatro::platform::linux_desktop
