/*
 * Stores a run's journal in one file per folder under a state folder and reads it back.
 * encodeJournal lays out a header of magic, version and kind, then the folder, its identity, the
 * entry count and each entry's names and identity, every number little-endian, and closes with an
 * FNV-1a sum of all bytes before it. decodeJournal checks that header and sum before reading the
 * body through Reader. saveJournal writes through a temporary file that is flushed and renamed
 * over a path named from the folder's device and inode. loadJournal and journalKind read that path
 * back, journalKind only its header, and currentWorkFolder gives the current folder's path and
 * identity.
 */
#include "engine/run_journal.hpp"

#include "engine/fs/file_handle.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace tondril {
namespace {

// Every journal begins with these bytes; kindOfHeader rejects any file that does not.
constexpr std::string_view magic = "TONDRILJ";
// A journal with any other version byte is not read at all, so a new layout in encodeJournal needs
// a new value here.
constexpr std::uint8_t formatVersion = 1;
// With the eight-byte magic this is 10: magic at bytes 0 to 7, version at 8, kind at 9.
constexpr std::size_t headerSize = magic.size() + 2; // the magic, the version, the kind

// FNV-1a: enough to tell a damaged journal from a whole one.
std::uint64_t checkSum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    return hash;
}

// Writes the low byte first; bytes above the count are dropped, so 0x0102 with bytes 1 gives the
// single byte 0x02.
void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) {
        out.push_back(static_cast<char>((value >> (8 * index)) & 0xff));
    }
}

void putText(std::string& out, std::string_view text) {
    // A four-byte length, low byte first, then the raw bytes with no terminator: "ab" becomes 02
    // 00 00 00 61 62.
    putNumber(out, text.size(), 4);
    out.append(text);
}

// Sixteen bytes, device then inode; Reader::identity reads them back in this order.
void putIdentity(std::string& out, FileIdentity identity) {
    putNumber(out, identity.device, 8);
    putNumber(out, identity.inode, 8);
}

// Reads what putNumber and putText wrote; any read past the end fails the whole reading.
class Reader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool atEnd() const { return bytes_.empty(); }

    // Rebuilds a putNumber value from its last byte down: taken bytes 01 02 give 0x0201. After a
    // failure take gives nothing and the result is 0.
    std::uint64_t number(int bytes) {
        const std::string_view taken = take(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (std::size_t index = taken.size(); index-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(taken[index]);
        }
        return value;
    }
    // The length is read first; a length past the end fails the reader and gives an empty text.
    std::string text() { return std::string(take(static_cast<std::size_t>(number(4)))); }
    FileIdentity identity() {
        const std::uint64_t device = number(8);
        // The device is read in its own statement before the inode, the order putIdentity wrote
        // them.
        return {device, number(8)};
    }

private:
    std::string_view take(std::size_t count) {
        // Once failed, every later take fails too, so a caller can check failed() once after a run
        // of reads.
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

// Checks only the header: one that is short, or has the wrong magic, version or a kind byte that
// is neither rename nor undo, gives none.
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
    // The search starts at 1 so that a leading slash yields no empty prefix: for "/a/b" the
    // prefixes are "/a", then "/a/b", each made if missing.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        // A folder that already exists is accepted as it is; its mode is left unchanged.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return lastFailure();
        }
        if (end == std::string::npos) {
            return Failure::none;
        }
    }
}

// Loops because write may take fewer bytes than asked; EINTR is retried, and a write that takes
// nothing is reported as a full disk.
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

