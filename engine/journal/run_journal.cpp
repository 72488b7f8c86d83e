#include "engine/journal/run_journal.hpp"

#include "engine/fs/atomic_file.hpp"

#include <array>
#include <cstdio>

namespace tondril {
namespace {

constexpr std::string_view magic = "TONDRILJ";
constexpr std::string_view journalEnd = ".journal";
constexpr std::string_view lockEnd = ".lock";
// The forms a journal has had, each read: 1 the names and identities alone; 2 the
// folder's birth time; 3 the time the journal was begun, the kind of each file and what an
// undo gave back; 4 each file's stamp where the volume keeps no birth times; 5 the
// journal's own length at its end, so that a damaged file is told by its size at once; 6
// the folder as its volume knows it, and each file's birth time and generation.
constexpr std::uint8_t formatVersion = 6;
constexpr std::size_t headerSize = magic.size() + 2; // the magic, the version, the kind
constexpr std::size_t longestPath = 1 << 16;
// Longer than any name a volume takes: a longer text is a damaged journal, never a name.
constexpr std::uint64_t longestName = 1 << 12;
// Longer than any identity of a volume.
constexpr std::size_t longestVolume = 1 << 10;
constexpr std::size_t bufferSize = std::size_t{1} << 20;

// The flags byte of an entry.
constexpr unsigned linkFlag = 1;
constexpr unsigned givenBackFlag = 2;
constexpr unsigned generationFlag = 4; // the volume keeps generations: the file's is recorded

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
    putText(out, journal.volume);
    putText(out, journal.inVolume);
}

void putEntry(std::string& out, std::string_view oldName, std::string_view newName,
              const FileMarks& file, unsigned flags) {
    putText(out, oldName);
    putText(out, newName);
    putIdentity(out, file.identity);
    putNumber(out, file.stamp.size, 8);
    putNumber(out, file.stamp.modified, 8);
    out.push_back(static_cast<char>(flags | (file.hasGeneration ? generationFlag : 0)));
    putNumber(out, file.born, 8);
    putNumber(out, file.generation, 4);
}

// The count of entries, from form 5 on the journal's length, and the check sum.
std::size_t trailerSize(std::uint8_t version) {
    return version >= 5 ? 24 : 16;
}

// The bytes an entry of a form takes beside its two names.
std::uint64_t entryFixedSize(std::uint8_t version) {
    return 4 + 4 + 16 + (version >= 4 ? 16 : 0) + (version >= 3 ? 1 : 0) + (version >= 6 ? 12 : 0);
}

// Reads what putNumber and putText wrote; any read past the end fails the whole reading.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] bool failed() const { return failed_; }
    // A text longer than any it may hold: the bytes are damaged, not merely cut short.
    [[nodiscard]] bool damaged() const { return damaged_; }
    [[nodiscard]] std::size_t left() const { return bytes_.size(); }

    std::uint64_t number(int bytes) {
        const std::string_view taken = take(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (std::size_t index = taken.size(); index-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(taken[index]);
        }
        return value;
    }
    std::string text(std::uint64_t longest = longestPath) {
        const std::uint64_t length = number(4);
        if (length > longest) {
            failed_ = damaged_ = true;
            return {};
        }
        return std::string(take(static_cast<std::size_t>(length)));
    }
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
    bool damaged_ = false;
};

// The header's fields after the magic, in the form its version byte names; none when the
// bytes are not a header of any form this one reads.
std::optional<RunJournal> readHeader(Reader& reader, std::uint8_t& version) {
    version = static_cast<std::uint8_t>(reader.number(1));
    const auto kind = static_cast<std::uint8_t>(reader.number(1));
    if (kind != static_cast<std::uint8_t>(JournalKind::rename) &&
        kind != static_cast<std::uint8_t>(JournalKind::undo)) {
        return std::nullopt;
    }
    RunJournal journal;
    journal.kind = static_cast<JournalKind>(kind);
    journal.folder = reader.text();
    journal.folderIdentity = reader.identity();
    journal.folderBorn = version >= 2 ? reader.number(8) : 0;
    journal.madeAt = version >= 3 ? reader.number(8) : 0;
    if (version >= 6) {
        journal.volume = reader.text(longestVolume);
        journal.inVolume = reader.text();
    }
    return reader.failed() ? std::nullopt : std::optional<RunJournal>(std::move(journal));
}

} // namespace

