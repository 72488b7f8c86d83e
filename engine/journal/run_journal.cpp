#include "engine/journal/run_journal.hpp"

#include "engine/fs/file_handle.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tondril {
namespace {

constexpr std::string_view magic = "TONDRILJ";
constexpr std::uint8_t formatVersion = 2;
// Far beyond the journal of a run of several million files.
constexpr std::size_t largestJournal = std::size_t{1} << 30;
constexpr std::size_t headerSize = magic.size() + 2; // the magic, the version, the kind

// FNV-1a: enough to tell a damaged journal from a whole one.
constexpr std::uint64_t emptySum = 14695981039346656037ull;
std::uint64_t checkSum(std::string_view bytes, std::uint64_t sum = emptySum) {
    for (const char byte : bytes) {
        sum = (sum ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    return sum;
}

void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) {
        out.push_back(static_cast<char>((value >> (8 * index)) & 0xff));
    }
}

void putText(std::string& out, std::string_view text) {
    putNumber(out, text.size(), 4);
    out.append(text);
}

void putIdentity(std::string& out, FileIdentity identity) {
    putNumber(out, identity.device, 8);
    putNumber(out, identity.inode, 8);
}

void putHeader(std::string& out, JournalKind kind, std::string_view folder,
               FileIdentity folderIdentity, std::uint64_t folderBorn) {
    out.append(magic);
    out.push_back(static_cast<char>(formatVersion));
    out.push_back(static_cast<char>(kind));
    putText(out, folder);
    putIdentity(out, folderIdentity);
    putNumber(out, folderBorn, 8);
}

void putEntry(std::string& out, std::string_view oldName, std::string_view newName,
              FileIdentity file) {
    putText(out, oldName);
    putText(out, newName);
    putIdentity(out, file);
}

constexpr std::size_t trailerSize = 16; // the count of entries and the check sum

// Reads what putNumber and putText wrote; any read past the end fails the whole reading.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool atEnd() const { return bytes_.empty(); }

    std::uint64_t number(int bytes) {
        const std::string_view taken = take(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (std::size_t index = taken.size(); index-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(taken[index]);
        }
        return value;
    }
    std::string text() { return std::string(take(static_cast<std::size_t>(number(4)))); }
    FileIdentity identity() {
        const std::uint64_t device = number(8);
        return {device, number(8)};
    }

private:
    std::string_view take(std::size_t count) {
        if (failed_ || count > bytes_.size()) {
            failed_ = true;
            return {};
        }
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return taken;
    }

    std::string_view bytes_;
    bool failed_ = false;
};

std::optional<JournalKind> kindOfHeader(std::string_view header) {
    if (header.size() < headerSize || header.substr(0, magic.size()) != magic ||
        static_cast<std::uint8_t>(header[magic.size()]) != formatVersion) {
        return std::nullopt;
    }
    const auto kind = static_cast<std::uint8_t>(header[magic.size() + 1]);
    if (kind != static_cast<std::uint8_t>(JournalKind::rename) &&
        kind != static_cast<std::uint8_t>(JournalKind::undo)) {
        return std::nullopt;
    }
    return static_cast<JournalKind>(kind);
}

// Every missing folder of the path, each for its owner alone, as state folders are made.
Failure makeFolders(const std::string& path) {
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return lastFailure();
        }
        if (end == std::string::npos) {
            return Failure::none;
        }
    }
}

Failure writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count == 0) {
            return Failure::diskFull;
        } else if (errno != EINTR) {
            return lastFailure();
        }
    }
    return Failure::none;
}

// Journals are trusted only in a folder that no one else can write to: one planted by
// another user could rename files in every folder of ours.
bool isOurOwnFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// At most limit bytes of a file; none when it cannot be read.
std::optional<std::string> readFile(const std::string& path, std::size_t limit) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string bytes(std::min(limit, static_cast<std::size_t>(status.st_size)), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(file.descriptor(), bytes.data() + done, bytes.size() - done);
        if (count == 0) {
            break;
        }
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

std::optional<RunJournal> decodeJournal(std::string_view bytes) {
    const std::optional<JournalKind> kind = kindOfHeader(bytes);
    if (!kind || bytes.size() < headerSize + trailerSize) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - trailerSize);
    Reader trailer(bytes.substr(body.size()));
    const std::uint64_t count = trailer.number(8);
    if (trailer.number(8) != checkSum(bytes.substr(0, bytes.size() - 8))) {
        return std::nullopt;
    }
    Reader reader(body.substr(headerSize));
    RunJournal journal;
    journal.kind = *kind;
    journal.folder = reader.text();
    journal.folderIdentity = reader.identity();
    journal.folderBorn = reader.number(8);
    while (!reader.atEnd() && !reader.failed()) {
        JournalEntry entry;
        entry.oldName = reader.text();
        entry.newName = reader.text();
        entry.file = reader.identity();
        journal.entries.push_back(std::move(entry));
    }
    if (reader.failed() || journal.entries.size() != count) {
        return std::nullopt;
    }
    return journal;
}

