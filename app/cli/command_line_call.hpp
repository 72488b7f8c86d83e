#pragma once

#include "app/shared/locale_order.hpp"
#include "engine/rule/name_options.hpp"
#include "engine/rule/rule_limits.hpp"
#include "engine/run/run_outcome.hpp"

#include <optional>
#include <string>

namespace tondril {

// A run asked for on the command line, to be made without a window.
struct CommandLineCall {
    // A rename, its dry run (forecast), an undo or a redo.
    RunKind kind = RunKind::rename;
    std::string pattern; // bytes, as given
    int startNumber = 1;
    std::string mask{defaultFilter};
    NameOrder order = NameOrder::name;
    NameOptions nameOptions;
    bool backup = true;
    bool nulEnded = false;             // each name on standard output ended by a NUL, unquoted
    std::optional<std::string> folder; // the folder to work in; the current one by default
};

} // namespace tondril
