// A small FUSE volume for the tests whose files all have inode number 1, as some volumes
// repeat numbers, and the same times and mode: only their names tell them apart. One
// folder, held in memory; it honours RENAME_NOREPLACE and has no hard links.
//   tondril_same_inode_fs MOUNTPOINT
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> files; // name to content

constexpr ino_t sharedInode = 1;

// "/name" to "name"; the volume has no folders but its root.
std::string nameOf(const char* path) {
    return path + 1;
}

void describe(struct stat* status, const std::string& content) {
    *status = {};
    status->st_ino = sharedInode;
    status->st_mode = S_IFREG | 0644;
    status->st_nlink = 1;
    status->st_size = static_cast<off_t>(content.size());
}

int getattrEntry(const char* path, struct stat* status, fuse_file_info*) {
    if (std::strcmp(path, "/") == 0) {
        *status = {};
        status->st_ino = sharedInode;
        status->st_mode = S_IFDIR | 0777;
        status->st_nlink = 2;
        return 0;
    }
    const auto file = files.find(nameOf(path));
    if (file == files.end()) {
        return -ENOENT;
    }
    describe(status, file->second);
    return 0;
}

int readdirEntry(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                 fuse_readdir_flags) {
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    for (const auto& [name, content] : files) {
        struct stat status {};
        describe(&status, content);
        fill(buffer, name.c_str(), &status, 0, fuse_fill_dir_flags{});
    }
    return 0;
}

int createEntry(const char* path, mode_t, fuse_file_info*) {
    return files.try_emplace(nameOf(path)).second ? 0 : -EEXIST;
}

int openEntry(const char* path, fuse_file_info* info) {
    const auto file = files.find(nameOf(path));
    if (file == files.end()) {
        return -ENOENT;
    }
    if ((info->flags & O_TRUNC) != 0) {
        file->second.clear();
    }
    return 0;
}

int readEntry(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    const auto file = files.find(nameOf(path));
    if (file == files.end()) {
        return -ENOENT;
    }
    const auto start = std::min(static_cast<size_t>(offset), file->second.size());
    const size_t count = std::min(size, file->second.size() - start);
    std::memcpy(buffer, file->second.data() + start, count);
    return static_cast<int>(count);
}

int writeEntry(const char* path, const char* bytes, size_t size, off_t offset, fuse_file_info*) {
    const auto file = files.find(nameOf(path));
    if (file == files.end()) {
        return -ENOENT;
    }
    std::string& content = file->second;
    content.resize(std::max(content.size(), static_cast<size_t>(offset) + size));
    std::memcpy(content.data() + offset, bytes, size);
    return static_cast<int>(size);
}

int truncateEntry(const char* path, off_t length, fuse_file_info*) {
    const auto file = files.find(nameOf(path));
    if (file == files.end()) {
        return -ENOENT;
    }
    file->second.resize(static_cast<size_t>(length));
    return 0;
}

int unlinkEntry(const char* path) {
    return files.erase(nameOf(path)) == 1 ? 0 : -ENOENT;
}

int renameEntry(const char* from, const char* to, unsigned int flags) {
    const auto file = files.find(nameOf(from));
    if (file == files.end()) {
        return -ENOENT;
    }
    if ((flags & ~RENAME_NOREPLACE) != 0) {
        return -EINVAL;
    }
    if ((flags & RENAME_NOREPLACE) != 0 && files.contains(nameOf(to))) {
        return -EEXIST;
    }
    std::string content = std::move(file->second);
    files.erase(file);
    files[nameOf(to)] = std::move(content); // a plain rename replaces, as rename(2) does
    return 0;
}

// Utimens and chmod are accepted and forgotten: every file keeps the same times and mode.
int utimensEntry(const char*, const struct timespec*, fuse_file_info*) {
    return 0;
}

int chmodEntry(const char*, mode_t, fuse_file_info*) {
    return 0;
}

void* initEntry(fuse_conn_info*, fuse_config* config) {
    config->use_ino = 1; // the numbers above, not ones of the kernel's own
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    fuse_operations operations{};
    operations.getattr = getattrEntry;
    operations.readdir = readdirEntry;
    operations.create = createEntry;
    operations.open = openEntry;
    operations.read = readEntry;
    operations.write = writeEntry;
    operations.truncate = truncateEntry;
    operations.unlink = unlinkEntry;
    operations.rename = renameEntry;
    operations.utimens = utimensEntry;
    operations.chmod = chmodEntry;
    operations.init = initEntry;
    return fuse_main(argc, argv, &operations, nullptr);
}
