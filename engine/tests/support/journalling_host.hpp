#pragma once

#include "engine/tests/support/recording_host.hpp"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tondril::test {

// A window stand-in whose runs keep their journals in the given state folder.
class JournallingHost : public RecordingHost {
public:
    std::string stateFolder;
    RunRequest request() const override {
        RunRequest request = RecordingHost::request();
        request.stateFolder = stateFolder;
        return request;
    }
};

// One whose run holds still at a step, for another process to act while it is in the
// midst of its moves: at step holdAt (from 1) it writes a byte to held and waits for one on
// resume.
class HeldHost : public JournallingHost {
public:
    int holdAt = 1;
    int held = -1;
    int resume = -1;

    void step(std::string_view from, std::string_view to) override {
        if (--holdAt == 0) {
            char byte = 'h';
            if (::write(held, &byte, 1) != 1 || ::read(resume, &byte, 1) != 1) {
                ::_exit(3);
            }
        }
        JournallingHost::step(from, to);
    }
};

// A child process that holds still in a HeldHost: let go and waited for, or killed, when
// the test is done with it, however the test ends.
class HeldChild {
public:
    HeldChild() {
        EXPECT_EQ(::pipe(held_), 0);
        EXPECT_EQ(::pipe(resume_), 0);
    }
    ~HeldChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int end : {held_[0], held_[1], resume_[0], resume_[1]}) {
            ::close(end);
        }
    }
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    // Gives the child's side to a host, in the child.
    void hold(HeldHost& host) const {
        host.held = held_[1];
        host.resume = resume_[0];
    }
    // The child process, once forked.
    void started(pid_t pid) { pid_ = pid; }
    // Waits, however long it takes on a loaded machine, until the child holds still.
    [[nodiscard]] bool waitUntilHeld() const {
        char byte = 0;
        return ::read(held_[0], &byte, 1) == 1;
    }
    // Lets the child go on and gives its wait status.
    [[nodiscard]] int resumeAndWait() {
        int status = -1;
        if (::write(resume_[1], "g", 1) == 1 && ::waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
        }
        return status;
    }
    // Kills the child and gives its wait status.
    [[nodiscard]] int kill() {
        int status = -1;
        if (::kill(pid_, SIGKILL) == 0 && ::waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
        }
        return status;
    }

private:
    int held_[2] = {-1, -1};
    int resume_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace tondril::test
