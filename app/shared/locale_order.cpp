#include "app/shared/locale_order.hpp"

#include "app/shared/byte_text.hpp"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <vector>

namespace tondril {
namespace {

// Keys of one kind of character, kept as one block like the names themselves: a million
// names cost their keys' bytes and four bytes a key, not a heap object each. The block is
// reserved once for about the keys' size; should they need more, it grows by half at once.
template <typename Char> class KeyBlock {
public:
    KeyBlock(std::size_t keys, std::size_t characters) {
        ends_.reserve(keys);
        keys_.reserve(characters);
    }
    void append(const Char* key, std::size_t length) {
        if (keys_.size() + length > keys_.capacity()) {
            keys_.reserve(keys_.capacity() + keys_.capacity() / 2 + length);
        }
        keys_.insert(keys_.end(), key, key + length);
        ends_.push_back(static_cast<std::uint32_t>(keys_.size()));
    }
    [[nodiscard]] std::basic_string_view<Char> operator[](std::uint32_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return {keys_.data() + begin, ends_[index] - begin};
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
    std::vector<Char> keys_;
    std::vector<std::uint32_t> ends_; // a folder's keys stay far below 4 GiB
};

// A name's text for ICU, decoded into a buffer kept from name to name. A name that is not
// valid UTF-8 takes the text the list shows, replacement marks and all.
class CollatorText {
public:
    std::u16string_view of(std::string_view name) {
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t length = 0;
        const auto decode = [&] {
            u_strFromUTF8(buffer_.data(), static_cast<std::int32_t>(buffer_.size()), &length,
                          name.data(), static_cast<std::int32_t>(name.size()), &status);
        };
        decode();
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            buffer_.resize(static_cast<std::size_t>(length) + 1);
            status = U_ZERO_ERROR;
            decode();
        }
        if (U_SUCCESS(status)) {
            return {buffer_.data(), static_cast<std::size_t>(length)};
        }
        shown_ = displayText(name);
        return {reinterpret_cast<const char16_t*>(shown_.utf16()),
                static_cast<std::size_t>(shown_.size())};
    }

private:
    std::vector<UChar> buffer_ = std::vector<UChar>(256);
    QString shown_;
};

// The C locale compares code points, and its collator ignores the case setting: the names
// case-folded, in UTF-16 as the toolkit compares them.
std::vector<std::uint32_t> caseFoldedOrder(const NameList& names) {
    KeyBlock<char16_t> keys(names.size(), names.byteCount());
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
    // A key takes about two bytes a character at these strengths.
    KeyBlock<char> keys(names.size(), names.byteCount() * 2 + names.size() * 8);
    std::vector<std::uint8_t> key(256);
    CollatorText decoder;
    QString folded;
    for (std::size_t index = 0; index < names.size(); ++index) {
        std::u16string_view text;
        if (folding == Folding::caseFolded) {
            folded = displayText(names[index]).toCaseFolded();
            text = {reinterpret_cast<const char16_t*>(folded.utf16()),
                    static_cast<std::size_t>(folded.size())};
        } else {
            text = decoder.of(names[index]);
        }
        const auto* utf16 = reinterpret_cast<const UChar*>(text.data());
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
