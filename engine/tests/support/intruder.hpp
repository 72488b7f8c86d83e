#pragma once

#include "engine/tests/support/mounts.hpp"

#include <csignal>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tondril::test {

// Another user at work in a folder beside the test (a swap, a planted link) until the test
// is done with it: killed and waited for when the object goes, however the test ends. Like
// HeldChild, a process of its own; unlike it, never held or let go.
class Intruder {
public:
    // Forks a child that drops root's groups, takes the user and the group of that number,
    // enters the folder and does the work, which returns only to end it. The child ends
    // with 1 when it cannot become the user or enter the folder.
    Intruder(uid_t user, const std::string& folder, const std::function<void()>& work)
        : pid_(::fork()) {
        if (pid_ == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
                ::setresuid(user, user, user) != 0 || ::chdir(folder.c_str()) != 0) {
                ::_exit(1);
            }
            work();
            ::_exit(0);
        }
        expectLabelledRoot();
        EXPECT_GT(pid_, 0) << "the other user could not be started";
    }
    ~Intruder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Intruder(const Intruder&) = delete;
    Intruder& operator=(const Intruder&) = delete;

private:
    pid_t pid_;
};

} // namespace tondril::test
