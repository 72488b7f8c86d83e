// Speed of a whole run, of the backup step and of the file list, each beside a reference
// measured in the same process. Run by bench/run; never part of the test suite.
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_reader.hpp"
#include "app/shared/byte_text.hpp"
#include "app/shared/large_blocks.hpp"
#include "app/shared/locale_order.hpp"
#include "app/window/main_window.hpp"
#include "bench/fixture.hpp"
#include "bench/measure.hpp"
#include "bench/references.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run/backup.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace tondril;
using namespace tondril::bench;

namespace {

constexpr int repetitions = 5;
// A short run is a fraction of a second, which one stall of a shared disk can double: it is
// held against the raw system calls over more pairs.
constexpr std::size_t shortRun = 10'000;
constexpr int shortRunRepetitions = 9;
// A folder of a million files takes a minute to make, for every repetition of each side.
constexpr std::size_t million = 1'000'000;
constexpr int millionRepetitions = 3;
// Copies wait on the disk, whose writeback makes single figures vary more.
constexpr int backupRepetitions = 15;

// Until the window's lists are full: they are read behind the window, at start-up and
// after a run.
void waitForLists(const MainWindow& form) {
    const auto* reader = form.findChild<FolderReader*>("FolderReader");
    while (reader->reading()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The window opened in a folder, as the program opens it, with every file selected.
std::unique_ptr<MainWindow> openWindow(const std::string& folder) {
    std::filesystem::current_path(folder);
    // One for every window, as main.cpp makes one for the program.
    static const auto fileSystem = std::make_shared<PosixFileSystem>();
    auto form = std::make_unique<MainWindow>(fileSystem, QString());
    form->show();
    QApplication::processEvents();
    waitForLists(*form);
    form->findChild<FileListBox*>("FileListBox1")->selectAll();
    return form;
}

std::vector<std::string> inListOrder(const std::vector<std::string>& names) {
    NameList list;
    for (const std::string& name : names) {
        list.append(name);
    }
    std::vector<std::string> ordered;
    for (const std::uint32_t index : localeOrder(list)) {
        ordered.push_back(names[index]);
    }
    return ordered;
}

void leave(std::unique_ptr<MainWindow>& form) {
    form.reset();
    std::filesystem::current_path("/");
}

// (a) From pressing OK to the end of the final re-read, the backup off.
void benchRun(const std::string& root, std::size_t count) {
    const std::vector<std::string> names = realisticNames(count);
    // The reference renames the same names in the same order as the run: the list's.
    const std::vector<std::string> listed = inListOrder(names);
    std::unique_ptr<FreshFolder> folder;
    std::unique_ptr<MainWindow> form;
    const auto freshFolder = [&] {
        leave(form);
        folder.reset();
        folder = std::make_unique<FreshFolder>(root);
        createFiles(folder->path(), names, 0);
        // The new folder and its files go to the disk now, and the removal of the last
        // one: the run's journal, which is on disk before its first move, would otherwise
        // wait for them too, as no user's run waits for a folder made a moment before.
        ::sync();
    };
    const Side run{[&] {
                       freshFolder();
                       form = openWindow(folder->path());
                       form->findChild<QCheckBox*>("CheckBox1")->click(); // no backup
                   },
                   [&] {
                       form->findChild<QPushButton*>("Button1")->click();
                       waitForLists(*form);
                   }};
    const Side reference{[&] {
                             freshFolder();
                             std::filesystem::current_path(folder->path());
                         },
                         [&] {
                             rawRenameLoop(listed);
                             (void)rawList(".");
                         }};
    const Medians medians = compareMedians(count >= million    ? millionRepetitions
                                           : count <= shortRun ? shortRunRepetitions
                                                               : repetitions,
                                           run, reference);
    leave(form);
    report("(a) run of " + std::to_string(count) + " files, backup off", medians, 1.25);
}

// (b) The backup step through the window, against cp of the same files. The step leaves
// its files as they are, so they are made once; the copies are removed before each turn.
void benchBackup(const std::string& root, std::size_t count, std::size_t mebibytes) {
    const std::vector<std::string> names = realisticNames(count);
    FreshFolder folder(root);
    createFiles(folder.path(), names, mebibytes << 20);
    std::unique_ptr<MainWindow> form = openWindow(folder.path());
    PosixFileSystem fileSystem;
    FailureRecord record;
    const std::string backupName = "Tondril-bench";
    const auto removeCopies = [&] {
        std::filesystem::remove_all(folder.path() + "/" + backupName);
        ::sync();
    };
    RunHost& host = *form;
    const FileListBox& list = *form->findChild<FileListBox*>("FileListBox1");
    std::vector<std::string_view> lines;
    for (int index = 0; index < list.lineCount(); ++index) {
        lines.push_back(list.line(index));
    }
    const Side backup{removeCopies, [&] {
                          host.runFileSteps(
                              [&] { makeBackup(host, fileSystem, record, backupName, lines); });
                      }};
    const Side reference{removeCopies, [&] {
                             std::filesystem::create_directory(folder.path() + "/" + backupName);
                             systemCopy(folder.path(), names, folder.path() + "/" + backupName);
                         }};
    const Medians medians = compareMedians(backupRepetitions, backup, reference);
    if (record.take() != Failure::none) {
        std::fprintf(stderr, "the backup failed\n");
    }
    removeCopies();
    leave(form);
    report("(b) backup of " + std::to_string(count) + " x " + std::to_string(mebibytes) + " MiB",
           medians, 1.1);
}

// (c) Reading the file list of a large folder with the mask "*.*".
void benchList(const std::string& root, std::size_t count) {
    FreshFolder folder(root);
    createFiles(folder.path(), realisticNames(count), 0);
    std::unique_ptr<MainWindow> form = openWindow(folder.path());
    auto* reader = form->findChild<FolderReader*>("FolderReader");
    // Both lists read again, as the end of a run reads them.
    const Side list{[] {},
                    [&] {
                        reader->readAgain(FileLines::readAgain);
                        waitForLists(*form);
                    }};
    const Side reference{[] {}, [&] { (void)rawList(folder.path()); }};
    const Medians medians = compareMedians(repetitions, list, reference);
    leave(form);
    report("(c) file list of " + std::to_string(count) + " files", medians, 1.5);
}

// (e) Peak memory with the window open on a folder, and after one run over all of its
// files, in a fresh process; the making of the folder does not count.
void benchPeak(const std::string& root, std::size_t count, bool run) {
    FreshFolder folder(root);
    createFiles(folder.path(), realisticNames(count), 0);
    forgetPeakMemory();
    std::unique_ptr<MainWindow> form = openWindow(folder.path());
    if (run) {
        form->findChild<QCheckBox*>("CheckBox1")->click();
        form->findChild<QPushButton*>("Button1")->click();
        waitForLists(*form);
    }
    const double peak = peakMemoryMiB();
    leave(form);
    const double target = count >= million ? 200 : 150;
    std::printf("| (e) peak memory, %-28s | %9.1f MiB | | | <= %.0f MiB: %s |\n",
                (std::string(run ? "run of " : "list of ") + std::to_string(count)).c_str(), peak,
                target, peak <= target ? "met" : "MISSED");
}

// (g) tondril --rename over a folder as a process of its own, the backup off, against a
// process that lists and sorts the same folder and renames its files by raw system calls.
// The choices, when given, go after the pattern: natural order and leading zeros cost what
// the collator and the longer names cost.
void benchCommandLine(const std::string& root, std::size_t count, const std::string& program,
                      const std::vector<std::string>& choices) {
    const std::vector<std::string> names = realisticNames(count);
    std::unique_ptr<FreshFolder> folder;
    const auto freshFolder = [&] {
        folder.reset();
        folder = std::make_unique<FreshFolder>(root);
        createFiles(folder->path(), names, 0);
    };
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    bool failed = false;
    const Side run{freshFolder, [&] {
                       std::vector<std::string> call{program, "--rename", "#-*", "--no-backup"};
                       call.insert(call.end(), choices.begin(), choices.end());
                       call.push_back(folder->path());
                       failed |= !runProgram(call);
                   }};
    const Side reference{freshFolder, [&] {
                             failed |= !runProgram({self, "raw-rename", folder->path()});
                         }};
    const Medians medians = compareMedians(repetitions, run, reference);
    folder.reset();
    if (failed) {
        std::fprintf(stderr, "a run from the command line failed\n");
    }
    std::string with;
    for (const std::string& choice : choices) {
        with.append(" ").append(choice);
    }
    report("(g) tondril --rename" + with + " of " + std::to_string(count) + " files", medians,
           1.25);
}

// A folder of realistic names that stays for bench/run to time whole processes in.
void makeFixture(const std::string& root, std::size_t count) {
    const std::string folder = root + "/tondril-fixture-" + std::to_string(count);
    std::filesystem::create_directory(folder);
    createFiles(folder, realisticNames(count), 0);
    std::printf("%s\n", folder.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    // The reference lister as a process of its own, without the toolkit's start-up.
    if (argc == 3 && std::string(argv[1]) == "raw-list") {
        return rawList(argv[2]) > 0 ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "keyed-list") {
        return keyedList(argv[2]) > 0 ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "raw-rename") {
        return rawListAndRename(argv[2]) > 0 ? 0 : 1;
    }
    giveLargeBlocksBack(); // as the program does at start-up
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tondril"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr,
                     "usage: tondril_bench ROOT run|backup|list|peak-run|peak-list|fixture N "
                     "[MiB]\n       tondril_bench ROOT command-line N TONDRIL [CHOICE...]\n"
                     "       tondril_bench raw-list|keyed-list|raw-rename FOLDER\n");
        return 2;
    }
    const std::string root = arguments[1].toStdString();
    const QString scenario = arguments[2];
    const std::size_t count = arguments[3].toULongLong();
    if (scenario == "run") {
        benchRun(root, count);
    } else if (scenario == "backup" && arguments.size() > 4) {
        benchBackup(root, count, arguments[4].toULongLong());
    } else if (scenario == "list") {
        benchList(root, count);
    } else if (scenario == "peak-run" || scenario == "peak-list") {
        benchPeak(root, count, scenario == "peak-run");
    } else if (scenario == "command-line" && arguments.size() > 4) {
        std::vector<std::string> choices;
        for (qsizetype index = 5; index < arguments.size(); ++index) {
            choices.push_back(arguments[index].toStdString());
        }
        benchCommandLine(root, count, arguments[4].toStdString(), choices);
    } else if (scenario == "fixture") {
        makeFixture(root, count);
    } else {
        std::fprintf(stderr, "unknown scenario\n");
        return 2;
    }
    return 0;
}
