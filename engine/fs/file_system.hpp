#pragma once

#include "engine/fs/failure.hpp"
#include "engine/fs/file_handle.hpp"
#include "engine/fs/file_identity.hpp"
#include "engine/fs/mount_table.hpp"
#include "engine/fs/name_list.hpp"
#include "engine/fs/name_snapshot.hpp"
#include "engine/fs/volume_facts.hpp"
#include "engine/fs/work_folder.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// What a listing tells of one entry of a folder.
enum class EntryKind : unsigned char { regularFile, folder, other };

// The entries of a folder: kinds[i] is the kind of names[i].
struct ListResult {
    NameList names;
    std::vector<EntryKind> kinds;
    Failure failure = Failure::none;
};

struct OpenResult {
    FileHandle file;
    Failure failure = Failure::none;
};

// A file opened to be copied, with what it was when it was opened.
struct SourceResult {
    FileHandle file;
    std::uint64_t size = 0;
    unsigned permissions = 0; // the rwx bits of owner, group and others
    unsigned group = 0;       // the file's group id
    // It takes fewer blocks than its length: it has holes, whether or not the volume can
    // tell where they are.
    bool sparse = false;
    Failure failure = Failure::none;
};

struct IoResult {
    std::size_t count = 0;
    Failure failure = Failure::none;
};

struct RangeResult {
    std::size_t count = 0;
    Failure failure = Failure::none;
    bool unsupported = false; // the file system cannot copy between these two files itself
};

// Where the data of a file lies from some offset on: [start, end). start at or past the
// limit asked for means there is no more data before it.
struct DataSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    Failure failure = Failure::none;
};

// A folder of Tondril's own state, opened.
struct OwnFolderResult {
    FileHandle folder;
    Failure failure = Failure::none;
    // Something stands under the name that is not a folder of ours closed to others: a
    // link, a folder another user made, or one others may write to.
    bool foreign = false;
};

// A lock held for as long as its handle stays open.
struct LockResult {
    FileHandle lock;
    Failure failure = Failure::none;
    bool busy = false; // another open file holds the lock
};

struct AgeResult {
    std::int64_t modified = 0; // seconds since the epoch
    Failure failure = Failure::none;
};

