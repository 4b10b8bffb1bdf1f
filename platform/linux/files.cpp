// Files: the settings file read whole and replaced atomically, and the executable's folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/file_io.h"
#include "platform/linux/protected_links.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {

// A settings file is a few hundred bytes; anything this large is not one.
constexpr size_t kMaxSettingsFileSize = 64u << 20;

std::optional<std::string> Services::readFile(const std::string& path) {
    return ReadWholeFile(path, kMaxSettingsFileSize);
}

bool Services::fileExists(const std::string& path) {
    // A link that leads nowhere is a file yet to be made at its target; a loop of links,
    // and a link that may not be followed, are something that exists and cannot be read.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISLNK(info.st_mode)) return true;
    const std::optional<std::string> target = ResolveProtectedLinks(path);
    return !target || lstat(target->c_str(), &info) == 0 || errno != ENOENT;
}

bool Services::replaceFile(const std::string& path, std::string_view content) {
    return ReplaceWholeFile(path, content);
}

std::string Services::executableDirectory() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace vatro::platform::linux_desktop
