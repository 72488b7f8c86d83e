#include "engine/journal/state_folder.hpp"
#include "engine/tests/support/current_folder.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tondril {
namespace {

// A kind of card: how its image is made (with IMG) and mounted (with DEV and DIR).
struct CardKind {
    const char* name;
    const char* make;
    const char* mount;
};

// mkfs.ntfs takes its serial from the clock: two cards made in one second would be one.
constexpr const char* ntfsCard = "mkfs.ntfs -Q -F \"$IMG\" && ntfslabel --new-serial=$(od -An -tx8 "
                                 "-N8 /dev/urandom | tr -d ' ') \"$IMG\"";

void PrintTo(const CardKind& kind, std::ostream* out) {
    *out << kind.name;
}

// Images attached to loop devices as cards to slots, each device detached at the end.
class Slots {
public:
    ~Slots() {
        for (const std::string& device : devices_) {
            (void)test::shell("umount -l '" + device + "' 2>/dev/null; losetup -d '" + device +
                              "' 2>/dev/null");
        }
    }
    // The image in a free slot, or in the slot given; empty when there is none.
    std::string attach(const std::string& image, const std::string& slot = {}) {
        const std::string command = slot.empty() ? "losetup -f --show '" + image + "' >slot"
                                                 : "losetup '" + slot + "' '" + image + "'";
        if (!test::shell(command)) {
            return {};
        }
        std::string device = slot;
        if (device.empty()) {
            std::ifstream("slot") >> device;
            devices_.push_back(device);
        }
        return device;
    }

private:
    std::vector<std::string> devices_;
};

class CardOnFuse : public ::testing::TestWithParam<CardKind>, protected test::RunFixture {
protected:
    bool make(const std::string& image) {
        return test::shell("rm -f '" + image + "' && truncate -s 16M '" + image + "' && IMG='" +
                           image + "' && (" + GetParam().make + ") >/dev/null 2>&1");
    }
    bool mount(const std::string& device, const std::string& target) {
        std::filesystem::create_directories(folder.path() / target);
        return test::shell("DEV='" + device + "' DIR='" + (folder.path() / target).string() +
                           "' && (" + GetParam().mount + ") >/dev/null 2>&1");
    }
    bool unmount(const std::string& target) {
        return test::shell("umount '" + (folder.path() / target).string() + "'");
    }
    // What the Edit menu offers in a folder.
    std::optional<JournalKind> offeredIn(const std::string& path) {
        const test::InFolder in(folder.path() / path);
        return journalKind(posix, host.stateFolder, *currentFolderInItsVolume(posix));
    }

    Slots slots;
};

// The run's journal is the card's folder's: found and undone when the card comes back in
// another slot at another place, and not found for another card that comes in the first
// card's slot.
TEST_P(CardOnFuse, KeepsItsJournalInAnySlotAndAnotherCardHasNone) {
    if (const std::string why = test::enterPrivateMounts(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string image = (folder.path() / "card.img").string();
    const std::string slot = make(image) ? slots.attach(image) : std::string();
    if (slot.empty() || !mount(slot, "card")) {
        GTEST_SKIP() << "no " << GetParam().name << " card or no loop device here";
    }
    host.stateFolder = (folder.path() / "state").string();
    std::filesystem::create_directory("card/DCIM");
    {
        const test::InFolder inCard("card/DCIM");
        test::createFiles({"a.jpg", "b.jpg"});
        host.selectAll({"a.jpg", "b.jpg"});
        run();
        ASSERT_FALSE(outcome.journalFailure);
    }
    ASSERT_EQ(offeredIn("card/DCIM"), JournalKind::rename);
    ASSERT_TRUE(unmount("card"));
    // The slot stays taken, so that the card comes back in another.
    const std::string otherSlot = slots.attach(image);
    ASSERT_FALSE(otherSlot.empty());
    ASSERT_NE(otherSlot, slot);
    ASSERT_TRUE(mount(otherSlot, "elsewhere"));
    EXPECT_EQ(offeredIn("elsewhere/DCIM"), JournalKind::rename);
    {
        const test::InFolder inCard("elsewhere/DCIM");
        const StateFolder state(posix, host.stateFolder);
        EXPECT_EQ(loadJournal(state, *currentFolderInItsVolume(posix)).state, JournalState::whole);
        // And it gives every file back, though the device and inode numbers may be new.
        const RunOutcome undone = undo();
        EXPECT_EQ(undone.moved, 2u);
        EXPECT_TRUE(undone.keptNames.empty());
        EXPECT_EQ(test::filesIn("."),
                  (std::map<std::string, std::string>{{"a.jpg", "a.jpg"}, {"b.jpg", "b.jpg"}}));
    }
    ASSERT_TRUE(unmount("elsewhere"));
    // Another card of the same kind, with a folder of the same name made alike.
    const std::string other = (folder.path() / "other.img").string();
    ASSERT_TRUE(make(other));
    ASSERT_TRUE(test::shell("losetup -d '" + slot + "'"));
    ASSERT_EQ(slots.attach(other, slot), slot);
    ASSERT_TRUE(mount(slot, "card"));
    std::filesystem::create_directory("card/DCIM");
    EXPECT_FALSE(offeredIn("card/DCIM"));
    ASSERT_TRUE(unmount("card"));
}

INSTANTIATE_TEST_SUITE_P(Cards, CardOnFuse,
                         ::testing::Values(CardKind{"ext4", "mkfs.ext4 -q -F \"$IMG\"",
                                                    "mount \"$DEV\" \"$DIR\""},
                                           CardKind{"exfat", "mkfs.exfat \"$IMG\"",
                                                    "mount.exfat-fuse \"$DEV\" \"$DIR\""},
                                           CardKind{"ntfs", ntfsCard, "ntfs-3g \"$DEV\" \"$DIR\""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tondril
