// One bar per settings file: an abstract socket named after the file's real path. The
// kernel drops the name when the process ends, however it ends, so no stale lock is left,
// and nothing is written into the user's folders.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/linux/lock_path.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

class SocketLock final : public InstanceLock {
public:
    explicit SocketLock(int fd) : fd_(fd) {}
    ~SocketLock() override {
        if (fd_ >= 0) close(fd_);
    }
    SocketLock(const SocketLock&) = delete;
    SocketLock& operator=(const SocketLock&) = delete;

private:
    int fd_;
};

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Whether the name is held by a bar of this same user. Any local user can bind an abstract
// name, so one of another user's processes does not keep this user's bar from starting.
bool HeldByThisUser(const sockaddr_un& address, socklen_t length) {
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return false;
    bool held = false;
    if (connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        held = getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
    } else {
        // A queue full of earlier second starts: the first bar is there, it never accepts.
        held = errno == EAGAIN;
    }
    close(probe);
    return held;
}

}  // namespace

std::unique_ptr<InstanceLock> DesktopServices::lockSettingsFile(const std::string& path) {
    const std::string name = InstanceLockName(LockPath(path));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero byte makes the name abstract: no file in any folder.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());

    int fd = NewSocket();
    if (fd < 0) return std::make_unique<InstanceLock>();
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        // Listening lets a second start ask who holds the name.
        listen(fd, SOMAXCONN);
        return std::make_unique<SocketLock>(fd);
    }
    const int error = errno;
    close(fd);
    if (error == EADDRINUSE && HeldByThisUser(address, length)) return nullptr;
    // A name held by another user, or sockets refused (a sandbox): the bar runs unguarded
    // rather than not at all.
    return std::make_unique<InstanceLock>();
}

}  // namespace vatro::platform::linux_desktop
