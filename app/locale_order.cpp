#include "app/locale_order.hpp"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace tondril {
namespace {

template <typename Key>
std::vector<std::size_t> orderByKeys(const std::vector<Key>& keys, auto less) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(keys[a], keys[b]); });
    return order;
}

} // namespace

std::vector<std::size_t> localeOrder(const std::vector<QString>& texts) {
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Keys made once per text sort far faster than comparing texts pair by pair.
    if (collator.locale().language() == QLocale::C) {
        // The C locale compares code points, and its collator ignores the case setting.
        std::vector<QString> folded;
        folded.reserve(texts.size());
        for (const QString& text : texts) {
            folded.push_back(text.toCaseFolded());
        }
        return orderByKeys(folded, std::less<QString>());
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts) {
        keys.push_back(collator.sortKey(text));
    }
    return orderByKeys(keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
        return a.compare(b) < 0;
    });
}

} // namespace tondril
