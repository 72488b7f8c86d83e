#pragma once

#include "engine/fs/name_list.hpp"

#include <QLocale>
#include <cstdint>
#include <vector>

namespace tondril {

// The order in which names stand when sorted by the user's locale with case ignored;
// names that compare equal keep the order they came in. The sort keys live only while
// the names are sorted.
[[nodiscard]] std::vector<std::uint32_t> localeOrder(const NameList& names);
[[nodiscard]] std::vector<std::uint32_t> localeOrder(const NameList& names, const QLocale& locale);

// The names themselves in that order.
[[nodiscard]] NameList inLocaleOrder(const NameList& names);

} // namespace tondril
