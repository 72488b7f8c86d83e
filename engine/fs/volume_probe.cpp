#include "engine/fs/posix_probes.hpp"

#include <condition_variable>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace tondril::posix {
namespace {

// Shared by the caller and the look, which may outlive it.
struct Answer {
    std::mutex lock;
    std::condition_variable given;
    bool answered = false;
};

} // namespace

bool answersWithin(const std::string& folder, std::chrono::milliseconds limit) {
    const auto answer = std::make_shared<Answer>();
    try {
        std::thread([answer, folder] {
            if (DIR* listing = ::opendir(folder.c_str())) {
                static_cast<void>(::readdir(listing));
                ::closedir(listing);
            }
            const std::lock_guard lock(answer->lock);
            answer->answered = true;
            answer->given.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return true; // no thread to spare: the folder is entered directly, as it always was
    }
    std::unique_lock lock(answer->lock);
    return answer->given.wait_for(lock, limit, [&] { return answer->answered; });
}

} // namespace tondril::posix