std::string journalPath(const std::string& stateFolder, FileIdentity folder) {
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "/%llx-%llx.journal",
                  static_cast<unsigned long long>(folder.device),
                  static_cast<unsigned long long>(folder.inode));
    return stateFolder + name.data();
}

JournalWriter::JournalWriter(std::string stateFolder, JournalKind kind, const std::string& folder,
                             FileIdentity folderIdentity, std::uint64_t folderBorn)
    : stateFolder_(std::move(stateFolder)), path_(journalPath(stateFolder_, folderIdentity)),
      temporary_(path_ + ".XXXXXX"), sum_(emptySum) {
    failure_ = makeFolders(stateFolder_);
    if (failure_ == Failure::none && !isOurOwnFolder(stateFolder_)) {
        failure_ = Failure::accessDenied;
    }
    if (failure_ == Failure::none) {
        descriptor_ = ::mkostemp(temporary_.data(), O_CLOEXEC); // for its owner alone
        failure_ = descriptor_ < 0 ? lastFailure() : Failure::none;
    }
    putHeader(buffer_, kind, folder, folderIdentity, folderBorn);
}

JournalWriter::~JournalWriter() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        ::unlink(temporary_.c_str());
    }
}

void JournalWriter::add(std::string_view oldName, std::string_view newName, FileIdentity file) {
    putEntry(buffer_, oldName, newName, file);
    ++count_;
    if (buffer_.size() >= (1u << 20)) {
        flush();
    }
}

void JournalWriter::flush() {
    sum_ = checkSum(buffer_, sum_);
    if (failure_ == Failure::none) {
        failure_ = writeAll(descriptor_, buffer_);
    }
    buffer_.clear();
}

Failure JournalWriter::finish() {
    putNumber(buffer_, count_, 8);
    flush();
    std::string sum;
    putNumber(sum, sum_, 8);
    if (failure_ == Failure::none) {
        failure_ = writeAll(descriptor_, sum);
    }
    if (failure_ == Failure::none && ::fdatasync(descriptor_) != 0) {
        failure_ = lastFailure();
    }
    if (descriptor_ >= 0) {
        FileHandle file(descriptor_);
        descriptor_ = -1;
        if (const Failure closed = file.close(); failure_ == Failure::none) {
            failure_ = closed;
        }
    }
    if (failure_ == Failure::none && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        failure_ = lastFailure();
    }
    if (failure_ != Failure::none) {
        ::unlink(temporary_.c_str());
        ::unlink(path_.c_str()); // an older journal must never stand for this run
        return failure_;
    }
    // The rename itself reaches the disk with the folder.
    if (FileHandle folder(::open(stateFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folder.isOpen()) {
        ::fsync(folder.descriptor());
    }
    return Failure::none;
}

Failure saveJournal(const std::string& stateFolder, const RunJournal& journal) {
    JournalWriter writer(stateFolder, journal.kind, journal.folder, journal.folderIdentity,
                         journal.folderBorn);
    for (const JournalEntry& entry : journal.entries) {
        writer.add(entry.oldName, entry.newName, entry.file);
    }
    return writer.finish();
}

std::optional<RunJournal> loadJournal(const std::string& stateFolder, FileIdentity folder,
                                      std::uint64_t folderBorn) {
    if (!isOurOwnFolder(stateFolder)) {
        return std::nullopt;
    }
    // A larger file is cut at the limit, and so fails its check sum.
    const std::optional<std::string> bytes =
        readFile(journalPath(stateFolder, folder), largestJournal);
    std::optional<RunJournal> journal = bytes ? decodeJournal(*bytes) : std::nullopt;
    const bool bornElsewhen =
        journal && journal->folderBorn != 0 && folderBorn != 0 && journal->folderBorn != folderBorn;
    if (journal && (journal->folderIdentity != folder || bornElsewhen)) {
        return std::nullopt;
    }
    return journal;
}

std::optional<JournalKind> journalKind(const std::string& stateFolder, FileIdentity folder) {
    const std::optional<std::string> header =
        readFile(journalPath(stateFolder, folder), headerSize);
    return header ? kindOfHeader(*header) : std::nullopt;
}

std::optional<WorkFolder> currentWorkFolder() {
    std::string path(4096, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    const std::optional<FileIdentity> identity = identityOf(".");
    if (!identity) {
        return std::nullopt;
    }
    struct statx status {};
    std::uint64_t born = 0;
    if (::statx(AT_FDCWD, ".", 0, STATX_BTIME, &status) == 0 && (status.stx_mask & STATX_BTIME)) {
        born = static_cast<std::uint64_t>(status.stx_btime.tv_sec) * 1'000'000'000U +
               status.stx_btime.tv_nsec;
    }
    return WorkFolder{std::move(path), *identity, born};
}

} // namespace tondril
