/*
 * Writes a replacement under a random temporary name in an open folder, renames it over the target
 * on commit, and otherwise removes it in the destructor; the first failure kept in failure_ stops
 * every later step. Alongside, it recognizes such temporary names and reads a file's bytes into
 * strings.
 */
#include "engine/fs/atomic_file.hpp"

#include <algorithm>
#include <random>
#include <span>

namespace tondril {
namespace {

// isTemporaryName accepts a suffix only when all six characters come from this set.
constexpr std::string_view nameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t suffixLength = 6;

// For "notes" this gives "notes." followed by six characters drawn uniformly from nameCharacters.
std::string temporaryName(const std::string& name, std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> pick(0, nameCharacters.size() - 1);
    std::string temporary = name + '.';
    for (std::size_t index = 0; index < suffixLength; ++index) {
        temporary.push_back(nameCharacters[pick(random)]);
    }
    return temporary;
}

} // namespace

AtomicFile::AtomicFile(FileSystem& fileSystem, const FileHandle& folder, std::string name)
    : fileSystem_(fileSystem), folder_(folder), name_(std::move(name)) {
    std::random_device seed;
    std::mt19937 random(seed());
    // A name another writer took meanwhile is never opened: try another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = temporaryName(name_, random);
        OpenResult created = fileSystem_.createFileIn(folder_, temporary_);
        failure_ = created.failure;
        if (failure_ != Failure::exists) {
            file_ = std::move(created.file);
            break;
        }
    }
    // An empty temporary_ keeps the destructor from removing a name this object never created.
    if (failure_ != Failure::none) {
        temporary_.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (!temporary_.empty()) {
        (void)file_.close();
        (void)fileSystem_.removeIn(folder_, temporary_);
    }
}

void AtomicFile::append(std::string_view bytes) {
    if (failure_ != Failure::none || bytes.empty()) {
        return;
    }
    const IoResult written =
        fileSystem_.writeAt(file_, length_, std::as_bytes(std::span(bytes.data(), bytes.size())));
    length_ += written.count;
    failure_ = written.failure;
}

Failure AtomicFile::commit(const std::string& aside) {
    if (failure_ == Failure::none) {
        failure_ = fileSystem_.flush(file_);
    }
    if (failure_ == Failure::none) {
        failure_ = file_.close();
    }
    // notFound from the set-aside rename just means there was no old file.
    if (failure_ == Failure::none && !aside.empty()) {
        // An old file that cannot be set aside is replaced all the same; what had the name
        // aside must then not stand for it.
        if (const Failure setAside = fileSystem_.replaceIn(folder_, name_, aside);
            setAside != Failure::none && setAside != Failure::notFound) {
            (void)fileSystem_.removeIn(folder_, aside);
        }
    }
    if (failure_ == Failure::none) {
        failure_ = fileSystem_.replaceIn(folder_, temporary_, name_);
    }
    // temporary_ is kept here, so the destructor still removes the temporary file.
    if (failure_ != Failure::none) {
        return failure_;
    }
    // After the rename the temporary name is gone, so the destructor must not act.
    temporary_.clear();
    // The file has its name; only a crash before the folder reaches the disk could undo it.
    failure_ = fileSystem_.flush(folder_);
    return failure_;
}

bool isTemporaryName(std::string_view name) {
    // For "notes.abc123", 12 characters, dot is 12 − 6 − 1 = 5, where the '.' stands; names of six
    // characters or fewer, or a dot with nothing before it, give dot 0 and false.
    const std::size_t dot = name.size() > suffixLength ? name.size() - suffixLength - 1 : 0;
    return dot > 0 && name[dot] == '.' &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                       [](char c) { return nameCharacters.find(c) != std::string_view::npos; });
}

std::optional<std::string> readPiece(FileSystem& fileSystem, const FileHandle& file,
                                     std::uint64_t offset, std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    // readAt may give fewer bytes than asked, so reading repeats; a count of 0 means the end, and
    // the string is cut to what was read.
    while (done < bytes.size()) {
        const IoResult read = fileSystem.readAt(
            file, offset + done,
            std::as_writable_bytes(std::span(bytes.data() + done, bytes.size() - done)));
        if (read.failure != Failure::none) {
            return std::nullopt;
        }
        if (read.count == 0) {
            break;
        }
        done += read.count;
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> readWhole(FileSystem& fileSystem, const FileHandle& folder,
                                     const std::string& name, std::size_t limit) {
    const SourceResult file = fileSystem.openFileIn(folder, name);
    if (file.failure != Failure::none) {
        return std::nullopt;
    }
    return readPiece(fileSystem, file.file, 0, std::min<std::uint64_t>(limit, file.size));
}

} // namespace tondril
