#pragma once

#include "engine/fs/file_identity.hpp"
#include "engine/fs/volume_facts.hpp"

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
    // The folder as its volume knows it, the same from whichever device the volume is
    // mounted: the volume's identity, and in it the folder's inode number where the volume
    // keeps those across mounts (a renamed folder stays itself), else the folder's path
    // inside the volume. Both empty where the volume has no identity: the device's number
    // and the inode then stand for the folder, for as long as the volume stays mounted.
    std::string volume{};
    std::string inVolume{};
};

// The folder with its place in its volume (see WorkFolder::volume), from the volume's facts.
[[nodiscard]] WorkFolder inItsVolume(WorkFolder folder, const VolumeFacts& facts);

} // namespace tondril
