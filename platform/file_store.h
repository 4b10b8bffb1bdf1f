// Whole-file storage: the settings file is read whole and replaced whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vatro::platform {

class FileStore {
public:
    virtual ~FileStore() = default;
    // nullopt when there is no such file, or it cannot be read, or it is larger than any
    // settings file could sensibly be (tens of megabytes).
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // Whether anything exists at the path: a file that exists but cannot be read must not
    // be replaced by a writer that never saw its content.
    virtual bool fileExists(const std::string& path) = 0;
    // Writes a new file beside the old one and renames it over, so the old content stays
    // whole when anything fails; false when the system refuses. A missing folder of the
    // file is made first (for the user's own settings folder, made at the first write).
    virtual bool replaceFile(const std::string& path, std::string_view content) = 0;
    // Whether new files can be made in the folder (path ending with its separator), which a
    // replace needs: a read-only folder, or one of another user, cannot hold the settings.
    virtual bool directoryWritable(const std::string& directory) = 0;
};

}  // namespace vatro::platform