// The file operations Tondril needs, each failure given as a Failure. Relative names
// resolve against the process's current folder. Tests decorate this interface to make
// faults that no real file system makes on demand.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    [[nodiscard]] virtual Failure setCurrentFolder(const std::string& path) = 0;
    // The entries of a folder, without "." and "..", in the order the system gives them.
    [[nodiscard]] virtual ListResult listFolder(const std::string& path) = 0;
    // A folder opened to be listed and entered: a volume that does not answer keeps only
    // the thread that opens it, and the folder that is entered is the one that was listed.
    [[nodiscard]] virtual OpenResult openFolder(const std::string& path) = 0;
    [[nodiscard]] virtual Failure enterFolder(const FileHandle& folder) = 0;
    // The entries of an open folder, as listFolder gives them.
    [[nodiscard]] virtual ListResult listFolderIn(const FileHandle& folder) = 0;

    // Makes a folder that only its owner can enter and opens it. Fails when anything of
    // that name exists, and when what stands under the name once it is made is not the
    // folder just made: ours, empty and of exactly its mode (another user swapped it).
    [[nodiscard]] virtual OpenResult createPrivateFolder(const std::string& name) = 0;
    // Opens an existing regular file for reading; never blocks on a FIFO or device, and
    // refuses the endless files of the kernel's own file systems.
    [[nodiscard]] virtual SourceResult openSource(const std::string& name) = 0;
    // Creates a new file in an open folder for writing, readable by its owner alone; fails
    // when anything of that name exists, a link included.
    [[nodiscard]] virtual OpenResult createFileIn(const FileHandle& folder,
                                                  const std::string& name) = 0;

    // The next stretch of data at or after offset, before limit; holes are skipped.
    [[nodiscard]] virtual DataSpan findData(const FileHandle& file, std::uint64_t offset,
                                            std::uint64_t limit) = 0;
    [[nodiscard]] virtual IoResult readAt(const FileHandle& file, std::uint64_t offset,
                                          std::span<std::byte> buffer) = 0;
    // Writes all bytes unless a write fails; count says how many were written.
    [[nodiscard]] virtual IoResult writeAt(const FileHandle& file, std::uint64_t offset,
                                           std::span<const std::byte> bytes) = 0;
    // Lets the system copy up to length bytes at offset from one file to the same place of
    // the other; count 0 at the end of the file.
    [[nodiscard]] virtual RangeResult copyRange(const FileHandle& from, const FileHandle& to,
                                                std::uint64_t offset, std::size_t length) = 0;
    // Cuts or extends a file to length; an extension is a hole.
    [[nodiscard]] virtual Failure setLength(const FileHandle& file, std::uint64_t length) = 0;
    [[nodiscard]] virtual Failure setPermissions(const FileHandle& file, unsigned permissions) = 0;
    // Gives a file another group, which its owner may do for the groups she is in.
    [[nodiscard]] virtual Failure setGroup(const FileHandle& file, unsigned group) = 0;
    // Renames inside an open folder; never replaces anything of the new name.
    [[nodiscard]] virtual Failure renameIn(const FileHandle& folder, const std::string& from,
                                           const std::string& to) = 0;
    // Removes a file from an open folder.
    [[nodiscard]] virtual Failure removeIn(const FileHandle& folder, const std::string& name) = 0;

    // Opens a folder for Tondril's state; with make, makes it and each missing folder above
    // it first, for its owner alone. Refuses, as foreign, a link, a folder of another user and one
    // that others may write to: whoever can write there could plant journals.
    [[nodiscard]] virtual OwnFolderResult openOwnFolder(const std::string& path, bool make) = 0;
    // Opens a regular file of an open folder for reading, never through a link and never
    // waiting on a FIFO or device.
    [[nodiscard]] virtual SourceResult openFileIn(const FileHandle& folder,
                                                  const std::string& name) = 0;
    // Flushes what was written to a file, or the entries of a folder, to the disk.
    [[nodiscard]] virtual Failure flush(const FileHandle& file) = 0;
    // Renames inside an open folder, replacing what has the new name: for Tondril's own
    // files in its own folders alone.
    [[nodiscard]] virtual Failure replaceIn(const FileHandle& folder, const std::string& from,
                                            const std::string& to) = 0;
    // Takes the lock of a lock file of an open folder (made when missing) without waiting.
    [[nodiscard]] virtual LockResult lockIn(const FileHandle& folder, const std::string& name) = 0;
    // Takes the lock of the current folder itself without waiting, held by the folder's own
    // handle: for where no lock file can be made for it.
    [[nodiscard]] virtual LockResult lockCurrentFolder() = 0;
    // When an entry of an open folder was last changed.
    [[nodiscard]] virtual AgeResult modifiedIn(const FileHandle& folder,
                                               const std::string& name) = 0;

    // Gives a file a new name in the current folder; never replaces another file or a
    // folder. A new name that the file system takes for the old one (a volume that ignores
    // case) gives the file the new spelling, by way of respellName(from, to).
    [[nodiscard]] virtual Failure move(const std::string& from, const std::string& to) = 0;
    // Whether the volume takes two names of the current folder for one file, as one that
    // ignores case takes two spellings: what move() asks when the new name is taken, before
    // it gives the file the new spelling.
    [[nodiscard]] virtual bool namesOneFile(const std::string& from, const std::string& to) = 0;

    // The file a name stands for, relative to the current folder, without following a
    // symbolic link (a link is renamed as itself); none when nothing has that name.
    [[nodiscard]] virtual std::optional<FileIdentity> identityOf(const std::string& name) = 0;
    // The same with what else the volume keeps of the file; none when nothing has the name.
    [[nodiscard]] virtual std::optional<FileMarks> marksOf(const std::string& name) = 0;
    // Now, in nanoseconds, by the clock the kernel stamps files with: a file made before is
    // stamped no later; one made later, no more than a clock tick earlier.
    [[nodiscard]] virtual std::uint64_t fileClockNow() = 0;
    // The current folder, with its identity; none when it cannot be asked.
    [[nodiscard]] virtual std::optional<WorkFolder> currentFolder() = 0;
    // The path of the current folder as the kernel keeps it: asking reaches no volume.
    // Empty when the folder has none any more.
    [[nodiscard]] virtual std::string currentFolderPath() = 0;
    // The entries of the current folder at this moment; expected says about how many there
    // are. When the folder cannot be read, every name is to be looked up.
    [[nodiscard]] virtual NameSnapshot snapshotOfCurrentFolder(std::size_t expected) = 0;
    // The mounts of this process, as the mount table lists them; reading it reaches no
    // volume.
    [[nodiscard]] virtual MountTable mountTable() = 0;
    // How the volume of a folder takes names, from the volume and its mount in
    // mountTable(); the defaults of a Linux volume when it cannot be asked.
    [[nodiscard]] virtual VolumeFacts volumeFactsOf(const std::string& folder) = 0;
    // Whether the volume of a folder answers a look into it within the time, failing or
    // not. The look runs on a thread of its own, so a volume that never answers cannot keep
    // the caller; that thread is left waiting and ends when the volume answers, or with the
    // process.
    [[nodiscard]] virtual bool answersWithin(const std::string& folder,
                                             std::chrono::milliseconds limit) = 0;
};

// How long a folder's volume may take to answer before opening the folder is given up as
// failed: a healthy one answers at once, one that never answers must not freeze the window.
inline constexpr std::chrono::seconds volumeAnswerLimit{3};

// ETIMEDOUT when the volume of a folder does not answer within volumeAnswerLimit, else
// none: asked before a folder is entered, so that a volume that has stopped answering
// cannot hold the caller.
[[nodiscard]] Failure answerOf(FileSystem& fileSystem, const std::string& folder);
// Enters a folder once its volume has answered in time.
[[nodiscard]] Failure enterAnswering(FileSystem& fileSystem, const std::string& folder);
// The current folder with its place in its volume (see WorkFolder::volume); none when it
// cannot be asked. A run that has read the volume's facts already hands them in.
[[nodiscard]] std::optional<WorkFolder> currentFolderInItsVolume(FileSystem& fileSystem,
                                                                 const VolumeFacts& volume);
[[nodiscard]] std::optional<WorkFolder> currentFolderInItsVolume(FileSystem& fileSystem);

// The hidden name a file has for a moment while it is given a new spelling of its name:
// made of the two names alone, the same either way round, so that the undo of the move (or
// the move again) finds a file that a kill left there.
[[nodiscard]] std::string respellName(std::string_view oneName, std::string_view otherName);

} // namespace tondril
