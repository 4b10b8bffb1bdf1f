// The Windows backend's factory; no Windows types here.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace vatro::platform {

std::unique_ptr<Platform> CreateWin32Platform();

}  // namespace vatro::platform
