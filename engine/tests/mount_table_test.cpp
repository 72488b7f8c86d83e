#include "engine/fs/mount_table.hpp"

#include <gtest/gtest.h>

namespace tondril {
namespace {

// A folder is placed in its volume by the mount that holds it: the part of the volume
// mounted there and the path below the mount point, whatever the device and the place.
TEST(MountTable, PlacesAFolderInsideItsVolume) {
    const MountTable table =
        mountsOfTable("27 1 254:0 / / rw - ext4 /dev/vda rw\n"
                      "40 27 7:1 / /media/me/CARD rw - vfat /dev/loop1 rw\n"
                      "41 27 7:1 /DCIM /home/me/photos rw - vfat /dev/loop1 rw\n"
                      "42 40 0:50 / /media/me/CARD/inner rw - tmpfs tmpfs rw\n"
                      "43 27 7:2 / /mnt/a\\040b rw - exfat /dev/loop2 rw\n"
                      "44 27 7:2 / /mnt/a\\040b rw - exfat /dev/loop2 rw\n");
    struct Case {
        std::uint64_t device;
        const char* path;
        const char* inVolume;
    };
    const std::uint64_t card = (7u << 8) | 1u;
    const std::uint64_t other = (7u << 8) | 2u;
    const Case cases[] = {
        {card, "/media/me/CARD", "/"},
        {card, "/media/me/CARD/DCIM/100", "/DCIM/100"},
        {card, "/home/me/photos/100", "/DCIM/100"}, // a part of the volume mounted apart
        {card, "/media/me/CARDS", ""},              // beside the mount, not in it
        {other, "/mnt/a b/x", "/x"},
        {(254u << 8) | 0u, "/home/me", "/home/me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pathInVolume(table.holding(c.device, c.path), c.path), c.inVolume);
    }
    // The mount that shows, of two on one place; no table, no place.
    EXPECT_EQ(table.holding(other, "/mnt/a b").source, "/dev/loop2");
    EXPECT_EQ(pathInVolume(MountTable{}.holding(card, "/media/me/CARD"), "/media/me/CARD"), "");
}

} // namespace
} // namespace tondril
