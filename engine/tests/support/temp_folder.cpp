/*
 * Makes a uniquely named folder under the system temp directory, which TempFolder makes the
 * current folder through InFolder for its lifetime and removes recursively when destroyed. The
 * free helpers read and write files relative to whatever folder is current.
 */
#include "engine/tests/support/temp_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tondril::test {

namespace {

std::filesystem::path makeTempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "tondril-test-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in templ's own buffer, so templ afterwards holds the
    // path of the folder it made.
    if (::mkdtemp(templ.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return templ;
}

} // namespace

// path_ is declared before inside_, so the folder exists before InFolder enters it.
TempFolder::TempFolder() : path_(makeTempFolder()), inside_(path_) {}

TempFolder::~TempFolder() {
    // Errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& name, std::string_view content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // ASSERT_TRUE here returns only from writeFile, but the failure still marks the test.
    ASSERT_TRUE(out.good()) << "cannot write " << name;
}

void createFiles(std::initializer_list<std::string> names) {
    for (const std::string& name : names) {
        writeFile(name, name);
    }
}

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& name) {
    struct stat status {};
    // lstat counts a dangling symbolic link as existing.
    return ::lstat(name.c_str(), &status) == 0;
}

std::string patternedBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // Seed 0 still starts from state 1; each byte is bits 16 to 23 of the next state.
    unsigned state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace tondril::test
