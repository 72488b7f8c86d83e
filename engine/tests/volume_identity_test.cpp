#include "engine/fs/posix_file_system.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace tondril {
namespace {

// A volume is known by what it keeps itself, not by the device it is mounted from: one
// image attached to two loop devices, mounted from one, then from the other, as a card
// that comes back in another slot.
class VolumeIdentityAsRoot : public ::testing::Test {};

TEST_F(VolumeIdentityAsRoot, IsTheSameFromAnotherDeviceAndSaysWhetherInodesLast) {
    test::expectLabelledRoot();
    if (const std::string why = test::enterPrivateMounts(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    struct Case {
        const char* name;
        const char* make;  // with IMG
        const char* mount; // with DEV and DIR
        bool stableInodes;
        bool known; // fusefat's mount names no device or image: its volume has no identity
    };
    const Case cases[] = {
        {"ext4", "mkfs.ext4 -q -F \"$IMG\"", "mount \"$DEV\" \"$DIR\"", true, true},
        {"fusefat", "mkfs.vfat \"$IMG\"", "fusefat -o rw+ \"$DEV\" \"$DIR\" >/dev/null", false,
         false},
        {"ntfs-3g", "mkfs.ntfs -Q -F \"$IMG\"", "ntfs-3g \"$DEV\" \"$DIR\"", true, true},
    };
    const test::TempFolder folder;
    std::filesystem::create_directory("card");
    PosixFileSystem fileSystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = (folder.path() / "card.img").string();
        const std::string target = (folder.path() / "card").string();
        if (!test::shell("rm -f card.img && truncate -s 16M card.img && IMG=card.img && (" +
                         std::string(c.make) + ") >/dev/null 2>&1 && losetup -f --show " + image +
                         " >one && losetup -f --show " + image + " >other")) {
            GTEST_SKIP() << "no " << c.name << " image or no loop device here";
        }
        std::string devices[2];
        std::ifstream("one") >> devices[0];
        std::ifstream("other") >> devices[1];
        ASSERT_NE(devices[0], devices[1]);
        VolumeFacts facts[2];
        dev_t numbers[2] = {};
        for (int slot = 0; slot < 2; ++slot) {
            const std::string mount =
                "DEV=" + devices[slot] + " DIR=" + target + " && (" + c.mount + ") >/dev/null 2>&1";
            if (!test::shell(mount)) {
                ADD_FAILURE() << mount;
                break;
            }
            facts[slot] = fileSystem.volumeFactsOf(target);
            struct stat status {};
            EXPECT_EQ(::stat(target.c_str(), &status), 0);
            numbers[slot] = status.st_dev;
            EXPECT_TRUE(test::shell("umount " + target));
        }
        ASSERT_TRUE(test::shell("losetup -d " + devices[0] + " " + devices[1]));
        if (std::string(c.name) == "ext4") {
            EXPECT_NE(numbers[0], numbers[1]); // FUSE mounts may be numbered alike anyway
        }
        EXPECT_EQ(!facts[0].identity.empty(), c.known) << facts[0].identity;
        EXPECT_EQ(facts[0].identity, facts[1].identity);
        EXPECT_EQ(facts[0].stableInodes, c.stableInodes);
    }
    // Another volume of the same kind is another identity.
    ASSERT_TRUE(test::shell("rm -f card.img && truncate -s 16M card.img && mkfs.ext4 -q card.img "
                            "&& mount -o loop card.img card"));
    const std::string card = (folder.path() / "card").string();
    const std::string first = fileSystem.volumeFactsOf(card).identity;
    ASSERT_TRUE(
        test::shell("umount card && mkfs.ext4 -q -F card.img && mount -o loop card.img card"));
    EXPECT_NE(fileSystem.volumeFactsOf(card).identity, first);
    ASSERT_TRUE(test::shell("umount card"));
}

// Where even root may not open the device a volume is mounted from, its identity comes
// from the system's cache of device tags, which a run reads and never writes back.
TEST_F(VolumeIdentityAsRoot, ReadsTheCacheOfDeviceTagsWithoutWritingIt) {
    test::expectLabelledRoot();
    if (const std::string why = test::enterPrivateMounts(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const test::TempFolder folder;
    std::filesystem::create_directory("card");
    const std::string cache = (folder.path() / "blkid.tab").string();
    // NTFS, whose f_fsid does not name the volume: its identity is libblkid's.
    if (!test::shell("truncate -s 16M card.img && mkfs.ntfs -Q -F card.img >/dev/null 2>&1 && "
                     "losetup -f --show card.img >device")) {
        GTEST_SKIP() << "no NTFS image or no loop device here";
    }
    std::string device;
    std::ifstream("device") >> device;
    const std::string card = (folder.path() / "card").string();
    PosixFileSystem fileSystem;
    ASSERT_TRUE(test::shell("ntfs-3g " + device + " card && blkid -c " + cache + " " + device +
                            " >/dev/null"));
    const std::string identity = fileSystem.volumeFactsOf(card).identity;
    ASSERT_TRUE(identity.starts_with("uuid:")) << identity;
    // The device's node on a mount that allows no device: opening it fails even for root.
    ASSERT_TRUE(test::shell("mount --bind " + device + " " + device + " && mount -o " +
                            "remount,bind,nodev " + device + " && ! head -c1 " + device +
                            " >/dev/null 2>&1"));
    // libblkid takes BLKID_FILE only from a dumpable process, and a test run as another
    // user before this one left the process undumpable.
    ASSERT_EQ(::prctl(PR_SET_DUMPABLE, 1), 0);
    // A cache that knows the device answers; one that does not is left as it is too.
    ASSERT_TRUE(test::shell("touch " + cache + ".empty"));
    for (const std::string& file : {cache, cache + ".empty"}) {
        SCOPED_TRACE(file);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        ::setenv("BLKID_FILE", file.c_str(), 1);
        const std::string cached = fileSystem.volumeFactsOf(card).identity;
        ::unsetenv("BLKID_FILE");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        if (file == cache) {
            EXPECT_EQ(cached, identity);
        }
        EXPECT_EQ(after.st_ino, before.st_ino) << "the cache was written anew";
        EXPECT_EQ(after.st_size, before.st_size) << "the cache was written";
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "the cache was written";
    }
    EXPECT_TRUE(test::shell("umount " + device + " && umount card && losetup -d " + device));
}

} // namespace
} // namespace tondril
