// The start's accesses of the settings file (the one-bar lock, the bar's creation, the options
// dialog's creation) share one finding of its path and one reading of it: between them the
// program writes nothing and no input of the user's is handled, so each would find the same
// path and read the same bytes. Each of those findings costs the executable's link, a look at
// the file and at its folder; each reading follows the path's links one by one.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vatro::platform {
class Files;
class FileStore;
}  // namespace vatro::platform

namespace vatro {

// While one lives, OpenSettings on its files opens the path it found, and the file is read
// at the first access only; a write still goes to the file at once, and the accesses after
// it read what it wrote. Once it ends, every access finds the path and reads afresh again.
class SettingsAtStart {
public:
    explicit SettingsAtStart(platform::Files& files);
    ~SettingsAtStart();
    SettingsAtStart(const SettingsAtStart&) = delete;
    SettingsAtStart& operator=(const SettingsAtStart&) = delete;

    const std::string& path() const { return path_; }

    // The one living on these files, or none.
    static SettingsAtStart* Current(const platform::Files& files);
    // The store an access of the start reads and writes through.
    platform::FileStore& store();

private:
    class HeldStore;

    platform::Files& files_;
    std::string path_;
    std::unique_ptr<HeldStore> store_;
    SettingsAtStart* outer_;
};

}  // namespace vatro
