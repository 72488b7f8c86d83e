#include "backup.hpp"

#include "error_numbers.hpp"
#include "selected_lines.hpp"

#include <vector>

namespace tondril {
namespace {

// Large blocks copy at the speed of the disk; the block size changes nothing else.
constexpr std::size_t blockSize = 1 << 20;
// copy_file_range is asked for this much at a time, within what one call can move.
constexpr std::size_t rangeSize = std::size_t{1} << 30;

class FileCopier {
public:
    FileCopier(FileSystem& fileSystem, FailureRecord& record)
        : fileSystem_(fileSystem), record_(record) {}

    void copy(const std::string& name, const std::string& copyPath) {
        if (name.find('/') != std::string::npos) {
            record_.store(fault::badName); // a copy path must stay inside the backup folder
            return;
        }
        const OpenResult source = fileSystem_.openExisting(name);
        if (source.error != 0) {
            // No copy at all, and the real cause stays on record.
            record_.store(source.error);
            return;
        }
        const OpenResult target = fileSystem_.createFile(copyPath);
        if (target.error != 0) {
            record_.store(target.error);
        } else {
            copyContent(source.fd, target.fd);
        }
        record_.store(fileSystem_.close(source.fd));
        if (target.error == 0) {
            record_.store(fileSystem_.close(target.fd));
        }
    }

private:
    void copyContent(int sourceFd, int targetFd) {
        std::size_t copied = 0;
        for (;;) {
            const IoResult range = fileSystem_.copyRange(sourceFd, targetFd, rangeSize);
            if (range.unsupported) {
                break;
            }
            if (range.error != 0) {
                record_.store(range.error);
                return;
            }
            if (range.count == 0) {
                // Some file systems give nothing for data they cannot copy themselves:
                // for a file that seems empty the read loop has the last word.
                if (copied == 0) {
                    break;
                }
                return;
            }
            copied += range.count;
        }
        // Both descriptors' offsets stand where the system left off.
        copyByBlocks(sourceFd, targetFd);
    }

    void copyByBlocks(int sourceFd, int targetFd) {
        if (buffer_.empty()) {
            buffer_.resize(blockSize);
        }
        for (;;) {
            const IoResult read = fileSystem_.read(sourceFd, buffer_);
            if (read.error != 0) {
                record_.store(read.error);
                return;
            }
            if (read.count == 0) {
                return;
            }
            const IoResult written =
                fileSystem_.write(targetFd, std::span(buffer_).first(read.count));
            if (written.error != 0) {
                record_.store(written.error);
                return;
            }
        }
    }

    FileSystem& fileSystem_;
    FailureRecord& record_;
    std::vector<std::byte> buffer_;
};

} // namespace

void makeBackup(RunHost& host, FileSystem& fileSystem, FailureRecord& record,
                const std::string& folderName) {
    if (const int error = fileSystem.createFolder(folderName); error != 0) {
        // Kept on record, so the run ends with the error box rather than a silent success.
        record.store(error);
        return;
    }
    FileCopier copier(fileSystem, record);
    const std::string prefix = " SAVE to " + folderName + ": ";
    forEachSelectedLine(host, [&](std::string_view name, bool last) {
        host.setStatusLine(prefix + std::string(name),
                           last ? StatusPaint::now : StatusPaint::whenDue);
        copier.copy(std::string(name), folderName + '/' + std::string(name));
    });
}

} // namespace tondril
