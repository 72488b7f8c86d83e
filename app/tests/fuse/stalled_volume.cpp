// A FUSE volume that stops answering, for tests of what Tondril does on a volume that
// never answers (a phone over MTP, a dead network bridge, a stuck union file system).
//
//   stalled_volume MOUNT
//       Every request blocks forever: stat, statfs, listing, opening. Nothing on the
//       volume ever answers.
//   stalled_volume MOUNT NAME...
//       The root folder holds the regular files NAME..., each holding its own name, and
//       answers stat, statfs, listing and opening at once; reading a file or renaming it
//       blocks forever. A name written +NAME is a file that reads and renames at once too,
//       so that a run can get some steps done before it stalls. Nothing can be created
//       and nothing is ever replaced, so a run on it needs its backup switched off.
//
// SIGUSR1 makes every request from then on block forever, as in the first form: a process
// can be given a current folder on the volume before the volume stops answering.
//
// A blocked request has been read by this program and is held here, unanswered, as a
// network file system holds one whose server has gone: the process that made it waits in
// the kernel, and not even SIGKILL ends that wait.
//
// Each request it holds is told on stderr as "holding PATH", each rename it makes as
// "renamed FROM TO". It stays in the foreground until killed; a killed volume answers ENOTCONN from
// then on, which also ends every request blocked on it. Mount it as root where nothing else sees
// it, and wait for the mount in the mount table, never by a stat of MOUNT (that stat
// would block too):
//
//   unshare --mount --propagation private sh -c '
//       stalled_volume /tmp/stalled & volume=$!
//       until grep -q " /tmp/stalled " /proc/self/mountinfo; do sleep 0.1; done
//       ...; kill -KILL $volume'
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct File {
    std::string name;
    bool answers = false; // reads and renames at once
};

std::mutex filesLock;
std::vector<File> files;
std::atomic<bool> stallsEverything = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void stallFromNowOn(int) {
    stallsEverything = true;
}

// Holds the request that asked about the path, saying so on stderr.
[[noreturn]] void stall(std::string_view path) {
    std::fprintf(stderr, "holding %.*s\n", static_cast<int>(path.size()), path.data());
    for (;;) {
        ::pause();
    }
}

// The file a path names, or nothing; called with filesLock held.
File* fileAt(std::string_view path) {
    if (!path.starts_with('/') || path.find('/', 1) != std::string_view::npos) {
        return nullptr;
    }
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const File& file) { return file.name == path.substr(1); });
    return found == files.end() ? nullptr : &*found;
}

enum Found { root = 0, file = 1 };

// Blocks forever on a request the volume never answers; otherwise what the path names,
// or -ENOENT.
int look(std::string_view path, bool stallsOnFiles) {
    if (stallsEverything) {
        stall(path);
    }
    if (path == "/") {
        return root;
    }
    bool answers = false;
    {
        const std::lock_guard lock(filesLock);
        const File* found = fileAt(path);
        if (found == nullptr) {
            return -ENOENT;
        }
        answers = found->answers;
    }
    if (stallsOnFiles && !answers) {
        stall(path);
    }
    return file;
}

int getAttributes(const char* path, struct stat* status, fuse_file_info*) {
    const int found = look(path, false);
    if (found < 0) {
        return found;
    }
    *status = {};
    status->st_uid = ::getuid();
    status->st_gid = ::getgid();
    if (found == root) {
        status->st_mode = S_IFDIR | 0755;
        status->st_nlink = 2;
    } else {
        status->st_mode = S_IFREG | 0644;
        status->st_nlink = 1;
        status->st_size = static_cast<off_t>(std::strlen(path) - 1);
    }
    return 0;
}

int checkAccess(const char* path, int) {
    const int found = look(path, false);
    return found < 0 ? found : 0;
}

int openFolder(const char* path, fuse_file_info*) {
    const int found = look(path, false);
    return found < 0 ? found : found == file ? -ENOTDIR : 0;
}

int listFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    const int found = look(path, false);
    if (found != root) {
        return found < 0 ? found : -ENOTDIR;
    }
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    const std::lock_guard lock(filesLock);
    for (const File& entry : files) {
        fill(buffer, entry.name.c_str(), nullptr, 0, fuse_fill_dir_flags{});
    }
    return 0;
}

int openFile(const char* path, fuse_file_info* info) {
    const int found = look(path, false);
    if (found < 0) {
        return found;
    }
    return found == root ? -EISDIR : (info->flags & O_ACCMODE) != O_RDONLY ? -EROFS : 0;
}

int readFile(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
    const int found = look(path, true);
    if (found != file) {
        return found < 0 ? found : -EISDIR;
    }
    const std::string_view content = std::string_view(path).substr(1); // the file's name
    if (static_cast<std::size_t>(offset) >= content.size()) {
        return 0;
    }
    const std::string_view part = content.substr(static_cast<std::size_t>(offset), size);
    std::memcpy(buffer, part.data(), part.size());
    return static_cast<int>(part.size());
}

int renameFile(const char* from, const char* to, unsigned int flags) {
    const int found = look(from, true);
    if (found != file) {
        return found < 0 ? found : -EBUSY;
    }
    const std::string_view target(to);
    if ((flags & ~RENAME_NOREPLACE) != 0 || !target.starts_with('/') ||
        target.find('/', 1) != std::string_view::npos) {
        return -EINVAL;
    }
    const std::lock_guard lock(filesLock);
    File* moved = fileAt(from);
    const File* existing = fileAt(target);
    if (moved == nullptr) {
        return -ENOENT;
    }
    if (existing != nullptr) {
        return existing == moved ? 0 : -EEXIST;
    }
    moved->name = target.substr(1);
    std::fprintf(stderr, "renamed %s %s\n", from, to);
    return 0;
}

int volumeStatus(const char* path, struct statvfs* status) {
    if (stallsEverything) {
        stall(path);
    }
    *status = {};
    status->f_bsize = 4096;
    status->f_namemax = 255;
    return 0;
}

void* start(fuse_conn_info*, fuse_config* config) {
    config->attr_timeout = 0; // every stat asks the volume
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs("usage: stalled_volume MOUNT [NAME | +NAME]...\n", stderr);
        return 2;
    }
    stallsEverything = argc == 2;
    struct sigaction stalling {};
    stalling.sa_handler = stallFromNowOn;
    ::sigaction(SIGUSR1, &stalling, nullptr);
    for (int i = 2; i < argc; ++i) {
        const bool answers = argv[i][0] == '+';
        files.push_back({argv[i] + (answers ? 1 : 0), answers});
    }
    fuse_operations operations{};
    operations.init = start;
    operations.getattr = getAttributes;
    operations.access = checkAccess;
    operations.opendir = openFolder;
    operations.readdir = listFolder;
    operations.open = openFile;
    operations.read = readFile;
    operations.rename = renameFile;
    operations.statfs = volumeStatus;
    std::string foreground = "-f", option = "-o", settings = "fsname=stalled_volume,max_threads=64";
    char* fuseArguments[] = {argv[0], foreground.data(), option.data(), settings.data(), argv[1]};
    return fuse_main(5, fuseArguments, &operations, nullptr);
}
