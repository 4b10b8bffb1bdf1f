// Where the settings file may live, its whole-file storage, and the one-bar lock on it.
#pragma once

#include <memory>
#include <string>

#include "platform/file_store.h"
#include "platform/instance_lock.h"

namespace vatro::platform {

class Files : public FileStore {
public:
    // The directory of the running executable, ending with its separator.
    virtual std::string executableDirectory() = 0;
    // The user's own folder for the settings file, ending with its separator
    // ($XDG_CONFIG_HOME/vatro/, ~/.config/vatro/ without it; %APPDATA%\Vatro\). It need not
    // exist: replaceFile makes it at the first write.
    virtual std::string userSettingsDirectory() = 0;
    // One bar per settings file: a lock named after the file's real path, held until the
    // result is destroyed and released by the system when the process ends, however it
    // ends; nullptr while another process holds it. Where nothing else can run (the
    // headless machine) every lock is granted.
    virtual std::unique_ptr<InstanceLock> lockSettingsFile(const std::string& path);
};

}  // namespace vatro::platform
