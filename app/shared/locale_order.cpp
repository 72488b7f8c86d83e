#include "app/shared/locale_order.hpp"

#include "app/shared/byte_text.hpp"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <unicode/ucol.h>

namespace tondril {
namespace {

// Keys of one kind of character, kept as one block like the names themselves: a million
// names cost their keys' bytes, not a heap object each.
template <typename Char> class KeyBlock {
public:
    void append(const Char* key, std::size_t length) {
        keys_.append(key, length);
        ends_.push_back(keys_.size());
    }
    [[nodiscard]] std::basic_string_view<Char> operator[](std::uint32_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::basic_string_view<Char>(keys_).substr(begin, ends_[index] - begin);
    }
    [[nodiscard]] std::vector<std::uint32_t> order() const {
        std::vector<std::uint32_t> order(ends_.size());
        std::iota(order.begin(), order.end(), std::uint32_t{0});
        std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            return (*this)[a] < (*this)[b];
        });
        return order;
    }

private:
    std::basic_string<Char> keys_;
    std::vector<std::size_t> ends_;
};

// The C locale compares code points, and its collator ignores the case setting: the names
// case-folded, in UTF-16 as the toolkit compares them.
std::vector<std::uint32_t> caseFoldedOrder(const NameList& names) {
    KeyBlock<char16_t> keys;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const QString folded = displayText(names[index]).toCaseFolded();
        keys.append(reinterpret_cast<const char16_t*>(folded.utf16()),
                    static_cast<std::size_t>(folded.size()));
    }
    return keys.order();
}

using Collator = std::unique_ptr<UCollator, decltype(&ucol_close)>;

// ICU's collator set up as the toolkit's QCollator sets it up for case-insensitive
// comparing, so that both give one order; in natural order ICU's numeric collation
// compares each run of digits by its value, of any length and in any script's digits.
Collator caseInsensitiveCollator(const char* locale, NameOrder order) {
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(locale, &status), ucol_close);
    if (U_FAILURE(status)) {
        return Collator(nullptr, ucol_close);
    }
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION,
                      order == NameOrder::natural ? UCOL_ON : UCOL_OFF, &status);
    return U_FAILURE(status) ? Collator(nullptr, ucol_close) : std::move(collator);
}

// How a name is read before the collator keys it: the C locale's natural order folds case
// first, since its collator tells case apart.
enum class Folding : unsigned char { none, caseFolded };

std::vector<std::uint32_t> collatedOrder(const NameList& names, const UCollator& collator,
                                         Folding folding = Folding::none) {
    KeyBlock<char> keys;
    std::vector<std::uint8_t> key(256);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const QString text = folding == Folding::caseFolded
                                 ? displayText(names[index]).toCaseFolded()
                                 : displayText(names[index]);
        const auto* utf16 = reinterpret_cast<const UChar*>(text.utf16());
        const auto length = static_cast<std::int32_t>(text.size());
        auto size = ucol_getSortKey(&collator, utf16, length, key.data(),
                                    static_cast<std::int32_t>(key.size()));
        if (static_cast<std::size_t>(size) > key.size()) {
            key.resize(static_cast<std::size_t>(size));
            size = ucol_getSortKey(&collator, utf16, length, key.data(), size);
        }
        // Without the closing NUL; byte order is the collation order.
        keys.append(reinterpret_cast<const char*>(key.data()),
                    static_cast<std::size_t>(std::max(size - 1, 0)));
    }
    return keys.order();
}

} // namespace

std::vector<std::uint32_t> localeOrder(const NameList& names, const QLocale& locale,
                                       NameOrder order) {
    if (locale.language() == QLocale::C) {
        // ICU's POSIX collation orders the characters of ASCII by their codes, as the C
        // locale does; numbers, compared by value, come before all of them.
        if (order == NameOrder::natural) {
            if (const Collator collator = caseInsensitiveCollator("en_US_POSIX", order)) {
                return collatedOrder(names, *collator, Folding::caseFolded);
            }
        }
        return caseFoldedOrder(names);
    }
    if (const Collator collator =
            caseInsensitiveCollator(locale.bcp47Name().toLatin1().constData(), order)) {
        return collatedOrder(names, *collator);
    }
    return caseFoldedOrder(names);
}

std::vector<std::uint32_t> localeOrder(const NameList& names, NameOrder order) {
    return localeOrder(names, QLocale::system(), order);
}

NameList inLocaleOrder(const NameList& names, NameOrder nameOrder) {
    const std::vector<std::uint32_t> order = localeOrder(names, nameOrder);
    NameList sorted;
    sorted.reserve(names.size(), names.byteCount());
    for (const std::uint32_t index : order) {
        sorted.append(names[index]);
    }
    return sorted;
}

} // namespace tondril
