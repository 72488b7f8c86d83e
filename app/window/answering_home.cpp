#include "app/window/answering_home.hpp"

#include "app/shared/state_folder_path.hpp"

#include <QByteArray>
#include <array>
#include <cstdlib>
#include <string>

namespace tondril {

std::unique_ptr<QTemporaryDir> standInForSilentHomeFolders(FileSystem& fileSystem) {
    // HOME first: when it does not answer, the others, which mostly lie in it, are not asked.
    static constexpr std::array folders = {"HOME",          "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                           "XDG_DATA_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};
    bool homeSilent = false;
    std::unique_ptr<QTemporaryDir> standIn;
    for (const char* variable : folders) {
        const char* folder = std::getenv(variable);
        if (folder == nullptr || folder[0] != '/') {
            continue;
        }
        if (!homeSilent && fileSystem.answersWithin(folder, volumeAnswerLimit)) {
            continue;
        }
        homeSilent = homeSilent || std::string_view(variable) == "HOME";
        if (!standIn) {
            standIn = std::make_unique<QTemporaryDir>(); // private to its owner, made in /tmp
            if (!standIn->isValid()) {
                return nullptr; // nowhere to stand in: the toolkit takes its chance
            }
        }
        ::setenv(variable, standIn->path().toLocal8Bit().constData(), 1);
    }
    if (standIn) {
        forgoStateFolder();
    }
    return standIn;
}

} // namespace tondril
