#pragma once

#include "app/shared/locale_order.hpp"
#include "engine/rule/name_options.hpp"

#include <QStringList>

namespace tondril {

// The choices of the Options menu: what a run does to names beyond its pattern, and the
// order of the file list, which is the order the run numbers in. The default value is
// the program without a choice.
struct NameChoices {
    NameOptions names;
    NameOrder order = NameOrder::name;

    friend bool operator==(const NameChoices&, const NameChoices&) = default;
};

// Each choice other than the default, in words: "natural order", "3 digits", ...
[[nodiscard]] QStringList choicesInEffect(const NameChoices& choices);

} // namespace tondril