// The journal goes to a fresh temporary beside path, its data is flushed, then it is renamed over
// path, so path holds the previous file or the complete new one, never a partial write.
Failure writeJournalFile(const std::string& stateFolder, const std::string& path,
                         std::string_view bytes) {
    if (const Failure failure = makeFolders(stateFolder); failure != Failure::none) {
        return failure;
    }
    // mkostemp replaces the six X in place, so temporary holds the real name after the call.
    std::string temporary = path + ".XXXXXX";
    FileHandle file(::mkostemp(temporary.data(), O_CLOEXEC)); // made for its owner alone
    if (!file.isOpen()) {
        return lastFailure();
    }
    Failure failure = writeAll(file.descriptor(), bytes);
    if (failure == Failure::none && ::fdatasync(file.descriptor()) != 0) {
        failure = lastFailure();
    }
    // The handle is closed whatever happened before; a close failure is reported only when nothing
    // failed earlier.
    if (const Failure closed = file.close(); failure == Failure::none) {
        failure = closed;
    }
    if (failure == Failure::none && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = lastFailure();
    }
    // On any failure the temporary is removed so no stray file stays in the state folder.
    if (failure != Failure::none) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The rename itself reaches the disk with the folder.
    if (FileHandle folder(::open(stateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folder.isOpen()) {
        ::fsync(folder.descriptor());
    }
    return Failure::none;
}

// At most limit bytes of a file; none when it cannot be read.
std::optional<std::string> readFile(const std::string& path, std::size_t limit) {
    // O_NOFOLLOW refuses a link as the last component, O_NONBLOCK keeps a FIFO from holding the
    // open, and the S_ISREG check then rejects anything not a regular file.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // The size is fixed from fstat and the limit: a file that grows during the read is cut at its
    // earlier size, one that shrinks ends at the short read.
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
        // A read interrupted by a signal adds nothing and is tried again.
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

// The field order must match decodeJournal's reads one for one.
std::string encodeJournal(const RunJournal& journal) {
    std::string out(magic);
    out.push_back(static_cast<char>(formatVersion));
    out.push_back(static_cast<char>(journal.kind));
    putText(out, journal.folder);
    putIdentity(out, journal.folderIdentity);
    putNumber(out, journal.entries.size(), 8);
    for (const JournalEntry& entry : journal.entries) {
        putText(out, entry.oldName);
        putText(out, entry.newName);
        putIdentity(out, entry.file);
    }
    // The sum covers the header as well as the entries.
    putNumber(out, checkSum(out), 8);
    return out;
}

std::optional<RunJournal> decodeJournal(std::string_view bytes) {
    const std::optional<JournalKind> kind = kindOfHeader(bytes);
    // At least a header and the eight-byte sum must be present.
    if (!kind || bytes.size() < headerSize + 8) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    // The last eight bytes hold the sum of all bytes before them; a changed byte in header or body
    // makes the two differ.
    if (Reader sum(bytes.substr(body.size())); sum.number(8) != checkSum(body)) {
        return std::nullopt;
    }
    Reader reader(body.substr(headerSize));
    RunJournal journal;
    journal.kind = *kind;
    journal.folder = reader.text();
    journal.folderIdentity = reader.identity();
    const std::uint64_t count = reader.number(8);
    // Each entry takes at least 24 bytes: a damaged count never reserves the memory.
    for (std::uint64_t index = 0; index < count && !reader.failed(); ++index) {
        JournalEntry entry;
        entry.oldName = reader.text();
        entry.newName = reader.text();
        entry.file = reader.identity();
        journal.entries.push_back(std::move(entry));
    }
    // Bytes left after the last entry reject the journal too, so the count must match the entries
    // exactly.
    if (reader.failed() || !reader.atEnd()) {
        return std::nullopt;
    }
    return journal;
}

std::string journalPath(const std::string& stateFolder, FileIdentity folder) {
    // A slash, two hex numbers of at most 16 digits and ".journal" need 42 bytes plus the
    // terminator. Device 0x803 and inode 0x2a give "/803-2a.journal": the name follows the
    // folder's identity, not its path.
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "/%llx-%llx.journal",
                  static_cast<unsigned long long>(folder.device),
                  static_cast<unsigned long long>(folder.inode));
    return stateFolder + name.data();
}

Failure saveJournal(const std::string& stateFolder, const RunJournal& journal) {
    const std::string path = journalPath(stateFolder, journal.folderIdentity);
    const Failure failure = writeJournalFile(stateFolder, path, encodeJournal(journal));
    // Any failure also removes path, so after a failed save this folder has no journal, not even
    // its previous one.
    if (failure != Failure::none) {
        ::unlink(path.c_str());
    }
    return failure;
}

std::optional<RunJournal> loadJournal(const std::string& stateFolder, FileIdentity folder) {
    const std::optional<std::string> bytes =
        readFile(journalPath(stateFolder, folder), std::numeric_limits<std::size_t>::max());
    std::optional<RunJournal> journal = bytes ? decodeJournal(*bytes) : std::nullopt;
    // A journal that records another folder's identity is treated as absent.
    if (journal && journal->folderIdentity != folder) {
        return std::nullopt;
    }
    return journal;
}

std::optional<JournalKind> journalKind(const std::string& stateFolder, FileIdentity folder) {
    // Only the header is read, so the kind comes without checking the sum; loadJournal may still
    // reject the same file.
    const std::optional<std::string> header =
        readFile(journalPath(stateFolder, folder), headerSize);
    return header ? kindOfHeader(*header) : std::nullopt;
}

std::optional<WorkFolder> currentWorkFolder() {
    std::string path(4096, '\0');
    // getcwd fails with ERANGE while the buffer is too short; doubling from 4096 tries 8192, 16384
    // and so on until the path fits.
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
    // Cuts off the zeros still left after the terminator.
    path.resize(std::strlen(path.c_str()));
    // The identity comes from a separate call made after the path was read.
    const std::optional<FileIdentity> identity = identityOf(".");
    if (!identity) {
        return std::nullopt;
    }
    return WorkFolder{std::move(path), *identity};
}

} // namespace tondril
