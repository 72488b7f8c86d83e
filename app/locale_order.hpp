#pragma once

#include <QString>
#include <cstddef>
#include <vector>

namespace tondril {

// The order in which texts stand when sorted by the user's locale with case ignored;
// texts that compare equal keep the order they came in.
[[nodiscard]] std::vector<std::size_t> localeOrder(const std::vector<QString>& texts);

} // namespace tondril
