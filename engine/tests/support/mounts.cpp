#include "support/mounts.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace tondril::test {

std::string enterPrivateMounts() {
    static const std::string reason = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("cannot make a private mount namespace: ") + std::strerror(errno);
        }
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
