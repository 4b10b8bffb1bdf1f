// The one name a settings file's lock goes by, however the path reaches it.
#pragma once

#include <string>

namespace vatro::platform::linux_desktop {

// The file's real path, links followed. For a file whose folders are yet to be made (the
// user's settings folder before the first write) the nearest folder that exists is
// resolved and the rest put back, so a start before the folder is made and one after it
// name the same lock also where the home folder is reached through a link.
std::string LockPath(const std::string& path);

}  // namespace vatro::platform::linux_desktop
