/*
 * Feeds mount tables written out as text to ParseMountTable and checks either its entries or the
 * drive letters LetterMounts then gives them. Decoding and malformed lines are checked on the
 * entries themselves; which mounts get a letter, and in what order, is checked through Labels,
 * which runs both steps. The machine's own mounts play no part.
 */
#include "platform/linux/mount_table.h"

#include <gtest/gtest.h>

namespace vatro::platform::linux_desktop {
namespace {

std::vector<std::string> Labels(std::string_view table) {
    std::vector<std::string> out;
    for (const auto& m : LetterMounts(ParseMountTable(table))) out.push_back(std::string(1, m.letter) + ": " + m.mountPoint);
    return out;
}

// The doubled backslashes reach the parser as single ones: octal \040 is 32, a space, and \134 is
// 92, a backslash. In \08e the 8 is no octal digit, so the text stays as written.
TEST(LinuxMountTable, DecodesEscapedMountPoints) {
    auto entries = ParseMountTable(
        "/dev/sdb1 /media/u/my\\040disk vfat rw 0 0\n"
        "/dev/sdc1 /mnt/tab\\011new\\012back\\134slash ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/not\\08escape ext4 rw 0 0\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mountPoint, "/media/u/my disk");
    EXPECT_EQ(entries[0].device, "/dev/sdb1");
    EXPECT_EQ(entries[0].type, "vfat");
    EXPECT_EQ(entries[1].mountPoint, "/mnt/tab\tnew\nback\\slash");
    EXPECT_EQ(entries[2].mountPoint, "/mnt/not\\08escape");
}

TEST(LinuxMountTable, SkipsMalformedLines) {
    // "/dev/sda1 /" lacks a type and is dropped; the last line has no newline and still counts.
    auto entries = ParseMountTable("\n# comment line\n/dev/sda1 /\n   \n/dev/sda2 /home ext4 rw 0 0");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mountPoint, "/home");
}

TEST(LinuxMountTable, LettersRealFilesystemsInTableOrder) {
    const char* desktop =
        "sysfs /sys sysfs rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "udev /dev devtmpfs rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/nvme0n1p2 / ext4 rw 0 0\n"
        "securityfs /sys/kernel/security securityfs rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
        "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
        "/dev/nvme0n1p3 /home ext4 rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
        "portal /run/user/1000/doc fuse.portal rw 0 0\n"
        "/dev/sdb1 /run/media/u/STICK vfat rw 0 0\n"
        "u@host:/data /mnt/remote fuse.sshfs rw 0 0\n"
        "server:/export /mnt/nfs nfs4 rw 0 0\n"
        "none /mnt/none ext4 rw 0 0\n"
        "/dev/vda /dev/termination-log ext4 rw 0 0\n";
    // Pseudo filesystems, the squashfs image, the two desktop FUSE mounts, the device "none" and
    // the mount below /dev get no letter and use none up, so /home follows /boot/efi directly. The
    // sshfs and nfs4 mounts do get one.
    std::vector<std::string> expected = {"c: /",         "d: /boot/efi",  "e: /home",    "f: /run/media/u/STICK",
                                         "g: /mnt/remote", "h: /mnt/nfs"};
    EXPECT_EQ(Labels(desktop), expected);
}

TEST(LinuxMountTable, RootIsAlwaysC) {
    // A container whose root is an overlay, a root listed after other mounts, a root mounted
    // twice, and a table that cannot be read at all.
    EXPECT_EQ(Labels("overlay / overlay rw 0 0\nproc /proc proc rw 0 0\n"), std::vector<std::string>{"c: /"});
    // /data is listed first and still gets d; the second root adds no entry.
    EXPECT_EQ(Labels("/dev/sda3 /data ext4 rw 0 0\n/dev/sda1 / ext4 rw 0 0\n/dev/sda1 / ext4 rw 0 0\n"),
              (std::vector<std::string>{"c: /", "d: /data"}));
    EXPECT_EQ(Labels(""), std::vector<std::string>{"c: /"});
}

TEST(LinuxMountTable, EachMountPointOnceAndNoLetterPastZ) {
    EXPECT_EQ(Labels("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /mnt ext4 rw 0 0\n/dev/sdc1 /mnt vfat rw 0 0\n"),
              (std::vector<std::string>{"c: /", "d: /mnt"}));
    std::string many = "/dev/sda1 / ext4 rw 0 0\n";
    for (int i = 0; i < 30; ++i) many += "/dev/sdx" + std::to_string(i) + " /mnt/" + std::to_string(i) + " ext4 rw 0 0\n";
    auto all = Labels(many);
    // The root takes c, and d to z are 23 letters, so /mnt/0 to /mnt/22 are lettered and the last
    // seven of the thirty mounts are left out.
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all.back(), "z: /mnt/22");
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
