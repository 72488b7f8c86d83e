// While a run renames, another thread keeps creating the very names the run is about to
// give: not one of those files may be replaced, and no byte may be lost.
#include "engine/fs/posix_file_system.hpp"
#include "engine/rename_run.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/recording_host.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace tondril {
namespace {

TEST(Race, FilesCreatedDuringTheRunAreNeverReplaced) {
    constexpr int files = 3000;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempFolder folder;
        test::RecordingHost host;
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
        const std::string root = folder.path().string() + "/";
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
        PosixFileSystem fs;
        (void)runRename(host, fs, TimeSettings{}, {14, 5, 9});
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
    }
}

} // namespace
} // namespace tondril
