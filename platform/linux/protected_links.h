// Following symbolic links as the kernel's fs.protected_symlinks rule lets them be followed,
// whether or not the machine turns the rule on: in a sticky, world-writable folder (/tmp, a
// shared drop folder) a link is followed only when its owner is the folder's owner or the
// user running the program. Otherwise another user's link there could point the settings
// file at a file of the user's own, which the exit write would then rewrite.
#pragma once

#include <optional>
#include <string>

namespace vatro::platform::linux_desktop {

// The path with every link on the way followed, each checked by that rule, and "." and ".."
// taken as they stand; what does not exist yet is kept as it is written. nullopt when a link
// may not be followed, or the links lead round in a loop.
std::optional<std::string> ResolveProtectedLinks(const std::string& path);

}  // namespace vatro::platform::linux_desktop
