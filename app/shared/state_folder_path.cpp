#include "app/shared/state_folder_path.hpp"

#include <cstdlib>

namespace tondril {
namespace {

bool forgone = false; // set once at start-up, before any thread

} // namespace

void forgoStateFolder() {
    forgone = true;
}

std::string stateFolderPath() {
    if (forgone) {
        return {};
    }
    // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        return std::string(state) + "/tondril";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/tondril";
    }
    return {};
}

} // namespace tondril