JournalDecoder::JournalDecoder(std::uint64_t size, std::string_view head, std::string_view tail)
    : size_(size), sumSoFar_(emptySum) {
    if (head.size() < headerSize || head.substr(0, magic.size()) != magic) {
        return;
    }
    Reader reader(head.substr(magic.size()));
    std::optional<RunJournal> header = readHeader(reader, version_);
    if (version_ > formatVersion) {
        state_ = JournalState::newerVersion;
        return;
    }
    if (!header || version_ == 0) {
        // A header cut short still tells what its journal was for.
        const auto kind = static_cast<std::uint8_t>(head[magic.size() + 1]);
        if (kind == static_cast<std::uint8_t>(JournalKind::undo)) {
            journal_.kind = JournalKind::undo;
        }
        return;
    }
    journal_ = std::move(*header);
    headerEnd_ = head.size() - reader.left();
    const std::size_t trailer = trailerSize(version_);
    if (tail.size() < trailer || size_ < headerEnd_ + trailer) {
        return;
    }
    Reader end(tail.substr(tail.size() - trailer));
    count_ = end.number(8);
    const std::uint64_t length = version_ >= 5 ? end.number(8) : size_;
    sum_ = end.number(8);
    bodyEnd_ = size_ - trailer;
    // Every entry takes its fixed bytes and at most two of the longest names.
    const std::uint64_t body = bodyEnd_ - headerEnd_;
    const std::uint64_t fixed = entryFixedSize(version_);
    if (length != size_ || count_ > body / fixed || body > count_ * (fixed + 2 * longestName)) {
        return;
    }
    journal_.entries.reserve(static_cast<std::size_t>(count_));
    state_ = JournalState::whole;
}

void JournalDecoder::feed(std::string_view piece) {
    if (state_ != JournalState::whole) {
        return;
    }
    const std::uint64_t start = offset_;
    offset_ += piece.size();
    // The check sum covers every byte before its own.
    const std::uint64_t summed = size_ - 8;
    if (start < summed) {
        sumSoFar_ = checkSum(piece.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                 piece.size(), summed - start))),
                             sumSoFar_);
    }
    // The entries lie between the header and the trailer.
    const std::uint64_t from = std::max(start, headerEnd_);
    const std::uint64_t to = std::min(offset_, bodyEnd_);
    if (from < to) {
        pending_.append(piece.substr(static_cast<std::size_t>(from - start),
                                     static_cast<std::size_t>(to - from)));
        takeEntries();
    }
}

void JournalDecoder::takeEntries() {
    std::string_view rest = pending_;
    while (!rest.empty() && state_ == JournalState::whole) {
        Reader reader(rest);
        JournalEntry entry;
        entry.oldName = reader.text(longestName);
        entry.newName = reader.text(longestName);
        entry.file = reader.identity();
        if (version_ >= 4) {
            entry.stamp.size = reader.number(8);
            entry.stamp.modified = reader.number(8);
        }
        const unsigned flags = version_ >= 3 ? static_cast<unsigned>(reader.number(1)) : 0;
        if (version_ >= 6) {
            entry.born = reader.number(8);
            entry.generation = static_cast<std::uint32_t>(reader.number(4));
            entry.hasGeneration = (flags & generationFlag) != 0;
        }
        if (reader.failed()) {
            // Cut at the piece's end: the rest comes with the next.
            if (reader.damaged()) {
                state_ = JournalState::damaged;
            }
            break;
        }
        entry.link = (flags & linkFlag) != 0;
        ((flags & givenBackFlag) != 0 ? journal_.givenBack : journal_.entries)
            .push_back(std::move(entry));
        if (++entriesRead_ > count_) {
            state_ = JournalState::damaged;
        }
        rest = rest.substr(rest.size() - reader.left());
    }
    pending_.erase(0, pending_.size() - rest.size());
}

