#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tondril::bench {

// Names as people's folders hold them: camera names, spaces, several dots, non-ASCII.
[[nodiscard]] std::vector<std::string> realisticNames(std::size_t count);

// A fresh, empty folder under the benchmark root, removed with its content when it goes.
class FreshFolder {
public:
    explicit FreshFolder(const std::string& root);
    ~FreshFolder();
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Creates the files in a folder, each of the given size (0 for empty files).
void createFiles(const std::string& folder, const std::vector<std::string>& names,
                 std::size_t size);

} // namespace tondril::bench
