/*
 * Guards root-only tests and gives them mounts that vanish with the test. enterPrivateMounts
 * checks the suite's label and moves the process into a private mount namespace once. ScopedMount
 * and ImageMount call it first and keep its reason as their failure. Both record failures as text
 * instead of throwing, and undo a mount only when it succeeded.
 */
#include "engine/tests/support/mounts.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tondril::test {

void expectLabelledRoot() {
    const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
    // With no running test, the suite name is empty and the check fails.
    const std::string suite = running != nullptr ? running->test_suite_name() : "";
    EXPECT_TRUE(suite.find("AsRoot") != std::string::npos ||
                suite.find("OnFuse") != std::string::npos)
        << "the suite " << suite << " needs root: name it ...AsRoot (...OnFuse on a FUSE "
        << "volume), so that it is labelled so";
}

std::string enterPrivateMounts() {
    expectLabelledRoot();
    // A function-local static, so the unshare runs once per process; a failure is cached too and
    // never retried.
    static const std::string reason = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("cannot make a private mount namespace: ") + std::strerror(errno);
        }
        // Makes every mount recursively private, so later mounts do not propagate out of the
        // namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("cannot make mounts private: ") + std::strerror(errno);
        }
        return std::string();
    }();
    return reason;
}

bool shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

} // namespace tondril::test

namespace tondril::test {

ScopedMount::ScopedMount(const std::string& source, const std::string& target,
                         const std::string& type, unsigned long flags, const std::string& options)
    : target_(target) {
    failure_ = enterPrivateMounts();
    if (!failure_.empty()) {
        return;
    }
    // An empty type or options string is passed as null, not as an empty string.
    if (::mount(source.c_str(), target.c_str(), type.empty() ? nullptr : type.c_str(), flags,
                options.empty() ? nullptr : options.c_str()) != 0) {
        failure_ = "cannot mount " + type + " on " + target + ": " + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

ScopedMount::~ScopedMount() {
    if (mounted_) {
        ::umount2(target_.c_str(), MNT_DETACH);
    }
}

} // namespace tondril::test

namespace tondril::test {

ImageMount::ImageMount(const std::string& target, const std::string& make, const std::string& mount)
    : image_(target + ".img"), target_(target) {
    failure_ = enterPrivateMounts();
    if (!failure_.empty()) {
        return;
    }
    // Each path is wrapped in single quotes, so make and mount refer to it as $IMG and $DIR; the
    // command also sits in single quotes.
    const std::string variables = "IMG='" + image_ + "' DIR='" + target_ + "' ";
    if (!shell(variables + "sh -c '" + make + "' >/dev/null 2>&1")) {
        failure_ = "cannot make the image: " + make;
        return;
    }
    if (!shell(variables + "sh -c '" + mount + "' >/dev/null 2>&1")) {
        failure_ = "cannot mount the image: " + mount;
        return;
    }
    mounted_ = true;
}

// The image file is removed even when make or mount failed.
ImageMount::~ImageMount() {
    if (mounted_) {
        (void)shell("umount -l '" + target_ + "' >/dev/null 2>&1");
    }
    ::unlink(image_.c_str());
}

} // namespace tondril::test
