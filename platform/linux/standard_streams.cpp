// A Linux program has its standard streams from the start; nothing to connect.
#include "platform/platform.h"

namespace vatro::platform {

void ConnectStandardStreams() {}

}  // namespace vatro::platform
