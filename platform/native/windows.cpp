// Windows has one backend.
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace vatro::platform {

std::unique_ptr<Platform> CreateNativePlatform() { return CreateWin32Platform(); }

}  // namespace vatro::platform
