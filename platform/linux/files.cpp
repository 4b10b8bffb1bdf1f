// Files: the settings file read whole and replaced atomically, the executable's folder and
// the user's own settings folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/linux/file_io.h"
#include "platform/linux/protected_links.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

// A settings file is a few hundred bytes; anything this large is not one.
constexpr size_t kMaxSettingsFileSize = 64u << 20;

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder and the missing ones above it, readable by the user alone as the
// desktop's rules ask of the folders under ~/.config.
bool MakeFolders(const std::string& directory) {
    if (directory.empty() || IsDirectory(directory)) return true;
    std::string parent = directory;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const size_t slash = parent.rfind('/');
    if (slash != std::string::npos && !MakeFolders(parent.substr(0, slash + 1))) return false;
    return mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

}  // namespace

std::optional<std::string> DesktopServices::readFile(const std::string& path) {
    return ReadWholeFile(path, kMaxSettingsFileSize);
}

bool DesktopServices::fileExists(const std::string& path) {
    // A link that leads nowhere is a file yet to be made at its target; a loop of links,
    // and a link that may not be followed, are something that exists and cannot be read.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISLNK(info.st_mode)) return true;
    const std::optional<std::string> target = ResolveProtectedLinks(path);
    return !target || lstat(target->c_str(), &info) == 0 || errno != ENOENT;
}

bool DesktopServices::replaceFile(const std::string& path, std::string_view content) {
    if (!MakeFolders(path.substr(0, path.rfind('/') + 1))) return false;
    return ReplaceWholeFile(path, content);
}

bool DesktopServices::directoryWritable(const std::string& directory) {
    return access(directory.c_str(), W_OK | X_OK) == 0;
}

std::string DesktopServices::executableDirectory() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

std::string DesktopServices::userSettingsDirectory() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the desktop's rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base = config && config[0] == '/' ? config : HomeDirectory() + "/.config";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/vatro/";
}

}  // namespace vatro::platform::linux_desktop
