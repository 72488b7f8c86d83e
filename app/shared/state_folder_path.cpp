#include "app/shared/state_folder_path.hpp"

#include <cstdlib>

namespace tondril {
namespace {

bool forgone = false; // set once at start-up, before any thread

// tondril in the base folder the variable names, or in its default under the home folder.
// A relative folder is to be ignored, as the base directory rules say.
std::string tondrilFolder(const char* variable, const char* underHome) {
    if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/') {
        return std::string(base) + "/tondril";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + underHome + "/tondril";
    }
    return {};
}

} // namespace

void forgoStateFolder() {
    forgone = true;
}

std::string stateFolderPath() {
    if (forgone) {
        return {};
    }
    return tondrilFolder("XDG_STATE_HOME", "/.local/state");
}

std::string configFolderPath() {
    // A home that did not answer has a stand-in by now, and so has its config folder.
    return tondrilFolder("XDG_CONFIG_HOME", "/.config");
}

} // namespace tondril
