#include "engine/backup.hpp"

#include <algorithm>
#include <vector>

namespace tondril {
namespace {

// Large blocks copy at the speed of the disk; the block size changes nothing else.
constexpr std::size_t blockSize = 1 << 20;
// copy_file_range is asked for this much at a time, within what one call can move.
constexpr std::uint64_t rangeSize = std::uint64_t{1} << 30;
// A copy may be read by no one its file keeps out, and is never read-only for its owner.
constexpr unsigned ownerReadWrite = 0600;

class FileCopier {
public:
    FileCopier(FileSystem& fileSystem, FailureRecord& record, const FileHandle& folder)
        : fileSystem_(fileSystem), record_(record), folder_(folder) {}

    void copy(const std::string& name) {
        if (name.find('/') != std::string::npos) {
            record_.store(Failure::badName); // a copy must stay inside the backup folder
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
        record_.store(fileSystem_.setPermissions(target.file, source.permissions | ownerReadWrite));
        record_.store(source.file.close());
        record_.store(target.file.close());
        // A copy cut short by a failure keeps its own name too: the error box tells of it.
        record_.store(fileSystem_.renameIn(folder_, partial, name));
    }

private:
    bool failed(Failure failure) {
        record_.store(failure);
        return failure != Failure::none;
    }

    // Copies the data stretches of the file's first source.size bytes, so that holes stay
    // holes and a file that grows meanwhile cannot make the copy endless.
    void copyContent(const SourceResult& source, const FileHandle& target) {
        std::uint64_t offset = 0;
        while (offset < source.size) {
            const DataSpan data = fileSystem_.findData(source.file, offset, source.size);
            if (failed(data.failure)) {
                return;
            }
            if (data.start >= source.size) {
                break;
            }
            if (!copySpan(source.file, target, data.start, data.end)) {
                return;
            }
            offset = data.end;
        }
        if (offset < source.size) {
            (void)failed(fileSystem_.setLength(target, source.size)); // a hole at the end
        }
    }

    // False when the copy stopped short: by a failure, or at a file that has shrunk.
    bool copySpan(const FileHandle& from, const FileHandle& to, std::uint64_t offset,
                  std::uint64_t end) {
        while (offset < end) {
            const RangeResult range =
                fileSystem_.copyRange(from, to, offset, std::min(end - offset, rangeSize));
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
            offset += range.count;
        }
        if (offset < end && buffer_.empty()) {
            buffer_.resize(blockSize);
        }
        while (offset < end) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, blockSize));
            const IoResult read =
                fileSystem_.readAt(from, offset, std::span(buffer_).first(wanted));
            if (failed(read.failure) || read.count == 0) {
                return false;
            }
            const IoResult written =
                fileSystem_.writeAt(to, offset, std::span(buffer_).first(read.count));
            if (failed(written.failure)) {
                return false;
            }
            offset += read.count;
        }
        return true;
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

void makeBackup(RunHost& host, FileSystem& fileSystem, FailureRecord& record,
                const std::string& folderName, std::span<const std::string_view> names) {
    const OpenResult folder = fileSystem.createPrivateFolder(folderName);
    if (folder.failure != Failure::none) {
        // Kept on record, so the run ends with the error box rather than a silent success.
        record.store(folder.failure);
        return;
    }
    FileCopier copier(fileSystem, record, folder.file);
    const std::string prefix = " SAVE to " + folderName + ": ";
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string name(names[index]);
        const bool last = index + 1 == names.size();
        host.setStatusLine(prefix + name, last ? StatusPaint::now : StatusPaint::whenDue);
        copier.copy(name);
    }
}

} // namespace tondril
