#include "app/locale_order.hpp"

#include "app/byte_text.hpp"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <string>

namespace tondril {
namespace {

template <typename Less> std::vector<std::uint32_t> sortedOrder(std::size_t count, Less less) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

// The C locale compares code points, and its collator ignores the case setting: the names
// case-folded, in one block of UTF-16 like the names' own bytes.
std::vector<std::uint32_t> caseFoldedOrder(const NameList& names) {
    std::u16string folded;
    folded.reserve(names.byteCount());
    std::vector<std::size_t> ends;
    ends.reserve(names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        const QString text = displayText(names[index]).toCaseFolded();
        folded.append(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<std::size_t>(text.size()));
        ends.push_back(folded.size());
    }
    const auto key = [&](std::uint32_t index) {
        const std::size_t begin = index == 0 ? 0 : ends[index - 1];
        return std::u16string_view(folded).substr(begin, ends[index] - begin);
    };
    return sortedOrder(names.size(),
                       [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

} // namespace

std::vector<std::uint32_t> localeOrder(const NameList& names) {
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (collator.locale().language() == QLocale::C) {
        return caseFoldedOrder(names);
    }
    // Keys made once per name sort far faster than comparing names pair by pair.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        keys.push_back(collator.sortKey(displayText(names[index])));
    }
    return sortedOrder(names.size(), [&](std::uint32_t a, std::uint32_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
}

} // namespace tondril
