#include "locale_order.hpp"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace tondril {

std::vector<std::size_t> localeOrder(const std::vector<QString>& texts) {
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Keys made once per text sort far faster than comparing texts pair by pair.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    // The C locale's collation compares code points and ignores the case setting.
    const bool plainLocale = collator.locale().language() == QLocale::C;
    for (const QString& text : texts) {
        keys.push_back(collator.sortKey(plainLocale ? text.toCaseFolded() : text));
    }
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

} // namespace tondril
