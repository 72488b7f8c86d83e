/*
 * Makes benchmark inputs: names built from eight shapes taken in turn by index, a uniquely named
 * temporary folder that removes itself and its content on destruction, and files created in it
 * with a given size of filler bytes. createFiles fails loudly by exception rather than leaving a
 * partial fixture unnoticed.
 */
#include "bench/fixture.hpp"

#include "engine/fs/file_handle.hpp"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace tondril::bench {

std::vector<std::string> realisticNames(std::size_t count) {
    // Index i picks shape i % 8 and is printed into it, so i = 9 gives "DSC00009.jpg"; the
    // differing numbers and shapes keep the names distinct.
    static const std::array<const char*, 8> shapes = {
        "IMG_2024%06zu.JPG", "DSC%05zu.jpg", "holiday photo %zu.jpeg", "report.v%zu.final.pdf",
        "Übersicht %zu.txt", "café-%zu.png", "scan %zu (copy).tar.gz", "notes_%zu",
    };
    std::vector<std::string> names;
    names.reserve(count);
    char buffer[64];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, shapes[i % shapes.size()], i);
        names.emplace_back(buffer);
    }
    return names;
}

FreshFolder::FreshFolder(const std::string& root) {
    // mkdtemp replaces the six X characters in place, so the string's own buffer is passed.
    std::string templ = root + "/tondril-bench-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder under " + root);
    }
    path_ = templ;
}

FreshFolder::~FreshFolder() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void createFiles(const std::string& folder, const std::vector<std::string>& names,
                 std::size_t size) {
    std::vector<char> content(size, 'x');
    for (const std::string& name : names) {
        FileHandle file(
            ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!file.isOpen()) {
            throw std::runtime_error("cannot create " + name);
        }
        // write may take fewer bytes than asked; the loop goes on from where it stopped, and a
        // write of zero counts as failure so that it cannot loop forever.
        for (std::size_t done = 0; done < size;) {
            const ssize_t written = ::write(file.descriptor(), content.data() + done, size - done);
            if (written <= 0) {
                throw std::runtime_error("cannot write " + name);
            }
            done += static_cast<std::size_t>(written);
        }
        if (file.close() != Failure::none) {
            throw std::runtime_error("cannot close " + name);
        }
    }
}

} // namespace tondril::bench
