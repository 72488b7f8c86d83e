/*
 * Reference implementations the benchmark holds the program against: renames by raw system calls,
 * folder listings sorted by collation keys through Qt or directly through ICU, and the starting of
 * child processes. rawListAndRename and the raw-rename mode list, sort and rename as the program
 * would, so the two runs can be compared. keyedList prints its peak memory for a calling process
 * to read.
 */
#include "bench/references.hpp"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <numeric>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unistd.h>

extern char** environ;

namespace tondril::bench {

// Peak resident size in kB, or 0 when the status file cannot be read or has no VmHWM line.
long peakKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 0;
    }
    char line[256];
    long peak = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The literal "VmHWM:" makes every other line fail to match.
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) {
            break;
        }
    }
    std::fclose(status);
    return peak;
}

// Renames to "number-name" from 1 in the given order, so "a", "b" become "1-a", "2-b";
// RENAME_NOREPLACE leaves a name whose target already exists.
void rawRenameLoop(const std::vector<std::string>& names) {
    int number = 1;
    for (const std::string& name : names) {
        const std::string target = std::to_string(number++) + "-" + name;
        ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    }
}

namespace {

std::vector<std::string> regularFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        // Only regular files by directory-entry type, and no names starting with a dot.
        if (entry->d_type == DT_REG && entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

// The order of the names by collation keys of the user's locale, case ignored.
std::vector<std::size_t> collatedOrder(const std::vector<std::string>& names) {
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys.emplace_back(collator.sortKey(QString::fromUtf8(names[i])), i);
    }
    // Sort keys are compared rather than the strings, so each name is collated once.
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const auto& key : keys) {
        order.push_back(key.second);
    }
    return order;
}

} // namespace

std::size_t rawListAndRename(const std::string& folder) {
    // The renames use names relative to the working folder, so it must be this folder; 0 when it
    // cannot be entered.
    if (::chdir(folder.c_str()) != 0) {
        return 0;
    }
    const std::vector<std::string> names = regularFiles(".");
    std::vector<std::string> ordered;
    ordered.reserve(names.size());
    for (const std::size_t index : collatedOrder(names)) {
        ordered.push_back(names[index]);
    }
    rawRenameLoop(ordered);
    return ordered.size();
}

// The arguments are taken by value so that their buffers can be handed out as writable char
// pointers.
bool runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null so that it cannot mix into the report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return false;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Success only for a normal exit with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lists, collates and sorts like the program's list, but returns only the count: the work, not the
// order, is measured.
std::size_t rawList(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    std::vector<QString> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG && entry->d_name[0] != '.') {
            names.push_back(QString::fromUtf8(entry->d_name));
        }
    }
    ::closedir(dir);
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys.emplace_back(collator.sortKey(names[i]), i);
    }
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    return keys.size();
}

std::size_t keyedList(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    constexpr std::size_t bufferSize = std::size_t{1} << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    std::string names;
    std::vector<std::uint32_t> ends;
    // Reads batches of entries until getdents64 returns 0 at the end or a negative value on error.
    for (ssize_t read = 0; (read = ::getdents64(fd, buffer.get(), bufferSize)) > 0;) {
        for (ssize_t offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
            // Each entry's length gives the offset of the next in the batch.
            offset += entry->d_reclen;
            if (entry->d_type == DT_REG && entry->d_name[0] != '.') {
                // Names are packed into one string with end offsets: "ab" then "c" give "abc" with
                // ends {2, 3}, and name i spans ends[i-1] to ends[i].
                names.append(entry->d_name);
                ends.push_back(static_cast<std::uint32_t>(names.size()));
            }
        }
    }
    ::close(fd);
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(QLocale::system().bcp47Name().toLatin1().constData(), &status);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    // Secondary strength ignores case but keeps accents; non-ignorable handling makes spaces and
    // punctuation count.
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    std::string keys;
    std::vector<std::uint32_t> keyEnds;
    keyEnds.reserve(ends.size());
    std::vector<UChar> text(1024);
    std::vector<std::uint8_t> key(1024);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
        std::int32_t length = 0;
        status = U_ZERO_ERROR;
        u_strFromUTF8(text.data(), static_cast<std::int32_t>(text.size()), &length,
                      names.data() + begin, static_cast<std::int32_t>(ends[i] - begin), &status);
        const std::int32_t size = ucol_getSortKey(collator, text.data(), length, key.data(),
                                                  static_cast<std::int32_t>(key.size()));
        keys.append(reinterpret_cast<const char*>(key.data()),
                    static_cast<std::size_t>(std::max(size - 1, 0)));
        keyEnds.push_back(static_cast<std::uint32_t>(keys.size()));
    }
    ucol_close(collator);
    const auto keyOf = [&](std::uint32_t i) {
        const std::uint32_t begin = i == 0 ? 0 : keyEnds[i - 1];
        return std::string_view(keys).substr(begin, keyEnds[i] - begin);
    };
    std::vector<std::uint32_t> order(ends.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    // Keys are compared as bytes; the stable sort keeps directory order among equal keys.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
    std::fprintf(stderr, "%ld\n", peakKiB());
    return order.size();
}

void systemCopy(const std::string& folder, const std::vector<std::string>& names,
                const std::string& target) {
    // "--" keeps names beginning with a dash from being read as options; every file goes in one cp
    // call.
    std::vector<std::string> arguments = {"cp", "--"};
    for (const std::string& name : names) {
        arguments.push_back(folder + "/" + name);
    }
    arguments.push_back(target);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "cp", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start cp");
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A cp that was killed or exited non-zero throws.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("cp failed");
    }
}

} // namespace tondril::bench
