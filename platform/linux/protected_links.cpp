/*
 * Walks a path one component at a time: resolved is the link-free part behind, pending the names
 * still ahead. A link's target is split and put in front of pending, so links inside it, or the
 * rest of the path after it, pass through the same loop and the same ownership check. The walk
 * ends with a path or, at the first refused link, with nullopt.
 */
#include "platform/linux/protected_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <deque>

namespace vatro::platform::linux_desktop {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

// Empty pieces are dropped, so "/a//b/" gives a, b. They are gathered apart first, so the block
// goes in front of pending in its own order.
void PushComponents(std::deque<std::string>& pending, const std::string& path) {
    std::deque<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) components.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    pending.insert(pending.begin(), components.begin(), components.end());
}

// Expects lstat's answer for the link itself; a folder that cannot be examined refuses it.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat parent {};
    if (stat(folder.empty() ? "/" : folder.c_str(), &parent) != 0) return false;
    // Both bits are needed: mode 1777 is shared, 0777 and 1755 are not.
    const bool shared = (parent.st_mode & S_ISVTX) && (parent.st_mode & S_IWOTH);
    return !shared || link.st_uid == parent.st_uid || link.st_uid == geteuid();
}

}  // namespace

std::optional<std::string> ResolveProtectedLinks(const std::string& path) {
    std::string resolved;  // without its final slash; empty is the root
    if (!path.starts_with('/')) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return std::nullopt;
        resolved = cwd;
        if (resolved == "/") resolved.clear();
    }
    std::deque<std::string> pending;
    PushComponents(pending, path);
    int links = 0;
    bool missing = false;
    while (!pending.empty()) {
        std::string name = std::move(pending.front());
        pending.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            // What stands before is free of links already, so its parent is its text's.
            resolved.erase(resolved.empty() ? 0 : resolved.rfind('/'));
            continue;
        }
        std::string next = resolved + "/" + name;
        struct stat info {};
        // Below something that does not exist nothing is a link either.
        if (!missing && lstat(next.c_str(), &info) != 0) missing = true;
        if (missing || !S_ISLNK(info.st_mode)) {
            resolved = std::move(next);
            continue;
        }
        if (++links > kMaxLinks || !MayFollow(info, resolved)) return std::nullopt;
        char target[PATH_MAX];
        ssize_t length = readlink(next.c_str(), target, sizeof target);
        // readlink cuts a long target without an error, so a full buffer counts as failure.
        if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) return std::nullopt;
        std::string text(target, static_cast<size_t>(length));
        // A relative target continues from the link's own folder: for /a/l to ../b, resolved is
        // still "/a", and the result is "/b".
        if (text.starts_with('/')) resolved.clear();
        PushComponents(pending, text);
    }
    return resolved.empty() ? "/" : resolved;
}

}  // namespace vatro::platform::linux_desktop
