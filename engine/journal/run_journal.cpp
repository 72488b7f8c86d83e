#include "engine/journal/run_journal.hpp"

#include "engine/fs/atomic_file.hpp"

#include <array>
#include <cstdio>

namespace tondril {
namespace {

constexpr std::string_view magic = "TONDRILJ";
constexpr std::string_view journalEnd = ".journal";
constexpr std::string_view lockEnd = ".lock";
// 3: the time the journal was begun, the kind of each file, and what an undo gave back.
// 4: each file's stamp where the volume keeps no birth times.
constexpr std::uint8_t formatVersion = 4;
constexpr std::size_t headerSize = magic.size() + 2; // the magic, the version, the kind
constexpr std::size_t longestPath = 1 << 16;
constexpr std::size_t bufferSize = std::size_t{1} << 20;

// The flags byte of an entry.
constexpr unsigned linkFlag = 1;
constexpr unsigned givenBackFlag = 2;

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

void putHeader(std::string& out, const RunJournal& journal) {
    out.append(magic);
    out.push_back(static_cast<char>(formatVersion));
    out.push_back(static_cast<char>(journal.kind));
    putText(out, journal.folder);
    putIdentity(out, journal.folderIdentity);
    putNumber(out, journal.folderBorn, 8);
    putNumber(out, journal.madeAt, 8);
}

void putEntry(std::string& out, std::string_view oldName, std::string_view newName,
              FileIdentity file, FileStamp stamp, unsigned flags) {
    putText(out, oldName);
    putText(out, newName);
    putIdentity(out, file);
    putNumber(out, stamp.size, 8);
    putNumber(out, stamp.modified, 8);
    out.push_back(static_cast<char>(flags));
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

// The header's fields after the kind.
void readHeader(Reader& reader, RunJournal& journal) {
    journal.folder = reader.text();
    journal.folderIdentity = reader.identity();
    journal.folderBorn = reader.number(8);
    journal.madeAt = reader.number(8);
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
    readHeader(reader, journal);
    std::uint64_t read = 0;
    while (!reader.atEnd() && !reader.failed()) {
        JournalEntry entry;
        entry.oldName = reader.text();
        entry.newName = reader.text();
        entry.file = reader.identity();
        entry.stamp.size = reader.number(8);
        entry.stamp.modified = reader.number(8);
        const auto flags = static_cast<unsigned>(reader.number(1));
        entry.link = (flags & linkFlag) != 0;
        ((flags & givenBackFlag) != 0 ? journal.givenBack : journal.entries)
            .push_back(std::move(entry));
        ++read;
    }
    if (reader.failed() || read != count) {
        return std::nullopt;
    }
    return journal;
}

std::optional<RunJournal> decodeJournalHeader(std::string_view bytes) {
    const std::optional<JournalKind> kind = kindOfHeader(bytes);
    if (!kind) {
        return std::nullopt;
    }
    Reader reader(bytes.substr(headerSize));
    RunJournal journal;
    journal.kind = *kind;
    readHeader(reader, journal);
    return reader.failed() ? std::nullopt : std::optional<RunJournal>(std::move(journal));
}

std::size_t largestJournalHeader() {
    return headerSize + 4 + longestPath + std::size_t{4} * 8;
}

namespace {

std::string folderFileName(FileIdentity folder, std::string_view end) {
    std::array<char, 48> name{};
    std::snprintf(name.data(), name.size(), "%llx-%llx",
                  static_cast<unsigned long long>(folder.device),
                  static_cast<unsigned long long>(folder.inode));
    return std::string(name.data()).append(end);
}

} // namespace

std::string journalName(FileIdentity folder) {
    return folderFileName(folder, journalEnd);
}

std::string lockName(FileIdentity folder) {
    return folderFileName(folder, lockEnd);
}

bool isJournalName(std::string_view name) {
    return name.ends_with(journalEnd);
}

bool isLockName(std::string_view name) {
    return name.ends_with(lockEnd);
}

bool isJournalTemporaryName(std::string_view name) {
    return isTemporaryName(name) && name.find(std::string(journalEnd) + '.') != std::string::npos;
}

JournalEncoder::JournalEncoder(const RunJournal& header, Sink sink)
    : sink_(std::move(sink)), sum_(emptySum) {
    buffer_.reserve(bufferSize);
    putHeader(buffer_, header);
}

void JournalEncoder::add(std::string_view oldName, std::string_view newName, FileIdentity file,
                         bool link, FileStamp stamp, bool givenBack) {
    putEntry(buffer_, oldName, newName, file, stamp,
             (link ? linkFlag : 0) | (givenBack ? givenBackFlag : 0));
    ++count_;
    if (buffer_.size() >= bufferSize) {
        flush();
    }
}

void JournalEncoder::flush() {
    sum_ = checkSum(buffer_, sum_);
    sink_(buffer_);
    buffer_.clear();
}

void JournalEncoder::finish() {
    putNumber(buffer_, count_, 8);
    flush();
    std::string sum;
    putNumber(sum, sum_, 8);
    sink_(sum);
}

} // namespace tondril
