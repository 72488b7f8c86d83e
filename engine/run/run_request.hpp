#pragma once

#include "engine/rule/name_options.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// What a rename run reads once, before its first step, of the window or the command line
// that asks for it; the preview reads the same to foresee the run. A plain record: a new
// choice that changes the run is one more field here.
struct RunRequest {
    // The selected lines in list order, as bytes. They point into the list they come from,
    // which stays as it is until the run has ended (or the preview lets them go).
    std::vector<std::string_view> names;
    std::string pattern;
    // What the run does to names beyond its pattern.
    NameOptions nameOptions;
    std::int32_t startNumber = 1;
    bool backup = true;
    // The folder that keeps the journals runs write for undo; empty when none is known.
    std::string stateFolder;
    // Whether the run is to be undoable: with no state folder known it then says so.
    bool journal = false;

    // A run without a selected line or without a pattern does nothing at all.
    [[nodiscard]] bool startsRun() const { return !names.empty() && !pattern.empty(); }
};

} // namespace tondril
