#pragma once

#include "engine/fs/file_system.hpp"

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace tondril {

// The home folder and the base folders of the desktop's files ($XDG_CONFIG_HOME and the
// others), each asked whether it answers, before the toolkit starts: the toolkit reads its
// settings there first, and a volume that never answers would keep the window from ever
// opening. Each that does not answer in time is replaced, for this session, by a private
// temporary folder. When that replaces the state folder no journal is kept (it would not
// outlive the session), so undo is off.
struct SilentFolders {
    // The stand-in, removed with its content when it goes; null when all answered.
    std::unique_ptr<QTemporaryDir> standIn;
    bool home = false;               // the home folder itself did not answer
    std::vector<std::string> others; // the variables of the others that did not answer
    bool undoOff = false;
};
[[nodiscard]] SilentFolders standInForSilentHomeFolders(FileSystem& fileSystem);

// What the window tells the user of the folders that did not answer.
[[nodiscard]] std::string silentFoldersText(const SilentFolders& silent);

} // namespace tondril
