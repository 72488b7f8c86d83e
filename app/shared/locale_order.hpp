#pragma once

#include "engine/fs/name_list.hpp"

#include <QLocale>
#include <cstdint>
#include <vector>

namespace tondril {

// How names are compared when they are sorted.
enum class NameOrder : unsigned char {
    name,    // the locale's comparison, case ignored
    natural, // the same, with a run of digits compared by its value: a2 before a10
};

// The order in which names stand when sorted by the user's locale with case ignored;
// names that compare equal keep the order they came in. The sort keys live only while
// the names are sorted.
[[nodiscard]] std::vector<std::uint32_t> localeOrder(const NameList& names,
                                                     NameOrder order = NameOrder::name);
[[nodiscard]] std::vector<std::uint32_t> localeOrder(const NameList& names, const QLocale& locale,
                                                     NameOrder order = NameOrder::name);

// The names themselves in that order.
[[nodiscard]] NameList inLocaleOrder(const NameList& names, NameOrder order = NameOrder::name);

} // namespace tondril
