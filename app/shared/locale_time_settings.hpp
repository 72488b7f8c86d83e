#pragma once

#include "engine/run/time_text.hpp"

#include <QLocale>

namespace tondril {

// The time settings of a locale, read from its short time format and AM/PM texts. For
// the user's locale that is QLocale::system(), which follows LC_TIME (or LC_ALL, LANG).
[[nodiscard]] TimeSettings timeSettingsOf(const QLocale& locale);

} // namespace tondril
