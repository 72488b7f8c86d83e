/*
 * Asks HOME and then each XDG base folder set in the environment whether its folder answers within
 * volumeAnswerLimit, and points every silent one at a single private temporary folder before the
 * toolkit reads them. Once HOME is silent, the later variables are redirected without being asked
 * and are not listed in others. Replacing HOME or XDG_STATE_HOME calls forgoStateFolder and marks
 * undo off. silentFoldersText turns the result into the window's message.
 */
#include "app/window/answering_home.hpp"

#include "app/shared/state_folder_path.hpp"

#include <QByteArray>
#include <array>
#include <cstdlib>
#include <string>

namespace tondril {

SilentFolders standInForSilentHomeFolders(FileSystem& fileSystem) {
    // HOME first: when it does not answer, the others, which mostly lie in it, are not asked.
    static constexpr std::array folders = {"HOME",          "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                           "XDG_DATA_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};
    SilentFolders silent;
    for (const char* variable : folders) {
        const char* folder = std::getenv(variable);
        // Unset or relative values are skipped, neither asked nor replaced.
        if (folder == nullptr || folder[0] != '/') {
            continue;
        }
        if (!silent.home && fileSystem.answersWithin(folder, volumeAnswerLimit)) {
            continue;
        }
        const std::string_view name(variable);
        if (name == "HOME") {
            silent.home = true;
        } else if (!silent.home) {
            silent.others.emplace_back(name);
        }
        silent.undoOff = silent.undoOff || name == "HOME" || name == "XDG_STATE_HOME";
        if (!silent.standIn) {
            silent.standIn = std::make_unique<QTemporaryDir>(); // private to its owner, in /tmp
            if (!silent.standIn->isValid()) {
                // This can only happen on the first silent folder, before any setenv, so the
                // environment is left as it was and forgoStateFolder is not called.
                return {}; // nowhere to stand in: the toolkit takes its chance
            }
        }
        ::setenv(variable, silent.standIn->path().toLocal8Bit().constData(), 1);
    }
    if (silent.undoOff) {
        forgoStateFolder();
    }
    return silent;
}

std::string silentFoldersText(const SilentFolders& silent) {
    // When home is silent, others stays empty, so the home message is the whole text.
    if (silent.home) {
        return "The home folder does not answer, so Tondril keeps its settings in a temporary "
               "folder for now. Undo is off: no run can be undone until Tondril is started "
               "again with a home folder that answers.";
    }
    std::string names;
    for (std::size_t at = 0; at < silent.others.size(); ++at) {
        // Three names give "$XDG_CACHE_HOME, $XDG_DATA_HOME and $XDG_RUNTIME_DIR"; one gives just
        // "$XDG_CACHE_HOME".
        names += at == 0 ? "$" : at + 1 == silent.others.size() ? " and $" : ", $";
        names += silent.others[at];
    }
    std::string text = silent.others.size() == 1
                           ? "The folder that " + names +
                                 " names does not answer, so Tondril uses a temporary folder "
                                 "in its place for now."
                           : "The folders that " + names +
                                 " name do not answer, so Tondril uses a temporary folder in "
                                 "their place for now.";
    if (silent.undoOff) {
        text += " Undo is off: no run can be undone until Tondril is started again with a "
                "state folder that answers.";
    }
    return text;
}

} // namespace tondril
