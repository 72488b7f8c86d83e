#pragma once

#include <QStringView>

namespace tondril {

// The characters of a text as the user sees them: each grapheme cluster counts once, so
// an emoji, a letter outside the basic plane or a letter with its accents is one.
[[nodiscard]] qsizetype userCharacters(QStringView text);

} // namespace tondril
