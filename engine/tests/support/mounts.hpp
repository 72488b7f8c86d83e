#pragma once

#include <gtest/gtest.h>
#include <string>

namespace tondril::test {

// Fails the running test unless CTest labels it root: its suite's name, instantiation
// prefix included, holds "AsRoot", or "OnFuse" on a FUSE volume (engine/tests/
// CMakeLists.txt labels by these). Every test that needs root passes here.
void expectLabelledRoot();

// Moves this test process into a mount namespace of its own, once, so that the mounts a
// test makes vanish with the process. Gives the reason when that is impossible here
// (not root, no mount rights), for the test to skip with.
[[nodiscard]] std::string enterPrivateMounts();

// Runs a shell command; true when it exits 0.
[[nodiscard]] bool shell(const std::string& command);

} // namespace tondril::test

namespace tondril::test {

// A mount that is undone when the object goes; check mounted() before use.
class ScopedMount {
public:
    ScopedMount(const std::string& source, const std::string& target, const std::string& type,
                unsigned long flags, const std::string& options);
    ~ScopedMount();
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    // Why the mount failed, for a skip message.
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    std::string target_;
    bool mounted_ = false;
    std::string failure_;
};

} // namespace tondril::test

namespace tondril::test {

// A file system image made and mounted by shell commands (mkfs, ntfs-3g, fusefat), lazily
// unmounted when the object goes. Check failure() before use.
class ImageMount {
public:
    // make runs with IMG set to the image's path, mount with IMG and DIR.
    ImageMount(const std::string& target, const std::string& make, const std::string& mount);
    ~ImageMount();
    ImageMount(const ImageMount&) = delete;
    ImageMount& operator=(const ImageMount&) = delete;

    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    std::string image_;
    std::string target_;
    bool mounted_ = false;
    std::string failure_;
};

} // namespace tondril::test

// Mounts an image for the rest of the test, as ImageMount does, or skips the test saying
// why (not root, no mkfs or FUSE here): TONDRIL_MOUNT_OR_SKIP(ext4, target, make, mount).
#define TONDRIL_MOUNT_OR_SKIP(name, target, make, mount)                                           \
    const ::tondril::test::ImageMount name((target), (make), (mount));                             \
    if (!(name).failure().empty())                                                                 \
    GTEST_SKIP() << (name).failure()
