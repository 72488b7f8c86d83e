#pragma once

#include "engine/tests/support/recording_host.hpp"

#include <string>
#include <unistd.h>

namespace tondril::test {

// A window stand-in whose runs keep their journals in the given state folder.
class JournallingHost : public RecordingHost {
public:
    std::string journals;
    std::string journalFolder() const override { return journals; }
};

// One whose run holds still at a status line, for another process to act while it is in
// the midst of its moves: at line holdAt (from 1) it writes a byte to held and waits for
// one on resume.
class HeldHost : public JournallingHost {
public:
    int holdAt = 1;
    int held = -1;
    int resume = -1;

    void setStatusLine(std::string_view text, StatusPaint paint) override {
        if (--holdAt == 0) {
            char byte = 'h';
            if (::write(held, &byte, 1) != 1 || ::read(resume, &byte, 1) != 1) {
                ::_exit(3);
            }
        }
        JournallingHost::setStatusLine(text, paint);
    }
};

} // namespace tondril::test
