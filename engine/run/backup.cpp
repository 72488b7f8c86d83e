#include "engine/run/backup.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tondril {
namespace {

// Large blocks copy at the speed of the disk; the block size changes nothing else.
constexpr std::size_t blockSize = 1 << 20;
// copy_file_range is asked for this much at a time, within what one call can move.
constexpr std::uint64_t rangeSize = std::uint64_t{1} << 30;
// A copy may be read by no one its file keeps out, and is never read-only for its owner.
constexpr unsigned ownerReadWrite = 0600;
constexpr unsigned groupBits = 0070;
// Zeros of a sparse file are looked for in stretches of this size, a common block size;
// each stretch of zeros is left as a hole in the copy.
constexpr std::size_t holeSize = 4096;

bool allZero(std::span<const std::byte> bytes) {
    static constexpr std::array<std::byte, holeSize> zeros{};
    return std::memcmp(bytes.data(), zeros.data(), bytes.size()) == 0;
}

class FileCopier {
public:
    FileCopier(FileSystem& fileSystem, FailureRecord& record, const FileHandle& folder)
        : fileSystem_(fileSystem), record_(record), folder_(folder) {}

    void copy(const std::string& name) {
        if (name.find('/') != std::string::npos) {
            record_.store(
                Failure{Failure::badName, EINVAL}); // a copy must stay inside the backup folder
            return;
        }
        SourceResult source = fileSystem_.openSource(name);
        if (failed(source.failure)) {
            return; // no copy at all, and the real cause stays on record
        }
        const std::string partial(incompleteCopyName);
        OpenResult target = fileSystem_.createFileIn(folder_, partial);
        if (failed(target.failure)) {
            record_.store(source.file.close());
            return;
        }
        copyContent(source, target.file);
        // The file's group may read the copy only when the copy keeps that group; the
        // creator's group, or the backup folder's, may be one the file keeps out.
        unsigned permissions = source.permissions | ownerReadWrite;
        if (fileSystem_.setGroup(target.file, source.group) != Failure::none) {
            permissions &= ~groupBits;
        }
        record_.store(fileSystem_.setPermissions(target.file, permissions));
        record_.store(source.file.close());
        record_.store(target.file.close());
        // A copy cut short by a failure keeps its own name too: the error box tells of it.
        // A name that is taken (the same line twice) keeps its first copy, and the
        // temporary name is freed for the next.
        if (failed(fileSystem_.renameIn(folder_, partial, name))) {
            record_.store(fileSystem_.removeIn(folder_, partial));
        }
    }

private:
    bool failed(Failure failure) {
        record_.store(failure);
        return failure != Failure::none;
    }

    // Copies the data stretches of the file's first source.size bytes, so that holes stay
    // holes and a file that grows meanwhile cannot make the copy endless. A copy cut short
    // still has the length of what it got, holes at its end included.
    void copyContent(const SourceResult& source, const FileHandle& target) {
        Progress progress;
        while (progress.reached < source.size) {
            const DataSpan data = fileSystem_.findData(source.file, progress.reached, source.size);
            if (failed(data.failure)) {
                break;
            }
            if (data.start >= source.size) {
                progress.reached = source.size; // a hole up to the end
                break;
            }
            progress.reached = data.start;
            if (!copySpan(source, target, data.end, progress)) {
                break;
            }
        }
        if (progress.written < progress.reached) {
            (void)failed(fileSystem_.setLength(target, progress.reached));
        }
    }

    // How far a copy has got: reached is the end of what it holds, holes included;
    // written the end of what was actually written.
    struct Progress {
        std::uint64_t reached = 0;
        std::uint64_t written = 0;
    };

    // False when the copy stopped short: by a failure, or at a file that has shrunk.
    bool copySpan(const SourceResult& source, const FileHandle& to, std::uint64_t end,
                  Progress& progress) {
        // The system's own copy writes every zero: a file with holes its volume cannot
        // show is copied by blocks, which leave them out.
        while (!source.sparse && progress.reached < end) {
            const RangeResult range = fileSystem_.copyRange(
                source.file, to, progress.reached, std::min(end - progress.reached, rangeSize));
            if (range.unsupported) {
                break;
            }
            if (failed(range.failure)) {
                return false;
            }
            if (range.count == 0) {
                // Some file systems give nothing for data they cannot copy themselves: the
                // reads have the last word.
                break;
            }
            progress.reached += range.count;
            progress.written = progress.reached;
        }
        if (progress.reached < end && buffer_.empty()) {
            buffer_.resize(blockSize);
        }
        while (progress.reached < end) {
            const auto wanted = static_cast<std::size_t>(
                std::min<std::uint64_t>(end - progress.reached, blockSize));
            const IoResult read =
                fileSystem_.readAt(source.file, progress.reached, std::span(buffer_).first(wanted));
            if (failed(read.failure) || read.count == 0) {
                return false;
            }
            if (!writeBlock(to, std::span(buffer_).first(read.count), source.sparse, progress)) {
                return false;
            }
        }
        return true;
    }

    // Writes a block read at progress.reached; with holes wanted, its stretches of zeros
    // are skipped.
    bool writeBlock(const FileHandle& to, std::span<const std::byte> block, bool holes,
                    Progress& progress) {
        std::size_t done = 0;
        while (done < block.size()) {
            if (holes) {
                done = stretchesEnd(block, done, true);
            }
            const std::size_t next = holes ? stretchesEnd(block, done, false) : block.size();
            if (next > done) {
                const IoResult written = fileSystem_.writeAt(to, progress.reached + done,
                                                             block.subspan(done, next - done));
                if (written.count > 0) {
                    progress.written = progress.reached + done + written.count;
                }
                if (failed(written.failure)) {
                    progress.reached = progress.written;
                    return false;
                }
            }
            done = next;
        }
        progress.reached += block.size();
        return true;
    }

    // Where the stretches from offset on stop being all zeros (zeros) or holding data.
    static std::size_t stretchesEnd(std::span<const std::byte> block, std::size_t offset,
                                    bool zeros) {
        while (offset < block.size()) {
            const std::size_t length = std::min(holeSize, block.size() - offset);
            if (allZero(block.subspan(offset, length)) != zeros) {
                break;
            }
            offset += length;
        }
        return offset;
    }

    FileSystem& fileSystem_;
    FailureRecord& record_;
    const FileHandle& folder_;
    std::vector<std::byte> buffer_;
};

} // namespace

std::string backupFolderName(const TimeSettings& settings, TimeOfDay time) {
    std::string name = "Tondril-" + timeText(settings, time);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ':' || c == '/'; }, '-');
    return name;
}

void makeBackup(RunEvents& events, FileSystem& fileSystem, FailureRecord& record,
                const std::string& folderName, std::span<const std::string_view> names) {
    const OpenResult folder = fileSystem.createPrivateFolder(folderName);
    if (folder.failure != Failure::none) {
        // Kept on record, so the run ends with the error box rather than a silent success.
        record.store(folder.failure);
        return;
    }
    FileCopier copier(fileSystem, record, folder.file);
    events.phaseBegun(RunPhase::backup, names.size());
    for (const std::string_view line : names) {
        const std::string name(line);
        events.step(name, folderName);
        copier.copy(name);
    }
}

} // namespace tondril
