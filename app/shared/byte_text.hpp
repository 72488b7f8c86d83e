#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tondril {

// File names stay byte strings; Qt sees them only to show them. A name that is not valid
// UTF-8 shows with replacement marks but keeps its own bytes.
[[nodiscard]] QString displayText(std::string_view bytes);
[[nodiscard]] std::string bytesOf(const QString& text);

} // namespace tondril
