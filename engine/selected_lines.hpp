#pragma once

#include "run_host.hpp"

namespace tondril {

// Calls visit(line, isLastSelected) for every selected line in list order. The number of
// lines is taken once, before the walk.
template <typename Visit> void forEachSelectedLine(const RunHost& host, Visit visit) {
    const int lines = host.lineCount();
    int remaining = host.selectedCount();
    for (int index = 0; index < lines; ++index) {
        if (host.isSelected(index)) {
            --remaining;
            visit(host.line(index), remaining <= 0);
        }
    }
}

} // namespace tondril
