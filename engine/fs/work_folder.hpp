#pragma once

#include "engine/fs/file_identity.hpp"

#include <cstdint>
#include <string>

namespace tondril {

// The process's current folder: the folder a run works in.
struct WorkFolder {
    std::string path; // as bytes
    FileIdentity identity;
    // When the folder was made, in nanoseconds, where the volume keeps it (else 0): a new
    // folder that was given the number of a removed one is not taken for it.
    std::uint64_t born = 0;
};

} // namespace tondril
