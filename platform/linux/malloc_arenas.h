// One malloc arena for the whole process, set before the first thread starts.
#pragma once

namespace vatro::platform::linux_desktop {

void ShareOneMallocArena();

}  // namespace vatro::platform::linux_desktop
