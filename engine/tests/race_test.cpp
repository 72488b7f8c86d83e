// While a run renames, another thread keeps creating the very names the run is about to
// give: not one of those files may be replaced, and no byte may be lost.
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace tondril {
namespace {

class Race : public ::testing::Test, protected test::RunFixture {};

TEST_F(Race, FilesCreatedDuringTheRunAreNeverReplaced) {
    constexpr int files = 3000;
    int roundsMet = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempFolder roundFolder;
        host = test::RecordingHost{};
        std::multiset<std::string> contents;
        for (int i = 0; i < files; ++i) {
            const std::string name = "f" + std::to_string(i);
            test::writeFile(name, "original " + name);
            contents.insert("original " + name);
            host.lines.push_back(name);
        }
        host.selected.assign(files, true);
        host.pattern = "#"; // f17 becomes 18, and so on

        std::atomic<bool> done = false;
        std::atomic<int> created = 0;
        const std::string root = roundFolder.path().string() + "/";
        std::thread intruder([&] {
            // Claims names the run is about to give, racing it from just ahead.
            for (int k = 1; k <= files && !done; k += 1 + round) {
                const std::string content = "intruder " + std::to_string(k);
                const int fd = ::open((root + std::to_string(k)).c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd >= 0) {
                    EXPECT_EQ(::write(fd, content.data(), content.size()),
                              static_cast<ssize_t>(content.size()));
                    ::close(fd);
                    ++created;
                }
            }
        });
        run();
        done = true;
        intruder.join();

        std::multiset<std::string> after;
        for (const auto& [name, content] : test::filesIn(".")) {
            after.insert(content);
            if (content.starts_with("intruder ")) {
                EXPECT_EQ(content, "intruder " + name) << "replaced by the run";
            }
        }
        for (const auto& content : contents) {
            EXPECT_EQ(after.count(content), 1u) << content;
        }
        EXPECT_EQ(after.size(), contents.size() + static_cast<std::size_t>(created.load()));
        // The intruder got in between when a name it claimed was one the run then tried.
        const bool met =
            std::any_of(outcome.keptNames.begin(), outcome.keptNames.end(),
                        [](const KeptName& kept) { return kept.failure == Failure::exists; });
        roundsMet += met ? 1 : 0;
    }
    RecordProperty("roundsMet", roundsMet);
    EXPECT_GT(roundsMet, 0) << "the intruder never got in between: this proved nothing";
}

} // namespace
} // namespace tondril
