#pragma once

#include "engine/fs/file_system.hpp"

#include <QTemporaryDir>
#include <memory>

namespace tondril {

// The home folder and the base folders of the desktop's files ($XDG_CONFIG_HOME and the
// others), each asked whether it answers, before the toolkit starts: the toolkit reads its
// settings there first, and a volume that never answers would keep the window from ever
// opening. Each that does not answer in time is replaced, for this session, by a private
// temporary folder, and no journal is kept (it would not outlive the session), so undo is
// off. Gives that folder, removed with its content when it goes; null when all answered.
[[nodiscard]] std::unique_ptr<QTemporaryDir> standInForSilentHomeFolders(FileSystem& fileSystem);

// What the window tells the user when the home folder did not answer.
inline constexpr const char* silentHomeText =
    "The home folder does not answer, so Tondril keeps its settings in a temporary folder "
    "for now. Undo is off: no run can be undone until Tondril is started again with a home "
    "folder that answers.";

} // namespace tondril
