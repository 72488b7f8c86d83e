#pragma once

#include "engine/tests/support/current_folder.hpp"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tondril::test {

// A fresh folder that is the process's current folder for the life of the object, and
// is removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    InFolder inside_;
};

// Files relative to the current folder; each file's content is its own name unless given.
void writeFile(const std::string& name, std::string_view content);
void createFiles(std::initializer_list<std::string> names);
[[nodiscard]] std::string readFile(const std::string& name);
[[nodiscard]] bool exists(const std::string& name);
// A deterministic content of the given size, different for different seeds.
[[nodiscard]] std::string patternedBytes(std::size_t size, unsigned seed = 1);

} // namespace tondril::test
