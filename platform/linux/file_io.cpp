// Whole-file reading and atomic replacement with POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/linux/file_io.h"
#include "platform/linux/protected_links.h"

namespace vatro::platform::linux_desktop {
namespace {

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The temporary files of a replace are NAME.tmpPID.N; one whose process is gone was left by
// a kill between naming it and renaming it over the file.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string directory = DirectoryOf(path);
    const std::string prefix = NameOf(path) + ".tmp";
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = name.substr(prefix.size());
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) || !AllDigits(rest.substr(dot + 1)))
            continue;
        if (dot > 9) continue;
        pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
        if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::string full = directory + std::string(name);
        struct stat info {};
        // Only plain files of that name; a link or a folder is nothing we made.
        if (lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(full.c_str());
    }
    closedir(dir);
}

// A new unnamed file in the directory, so that a kill while it is written leaves nothing;
// -1 where the filesystem cannot make one.
int UnnamedFile(const std::string& directory, mode_t mode) {
#ifdef O_TMPFILE
    return open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)directory;
    (void)mode;
    return -1;
#endif
}

// Gives the unnamed file a name of the temporary pattern; the name lives only until the
// rename a moment later.
bool NameUnnamed(int fd, const std::string& temp) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives the new file the old one's owner and group. Failing to keep the owner fails the
// replace, since the file would change hands; a group the user may not give is left as the
// system made it.
bool KeepOwner(int fd, const struct stat& old) {
    struct stat made {};
    if (fstat(fd, &made) != 0) return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
    if (fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    if (made.st_uid != old.st_uid) return false;
    (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    // Only a regular file is a settings file: opening a FIFO would wait for a writer, and a
    // device may act on being opened. The links are followed here, each as the rule allows,
    // and what is opened is no link: one put there since is not followed.
    const std::optional<std::string> resolved = ResolveProtectedLinks(path);
    if (!resolved) return std::nullopt;
    struct stat info {};
    if (lstat(resolved->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    int fd = open(resolved->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: files under /proc report none.
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || content.size() + static_cast<size_t>(got) > maxBytes) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return content;
}

bool ReplaceWholeFile(const std::string& givenPath, std::string_view content) {
    // Through a symbolic link the file it names is replaced, so the link stays a link; a
    // link the rule refuses, or a loop of links, is never written through.
    const std::optional<std::string> resolved = ResolveProtectedLinks(givenPath);
    if (!resolved) return false;
    const std::string& path = *resolved;
    const std::string directory = DirectoryOf(path);
    mode_t mode = 0644;
    struct stat old {};
    const bool replacing = lstat(path.c_str(), &old) == 0;
    if (replacing) {
        // Whatever is not a regular file is nothing the program may replace; a link here
        // now was put there since the links were followed.
        if (!S_ISREG(old.st_mode)) return false;
        mode = old.st_mode & 07777;
    }
    RemoveStaleTemporaries(path);

    // The new content goes beside the old file, so the rename stays on one filesystem.
    std::random_device entropy;
    auto tempName = [&] {
        return path + ".tmp" + std::to_string(getpid()) + "." + std::to_string(entropy() % 1000000);
    };
    std::string temp;
    int fd = UnnamedFile(directory, mode);
    const bool unnamed = fd >= 0;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = tempName();
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // The new file is the old one's in all but content: its owner and group (a program run
    // by root must not take a user's file over), then its mode, which a change of owner clears.
    bool ok = WriteAll(fd, content) && (!replacing || KeepOwner(fd, old)) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    if (ok && unnamed) {
        ok = false;
        for (int attempt = 0; attempt < 16 && !ok; ++attempt) {
            temp = tempName();
            ok = NameUnnamed(fd, temp);
            if (!ok && errno != EEXIST) break;
        }
    }
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (!temp.empty()) unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory is.
    int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace vatro::platform::linux_desktop
