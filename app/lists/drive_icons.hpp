#pragma once

#include "app/lists/drives.hpp"

#include <QIcon>

namespace tondril {

// The drive list's icon for a kind of drive, drawn anew for the pixels of each size and
// scale it is asked for, so that it stays sharp at fractional and double scales.
[[nodiscard]] QIcon driveIcon(DriveKind kind);

} // namespace tondril
