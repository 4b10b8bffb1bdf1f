#include "settings/settings_at_start.h"

#include "platform/files.h"
#include "settings/settings_location.h"

namespace vatro {
namespace {

SettingsAtStart* gCurrent = nullptr;

}  // namespace

// The files as ever, but the start's path read once: the text kept is what the file held,
// or what the last write through it left there.
class SettingsAtStart::HeldStore : public platform::FileStore {
public:
    HeldStore(platform::Files& files, const std::string& path) : files_(files), path_(path) {}

    std::optional<std::string> readFile(const std::string& path) override {
        if (path != path_) return files_.readFile(path);
        if (!read_) {
            text_ = files_.readFile(path);
            read_ = true;
        }
        return text_;
    }
    bool fileExists(const std::string& path) override { return files_.fileExists(path); }
    bool replaceFile(const std::string& path, std::string_view content) override {
        const bool replaced = files_.replaceFile(path, content);
        if (path == path_) {
            // A refused replace may still have changed something (a folder made); the next
            // access reads the file again rather than trust a guess.
            read_ = replaced;
            if (replaced) text_ = std::string(content);
        }
        return replaced;
    }
    bool directoryWritable(const std::string& directory) override { return files_.directoryWritable(directory); }

private:
    platform::Files& files_;
    const std::string& path_;
    bool read_ = false;
    std::optional<std::string> text_;
};

SettingsAtStart::SettingsAtStart(platform::Files& files)
    : files_(files), path_(SettingsFilePath(files)), store_(std::make_unique<HeldStore>(files, path_)),
      outer_(gCurrent) {
    gCurrent = this;
}

SettingsAtStart::~SettingsAtStart() { gCurrent = outer_; }

SettingsAtStart* SettingsAtStart::Current(const platform::Files& files) {
    for (SettingsAtStart* start = gCurrent; start; start = start->outer_)
        if (&start->files_ == &files) return start;
    return nullptr;
}

platform::FileStore& SettingsAtStart::store() { return *store_; }

}  // namespace vatro
