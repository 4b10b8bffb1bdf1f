// A filesystem for the backend tests whose statfs answers late or never: an empty root
// directory on a drive of 2000 MB with 1536 MB free.
//
//     vatro-slow-fs MOUNTPOINT DELAY_MS|never
//
// It runs in the foreground until it is killed; the test unmounts it first.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

long long delayMs = 0;  // -1: never

int getAttributes(const char* path, struct stat* info, fuse_file_info*) {
    if (std::strcmp(path, "/") != 0) return -ENOENT;
    *info = {};
    info->st_mode = S_IFDIR | 0755;
    info->st_nlink = 2;
    return 0;
}

int readDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    if (std::strcmp(path, "/") != 0) return -ENOENT;
    fill(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int fileSystemStatus(const char*, struct statvfs* info) {
    // A stalled server: this thread waits for ever (or for the delay), the others go on.
    // Like a network filesystem's client it gives up when the kernel interrupts the call,
    // which it does once the caller is being killed; a server that never did would keep
    // any process that asked it from ending at all.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs);
    while (delayMs < 0 || std::chrono::steady_clock::now() < until) {
        if (fuse_interrupted()) return -EINTR;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *info = {};
    info->f_bsize = info->f_frsize = 4096;
    info->f_blocks = 2000 * 256;
    info->f_bfree = info->f_bavail = 1536 * 256;
    info->f_namemax = 255;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MOUNTPOINT DELAY_MS|never\n", argv[0]);
        return 2;
    }
    if (std::string(argv[2]) == "never") {
        delayMs = -1;
    } else {
        char* end = nullptr;
        delayMs = std::strtoll(argv[2], &end, 10);
        if (*end != '\0' || delayMs < 0 || delayMs > 3600000) {
            std::fprintf(stderr, "%s: DELAY_MS must be 0 to 3600000 or never\n", argv[0]);
            return 2;
        }
    }
    fuse_operations operations{};
    operations.getattr = getAttributes;
    operations.readdir = readDirectory;
    operations.statfs = fileSystemStatus;
    // Foreground and multithreaded: a hung statfs holds one thread, lookups still answer.
    char foreground[] = "-f";
    char options[] = "-o";
    char name[] = "fsname=vatro-slow-fs,subtype=vatro-slow-fs";
    char* arguments[] = {argv[0], foreground, options, name, argv[1], nullptr};
    return fuse_main(5, arguments, &operations, nullptr);
}