JournalReading JournalDecoder::finish() {
    if (state_ == JournalState::whole &&
        (offset_ != size_ || !pending_.empty() || entriesRead_ != count_ || sumSoFar_ != sum_)) {
        state_ = JournalState::damaged;
    }
    JournalReading reading{state_, {}};
    if (state_ == JournalState::whole) {
        reading.journal = std::move(journal_);
    } else {
        reading.journal.kind = journal_.kind;
    }
    return reading;
}

JournalReading decodeJournal(std::string_view bytes) {
    JournalDecoder decoder(bytes.size(), bytes.substr(0, largestJournalHeader()),
                           bytes.substr(bytes.size() - std::min(bytes.size(), largestTrailer())));
    decoder.feed(bytes);
    return decoder.finish();
}

std::size_t largestTrailer() {
    return trailerSize(formatVersion);
}

std::size_t largestJournalHeader() {
    return headerSize + 4 + longestPath + std::size_t{4} * 8 + 4 + longestVolume + 4 + longestPath;
}

namespace {

std::string folderFileName(const WorkFolder& folder, std::string_view end) {
    std::array<char, 48> name{};
    if (folder.volume.empty()) {
        std::snprintf(name.data(), name.size(), "%llx-%llx",
                      static_cast<unsigned long long>(folder.identity.device),
                      static_cast<unsigned long long>(folder.identity.inode));
    } else {
        const std::uint64_t place = checkSum(folder.inVolume, checkSum(folder.volume + '\0'));
        std::snprintf(name.data(), name.size(), "v%016llx", static_cast<unsigned long long>(place));
    }
    return std::string(name.data()).append(end);
}

} // namespace

WorkFolder folderOf(const RunJournal& journal) {
    return {journal.folder, journal.folderIdentity, journal.folderBorn, journal.volume,
            journal.inVolume};
}

FileMarks recordedMarks(const JournalEntry& entry) {
    FileMarks marks;
    marks.identity = entry.file;
    marks.link = entry.link;
    marks.regular = !entry.link;
    marks.born = entry.born;
    marks.stamp = entry.stamp;
    marks.generation = entry.generation;
    marks.hasGeneration = entry.hasGeneration;
    return marks;
}

std::string journalName(const WorkFolder& folder) {
    return folderFileName(folder, journalEnd);
}

std::string lockName(const WorkFolder& folder) {
    return folderFileName(folder, lockEnd);
}

bool isJournalName(std::string_view name) {
    return name.ends_with(journalEnd);
}

std::string previousJournalName(std::string_view journal) {
    journal.remove_suffix(journal.ends_with(journalEnd) ? journalEnd.size() : 0);
    return std::string(journal).append(".previous").append(journalEnd);
}

bool isJournalTemporaryName(std::string_view name) {
    return isTemporaryName(name) && name.find(std::string(journalEnd) + '.') != std::string::npos;
}

JournalEncoder::JournalEncoder(const RunJournal& header, Sink sink)
    : sink_(std::move(sink)), sum_(emptySum) {
    buffer_.reserve(bufferSize);
    putHeader(buffer_, header);
}

void JournalEncoder::add(std::string_view oldName, std::string_view newName, const FileMarks& file,
                         bool givenBack) {
    putEntry(buffer_, oldName, newName, file,
             (file.link ? linkFlag : 0) | (givenBack ? givenBackFlag : 0));
    ++count_;
    if (buffer_.size() >= bufferSize) {
        flush();
    }
}

void JournalEncoder::flush() {
    sum_ = checkSum(buffer_, sum_);
    length_ += buffer_.size();
    sink_(buffer_);
    buffer_.clear();
}

void JournalEncoder::finish() {
    putNumber(buffer_, count_, 8);
    putNumber(buffer_, length_ + buffer_.size() + 16, 8);
    flush();
    std::string sum;
    putNumber(sum, sum_, 8);
    sink_(sum);
}

} // namespace tondril
