#pragma once

#include "app/window/name_choices.hpp"
#include "engine/fs/file_system.hpp"

#include <QString>
#include <string>
#include <string_view>

namespace tondril {

// The Options menu's choices, kept between starts in the file "settings" of Tondril's
// config folder. The command line never reads it: a call means the same everywhere.
//
// The file is text: a first line "tondril settings 1", then one line for each choice, a
// name and its value ("digits auto", "find IMG_"), the texts percent-encoded.

// What was read, and a one-line note for the user when the file was there but could not
// be taken: then the choices are the defaults. No file is no note.
struct SettingsRead {
    NameChoices choices;
    QString note;
};

[[nodiscard]] SettingsRead readSettings(FileSystem& fileSystem, const std::string& folder);
// Written whole under a temporary name and renamed over the old file, so that a crash
// leaves the old settings or the new, never a part.
[[nodiscard]] Failure writeSettings(FileSystem& fileSystem, const std::string& folder,
                                    const NameChoices& choices);

} // namespace tondril
