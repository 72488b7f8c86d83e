// The drive, folder and file lists: mask, sorting, selection, and folders that cannot be
// entered.
#include "app/lists/drive_combo_box.hpp"
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"
#include "app/lists/folder_reader.hpp"
#include "app/shared/byte_text.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run/run_report.hpp"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

// Lists folders as the window's reads do, and counts the reads of one folder and whether
// one of them ran on the window's thread; while held, a read of that folder waits until
// the test lets it go.
class HeldListing : public tondril::PosixFileSystem {
public:
    // The path must be canonical: it is compared with what the descriptor's /proc link names,
    // which is always the resolved path.
    explicit HeldListing(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Finds which folder the descriptor is open on through the /proc/self/fd link, so only reads
    // of the chosen folder are counted and held.
    tondril::ListResult listFolderIn(const tondril::FileHandle& folder) override {
        const std::filesystem::path read =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(folder.descriptor()));
        if (read == folder_) {
            ++reads;
            // Once set, it stays set, so a single read on the window's thread among many is enough
            // to show.
            onWindowThread = onWindowThread || std::this_thread::get_id() == windowThread_;
            // Set before the wait, so the test can tell when a held read has begun.
            waiting = true;
            // Polls every millisecond until the test clears held, and only then lists the folder
            // for real.
            while (held) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            waiting = false;
        }
        return PosixFileSystem::listFolderIn(folder);
    }

    // Each field is atomic because the reader's thread writes it while the test's thread reads it.
    std::atomic<int> reads = 0;
    std::atomic<bool> onWindowThread = false;
    std::atomic<bool> held = false;
    std::atomic<bool> waiting = false; // a held read is under way

private:
    std::filesystem::path folder_;
    // This is the thread that builds the object, which in these tests is also the window's thread.
    std::thread::id windowThread_ = std::this_thread::get_id();
};

// The file list's lines, each the name's own bytes.
QByteArrayList linesOf(const tondril::FileListBox& list) {
    QByteArrayList lines;
    // Each line is copied by its size, not up to a NUL, so the bytes stay as they are.
    for (int row = 0; row < list.lineCount(); ++row) {
        lines << QByteArray(list.line(row).data(), static_cast<qsizetype>(list.line(row).size()));
    }
    return lines;
}

} // namespace

class ListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }

    void typingTheMaskRereadsOnEveryKeyThatChangesIt();
    void emptiedMaskEmptiesTheListAndOkDoesNothing();
    void maskWithTwoPatternsListsAFileTwice();
    void linesSortWithCaseIgnored();
    void oddNamesKeepTheirBytesAndTheirOrder();
    void afterARunTheListsAreOneReadBehindAndNothingRunsUntilItEnds();
    void selectionFlagsFollowClicks();
    void enteringAVanishedFolderReportsAndStays();
    void aRunInAVanishedFolderReportsOnceAndLeavesNoLines();
    void folderListOpensByEnterAndDoubleClick();
    void driveKeepsItsLastFolderAndAFailedChangeStays();
    void theWindowShowsBeforeTheReadAndNothingRunsUntilItEnds();
    void aFolderOpenedDuringAReadCancelsIt();
    void driveLinesFollowTheirKind_data();
    void driveLinesFollowTheirKind();
};

// Walks the mask one key at a time: * lists all three, *. none, *.t none, *.txt only a.txt.
void ListsTest::typingTheMaskRereadsOnEveryKeyThatChangesIt() {
    WindowFixture fixture({"a.txt", "b.doc", "README"});
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "b.doc", "README"}));
    fixture.filterEdit()->setFocus();
    fixture.filterEdit()->selectAll();
    QTest::keyClick(fixture.filterEdit(), Qt::Key_Asterisk);
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "b.doc", "README"}));
    QTest::keyClick(fixture.filterEdit(), Qt::Key_Period);
    QCOMPARE(fixture.fileLines(), QStringList{});
    QTest::keyClicks(fixture.filterEdit(), QStringLiteral("t"));
    QCOMPARE(fixture.fileLines(), QStringList{});
    QTest::keyClicks(fixture.filterEdit(), QStringLiteral("xt"));
    QCOMPARE(fixture.fileLines(), QStringList{"a.txt"});

    // A key that leaves the text alone reads nothing: a new file stays unseen.
    writeFile(fixture.path("c.txt"), "c");
    // Left and Shift leave the text as it is, so nothing is read again and c.txt stays out of the
    // list.
    QTest::keyClick(fixture.filterEdit(), Qt::Key_Left);
    QTest::keyClick(fixture.filterEdit(), Qt::Key_Shift);
    QCOMPARE(fixture.fileLines(), QStringList{"a.txt"});
    QCOMPARE(fixture.filterEdit()->text(), QStringLiteral("*.txt"));
    // End and Backspace give *.tx, which lists nothing; the t typed next gives *.txt again, and
    // the new read finds c.txt.
    QTest::keyClick(fixture.filterEdit(), Qt::Key_End);
    QTest::keyClick(fixture.filterEdit(), Qt::Key_Backspace);
    QCOMPARE(fixture.fileLines(), QStringList{});
    QTest::keyClicks(fixture.filterEdit(), QStringLiteral("t"));
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "c.txt"}));
}

void ListsTest::emptiedMaskEmptiesTheListAndOkDoesNothing() {
    WindowFixture fixture({"a.txt"});
    fixture.filterEdit()->setFocus();
    fixture.filterEdit()->selectAll();
    QTest::keyClick(fixture.filterEdit(), Qt::Key_Delete);
    QCOMPARE(fixture.fileLines(), QStringList{});
    fixture.pressOk();
    // With no lines, OK leaves the status empty, renames nothing and makes no backup folder, since
    // no folder at all is found.
    QCOMPARE(fixture.statusLine()->text(), QString());
    QVERIFY(QFile::exists(fixture.path("a.txt")));
    QCOMPARE(QDir(fixture.path({})).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}

void ListsTest::maskWithTwoPatternsListsAFileTwice() {
    WindowFixture fixture({"a.txt", "b.txt"});
    fixture.filterEdit()->setFocus();
    fixture.filterEdit()->selectAll();
    // Each pattern lists its own matches, so a file that both match shows twice, and the two lines
    // sort side by side.
    QTest::keyClicks(fixture.filterEdit(), QStringLiteral("*;*"));
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "a.txt", "b.txt", "b.txt"}));
}

void ListsTest::linesSortWithCaseIgnored() {
    WindowFixture fixture({"b.txt", "A.txt", "a2.txt", "C.txt"});
    // Case folded, A.txt against a2.txt is a dot against a 2, and the dot is lower, so A.txt comes
    // first.
    QCOMPARE(fixture.fileLines(), (QStringList{"A.txt", "a2.txt", "b.txt", "C.txt"}));
}

// Names as a folder can hold them, valid UTF-8 or not: each line is the name's own bytes,
// in the order of the text shown, case folded (the locale here is C).
void ListsTest::oddNamesKeepTheirBytesAndTheirOrder() {
    const QByteArrayList names{"b.txt",
                               "B.TXT",
                               "a\x80"
                               "b",
                               "\xc0\xaf",
                               "\xed\xa0\x80x",
                               "\xef\xbb\xbf"
                               "a",
                               "e\xcc\x81",
                               "\xc3\xa9",
                               "a\nb",
                               " a",
                               "\xc3\x84",
                               "\xc3\xa4",
                               "10",
                               "9",
                               "\xe6\x97\xa5",
                               "~"};
    WindowFixture fixture;
    for (const QByteArray& name : names) {
        // The name's bytes go to open() unchanged; O_EXCL makes the check fail if any name was
        // already made.
        const QByteArray path = QFile::encodeName(fixture.path({})) + '/' + name;
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY2(file >= 0, path.constData());
        ::close(file);
    }
    // The files were made behind the window's back, so the lists are read again before the mask
    // takes them all in.
    fixture.rereadLists();
    fixture.fileList()->setMask(QStringLiteral("*"));
    fixture.waitForLists();
    const tondril::FileListBox& list = *fixture.fileList();
    QByteArrayList lines;
    for (int row = 0; row < list.lineCount(); ++row) {
        lines << QByteArray(list.line(row).data(), static_cast<qsizetype>(list.line(row).size()));
    }
    // Each pair of neighbours is compared as shown and case folded; the next line must never be
    // lower than this one.
    for (qsizetype row = 0; row + 1 < lines.size(); ++row) {
        const QString here = tondril::displayText(lines[row].toStdString()).toCaseFolded();
        const QString next = tondril::displayText(lines[row + 1].toStdString()).toCaseFolded();
        // The line is shown in hex, as its bytes may not print.
        QVERIFY2(!(next < here), lines[row].toHex().constData());
    }
    // Sorting both byte lists shows each name made appears exactly once, whatever order the list
    // used.
    QByteArrayList sortedLines = lines;
    std::sort(sortedLines.begin(), sortedLines.end());
    QByteArrayList sortedNames = names;
    std::sort(sortedNames.begin(), sortedNames.end());
    QCOMPARE(sortedLines, sortedNames); // every name once, its bytes as stored
}

// After a run both lists are read again in one read of the folder, on the reader's thread:
// meanwhile the window paints and nothing can run, and then the lines are those a fresh
// read gives, old and new names in one order, the run's backup folder among the folders.
void ListsTest::afterARunTheListsAreOneReadBehindAndNothingRunsUntilItEnds() {
    QTemporaryDir folder;
    const QByteArrayList names{"b.txt",
                               "B.TXT",
                               "a\x80"
                               "b",
                               "\xc3\xa9",
                               "e\xcc\x81",
                               "a\nb",
                               " a",
                               "10",
                               "9",
                               "~"};
    // Ends with a slash, so a name can be added straight to it.
    const QByteArray path = QFile::encodeName(folder.path()) + '/';
    for (const QByteArray& name : names) {
        const int file = ::open((path + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY2(file >= 0, name.constData());
        ::close(file);
    }
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    // The window built below starts in the current folder, so this folder is the one it reads.
    QDir::setCurrent(folder.path());
    // Canonical, so a temporary folder under a linked path still matches what the descriptor's
    // link names.
    const auto fileSystem =
        std::make_shared<HeldListing>(std::filesystem::canonical(folder.path().toStdString()));
    tondril::MainWindow form{fileSystem, QString()};
    form.show();
    const auto* reader = form.findChild<tondril::FolderReader*>("FolderReader");
    auto* files = form.findChild<tondril::FileListBox*>("FileListBox1");
    auto* folders = form.findChild<tondril::FolderListBox*>("DirectoryListBox1");
    auto* ok = form.findChild<QPushButton*>("Button1");
    // qWaitFor runs the event loop while it waits, which is how a read's outcome reaches the
    // window; it gives up after sixty seconds.
    const auto listsFull = [&] {
        return QTest::qWaitFor([&] { return !reader->reading(); }, 60'000);
    };
    QVERIFY(listsFull());
    // A new mask starts another read, which must end before lines are picked.
    files->setMask(QStringLiteral("*"));
    QVERIFY(listsFull());
    // Picks rows 0, 2, 4 and so on, so the run renames some names and leaves the others.
    for (int row = 0; row < files->lineCount(); row += 2) { // old names among the new
        files->selectionModel()->select(files->model()->index(row, 0), QItemSelectionModel::Select);
    }
    const QByteArrayList before = linesOf(*files);

    ModalBoxCloser boxes;
    // Held is set before OK, so the read that follows the run waits; reads is reset so only that
    // read counts.
    fileSystem->held = true;
    fileSystem->reads = 0;
    ok->click();
    QVERIFY(QTest::qWaitFor([&] { return fileSystem->waiting.load(); }, 60'000));
    QVERIFY(reader->reading());
    QVERIFY(!form.grab().isNull()); // the window paints meanwhile
    QVERIFY(!ok->isEnabled());
    for (const char* action : {"UndoRename1", "Redo1", "Preview1"}) {
        QVERIFY2(!form.findChild<QAction*>(action)->isEnabled(), action);
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // A selection, a second OK and an undo while the read is held must all do nothing; the file
    // names checked below prove it.
    files->selectAll();
    ok->click();
    form.findChild<QAction*>("UndoRename1")->trigger();
    QCOMPARE(linesOf(*files), before); // the lines of the run, until the read is done
    fileSystem->held = false;
    QVERIFY(listsFull());
    // A single read of the folder fills both lists.
    QCOMPARE(fileSystem->reads.load(), 1);
    QVERIFY(!fileSystem->onWindowThread);
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(ok->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Neither a second run nor an undo.
    QCOMPARE(::access((path + "1-" + before.front()).constData(), F_OK), 0);
    QVERIFY(::access((path + "1-1-" + before.front()).constData(), F_OK) != 0);

    const QByteArrayList after = linesOf(*files);
    // Renames change names, not their count.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(files->selectedCount(), 0);
    // A second window on a plain file system, in the same current folder, gives the fresh read to
    // compare with.
    tondril::MainWindow fresh{std::make_shared<tondril::PosixFileSystem>(), QString()};
    const auto* freshReader = fresh.findChild<tondril::FolderReader*>("FolderReader");
    auto* freshFiles = fresh.findChild<tondril::FileListBox*>("FileListBox1");
    QVERIFY(QTest::qWaitFor([&] { return !freshReader->reading(); }, 60'000));
    freshFiles->setMask(QStringLiteral("*"));
    QVERIFY(QTest::qWaitFor([&] { return !freshReader->reading(); }, 60'000));
    QCOMPARE(after, linesOf(*freshFiles));
    QStringList subfolders;
    // The lines after the current folder's are its sub-folders; with case ignored, sub sorts
    // before the backup folder, whose name begins Tondril-.
    for (int row = folders->currentRow() + 1; row < folders->count(); ++row) {
        subfolders << folders->item(row)->text();
    }
    QCOMPARE(subfolders.size(), 2);
    QCOMPARE(subfolders.front(), QStringLiteral("sub"));
    QVERIFY2(subfolders.back().startsWith(QStringLiteral("Tondril-")),
             qPrintable(subfolders.join('|')));
    // Puts the current folder back, so later tests do not start in a folder this test leaves for
    // removal.
    QDir::setCurrent(QDir::rootPath());
}

void ListsTest::selectionFlagsFollowClicks() {
    WindowFixture fixture({"a", "b", "c", "d", "e"});
    tondril::FileListBox& list = *fixture.fileList();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                          list.visualRect(list.model()->index(row, 0)).center());
    };
    // One mark per line, x for a picked line and a dot for the others.
    const auto flags = [&] {
        QString state;
        for (int row = 0; row < list.lineCount(); ++row) {
            state += list.isSelected(row) ? 'x' : '.';
        }
        return state;
    };
    click(1, {});
    QCOMPARE(flags(), QStringLiteral(".x..."));
    click(3, Qt::ShiftModifier);
    QCOMPARE(flags(), QStringLiteral(".xxx."));
    click(2, Qt::ControlModifier);
    QCOMPARE(flags(), QStringLiteral(".x.x."));
    // A plain click drops every earlier choice.
    click(4, {});
    QCOMPARE(flags(), QStringLiteral("....x"));
    QCOMPARE(list.selectedCount(), 1);
    QTest::keyClick(&list, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(flags(), QStringLiteral("...xx"));
    QCOMPARE(list.selectedCount(), 2);
}

void ListsTest::enteringAVanishedFolderReportsAndStays() {
    WindowFixture fixture({"a.txt"});
    QDir(fixture.path({})).mkdir("sub");
    fixture.rereadLists();
    const std::string before = fixture.folderList()->folder();
    // The line is matched by its end, so any text before sub does not stop the match.
    QList<QListWidgetItem*> sub = fixture.folderList()->findItems("sub", Qt::MatchEndsWith);
    QCOMPARE(sub.size(), 1);
    fixture.folderList()->setCurrentItem(sub.front());
    // The folder goes after it is highlighted and before Enter opens it.
    QVERIFY(QDir(fixture.path("sub")).removeRecursively());

    ModalBoxCloser boxes;
    QTest::keyClick(fixture.folderList(), Qt::Key_Return);
    fixture.waitForLists();
    // Exactly one box says what failed, and all three checks below show that nothing moved.
    QCOMPARE(boxes.texts, QStringList{"Datei nicht gefunden."});
    QCOMPARE(fixture.folderList()->folder(), before);
    QCOMPARE(QDir::currentPath(), QDir(fixture.path({})).canonicalPath());
    QCOMPARE(fixture.fileLines(), QStringList{"a.txt"});
}

// The folder goes while its files are selected: the run reports it once, tells that its
// file kept its name, and no line of it is ever renamed in the folder opened next.
void ListsTest::aRunInAVanishedFolderReportsOnceAndLeavesNoLines() {
    WindowFixture fixture({"a.txt"});
    QDir(fixture.path({})).mkdir("sub");
    writeFile(fixture.path("sub/a.txt"), "inner");
    tondril::FolderListBox& folders = *fixture.folderList();
    fixture.rereadLists();
    // Enters sub and picks its one file, then removes the folder under the open list.
    folders.setCurrentItem(folders.findItems("sub", Qt::MatchEndsWith).front());
    QTest::keyClick(&folders, Qt::Key_Return);
    fixture.selectAllFiles();
    QVERIFY(QDir(fixture.path("sub")).removeRecursively());

    ModalBoxCloser boxes;
    fixture.pressOk();
    // Two boxes: one that the folder is gone, one naming the file that kept its name and the name
    // it would have had.
    const QStringList told{"Datei nicht gefunden.",
                           "1 file kept its name because the file is listed twice or gone: "
                           "a.txt \u2192 1-a.txt"};
    QCOMPARE(boxes.texts, told);
    QCOMPARE(fixture.fileLines(), QStringList{});

    // The parent's path line sits right above the current folder's line.
    folders.setCurrentRow(folders.currentRow() - 1); // the parent's path line
    QTest::keyClick(&folders, Qt::Key_Return);
    fixture.waitForLists();
    QCOMPARE(QDir::currentPath(), QDir(fixture.path({})).canonicalPath());
    QCOMPARE(fixture.fileLines(), QStringList{"a.txt"});
    // Nothing is picked in the parent, so the OK below renames nothing, and its a.txt keeps both
    // its name and its content.
    QCOMPARE(fixture.fileList()->selectedCount(), 0);
    fixture.pressOk();
    QCOMPARE(boxes.texts, told); // no further box
    QCOMPARE(readFile(fixture.path("a.txt")), QByteArray("a.txt"));
    QVERIFY(!QFile::exists(fixture.path("1-a.txt")));
}

void ListsTest::folderListOpensByEnterAndDoubleClick() {
    WindowFixture fixture({"top.txt"});
    QDir(fixture.path({})).mkpath("sub/deeper");
    writeFile(fixture.path("sub/inner.txt"), "inner");
    tondril::FolderListBox& folders = *fixture.folderList();
    fixture.rereadLists();
    folders.setCurrentItem(folders.findItems("sub", Qt::MatchEndsWith).front());
    // Moving the highlight reads nothing; only Enter or a double click opens a folder.
    QCOMPARE(fixture.fileLines(), QStringList{"top.txt"}); // a highlight alone opens nothing
    QTest::keyClick(&folders, Qt::Key_Return);
    QCOMPARE(fixture.fileLines(), QStringList{"inner.txt"});
    QCOMPARE(fixture.folderLines().last(), QStringLiteral("deeper"));
    QCOMPARE(QDir::currentPath(), QDir(fixture.path("sub")).canonicalPath());

    // Back up by a double click on the parent's path line.
    const int parentRow = folders.currentRow() - 1;
    // The double click lands on the centre of the parent's line, in the viewport's coordinates.
    const QRect parent = folders.visualItemRect(folders.item(parentRow));
    QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, parent.center());
    QCOMPARE(fixture.fileLines(), QStringList{"top.txt"});
}

void ListsTest::driveKeepsItsLastFolderAndAFailedChangeStays() {
    QTemporaryDir first;
    QTemporaryDir second;
    QDir(second.path()).mkdir("sub");
    const std::string missing = first.path().toStdString() + "-gone";
    // The drives get their own file system; the reader holds another through its shared pointer.
    tondril::PosixFileSystem fileSystem;
    tondril::FolderReader reader(std::make_shared<tondril::PosixFileSystem>());
    tondril::FolderListBox folders(reader);
    // Each drive is a fixed drive on the given path with an empty detail.
    const auto fixed = [](std::string path) {
        return tondril::Drive{std::move(path), tondril::DriveKind::fixed, {}};
    };
    // The third drive's path is a sibling of the first folder that was never made.
    tondril::DriveComboBox drives(
        fileSystem, folders,
        {fixed(first.path().toStdString()), fixed(second.path().toStdString()), fixed(missing)});
    drives.openFolder(first.path().toStdString());
    // The lists say what failed; the window that holds them shows it.
    QStringList told;
    const auto tell = [&](tondril::Failure failure) {
        told << QString::fromStdString(tondril::failureText(failure));
    };
    QObject::connect(&folders, &tondril::FolderListBox::failed, tell);
    QObject::connect(&drives, &tondril::DriveComboBox::failed, tell);
    // Wraps the wait so each step below finds the read ended before it checks.
    const auto read = [&] { QVERIFY(QTest::qWaitFor([&] { return !reader.reading(); }, 60'000)); };
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // signal is sent by hand.
    const auto choose = [&](int index) { // as a user's pick in the drop-down does it
        drives.setCurrentIndex(index);
        Q_EMIT drives.activated(index);
        read();
    };

    choose(1);
    QCOMPARE(folders.folder(), second.path().toStdString());
    folders.setCurrentItem(folders.findItems("sub", Qt::MatchEndsWith).front());
    QTest::keyClick(&folders, Qt::Key_Return);
    read();
    const std::string sub = second.path().toStdString() + "/sub";
    QCOMPARE(folders.folder(), sub);

    // Going back to the first drive opens the folder it was left in.
    choose(0);
    QCOMPARE(folders.folder(), first.path().toStdString());
    // After the failure, the box keeps index 2 while the folder list and the current folder stay
    // on the first drive.
    choose(2); // a drive that cannot be entered
    QCOMPARE(told, QStringList{"Datei nicht gefunden."});
    QCOMPARE(drives.currentIndex(), 2);
    QCOMPARE(folders.folder(), first.path().toStdString());
    QCOMPARE(QDir::currentPath(), QDir(first.path()).canonicalPath());

    // The second drive opens on sub, its last folder, not on its root.
    choose(1);
    QCOMPARE(folders.folder(), sub); // the drive's last folder
    QDir::setCurrent(QDir::rootPath());
}

// The window paints at once, before its folder is read: the read's outcome reaches the
// window's thread only through its event loop, so until the loop has run, the list is
// not full whatever the folder's size. Until then nothing can run on it.
void ListsTest::theWindowShowsBeforeTheReadAndNothingRunsUntilItEnds() {
    QTemporaryDir folder;
    for (const char* name : {"a.txt", "b.txt"}) {
        writeFile(folder.filePath(name), name);
    }
    QDir(folder.path()).mkdir("sub");
    QDir::setCurrent(folder.path());
    tondril::MainWindow form{std::make_shared<tondril::PosixFileSystem>(), QString()};
    form.show();
    const auto* reader = form.findChild<tondril::FolderReader*>("FolderReader");
    auto* files = form.findChild<tondril::FileListBox*>("FileListBox1");
    auto* folders = form.findChild<tondril::FolderListBox*>("DirectoryListBox1");
    auto* ok = form.findChild<QPushButton*>("Button1");
    // Nothing has run the event loop since show(), so the read is still under way whatever the
    // folder's size.
    QVERIFY(reader->reading());
    QVERIFY(!form.grab().isNull()); // paints now
    QCOMPARE(files->lineCount(), 0);
    // The last line is still the folder's own path line, since sub is not known yet.
    QCOMPARE(folders->item(folders->count() - 1)->text(),
             QDir(folder.path()).dirName()); // the path lines, not yet the sub-folder
    QVERIFY(!ok->isEnabled());
    for (const char* action : {"UndoRename1", "Redo1", "Preview1"}) {
        QVERIFY2(!form.findChild<QAction*>(action)->isEnabled(), action);
    }
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Picking all, OK and Preview during the read all do nothing, and no preview window is made.
    files->selectAll();
    ok->click();
    form.findChild<QAction*>("Preview1")->trigger();
    QVERIFY(form.findChild<QWidget*>("PreviewWindow") == nullptr);
    QVERIFY(reader->reading());

    QVERIFY(QTest::qWaitFor([&] { return !reader->reading(); }, 60'000));
    QCOMPARE(files->lineCount(), 2);
    QCOMPARE(folders->item(folders->count() - 1)->text(), QStringLiteral("sub"));
    QVERIFY(ok->isEnabled());
    QVERIFY(form.findChild<QAction*>("Preview1")->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // a.txt still being there proves the OK clicked during the read renamed nothing.
    QVERIFY(QFile::exists(folder.filePath("a.txt"))); // the click on the half list did nothing
    QDir::setCurrent(QDir::rootPath());
}

// A folder opened while another is read, and a mask typed then: only the last folder's
// outcome counts, with the mask typed last, in both lists and as the current folder.
void ListsTest::aFolderOpenedDuringAReadCancelsIt() {
    WindowFixture fixture({"top.txt"});
    for (const char* folder : {"one", "two"}) {
        // Each of one and two gets an inner folder and a .txt and a .doc file, so both lists can
        // tell which folder won.
        QVERIFY(QDir(fixture.path({})).mkpath(QString::fromLatin1(folder) + "/inner"));
        writeFile(fixture.path(QString::fromLatin1(folder) + "/" + folder + ".txt"), "x");
        writeFile(fixture.path(QString::fromLatin1(folder) + "/" + folder + ".doc"), "x");
    }
    tondril::FolderListBox& folders = *fixture.folderList();
    QStringList changes;
    QObject::connect(&folders, &tondril::FolderListBox::folderChanged,
                     [&](const std::string& folder) { changes << QString::fromStdString(folder); });
    const std::string root = fixture.path({}).toStdString();
    // Two folders are opened with no wait between them, and a mask is set before either read can
    // end.
    folders.openFolder("/", root + "/one");
    folders.openFolder("/", root + "/two");
    fixture.fileList()->setMask(QStringLiteral("*.doc"));
    fixture.waitForLists();
    // Only two is reported as the new folder; one never is, and two shows with the mask set last.
    QCOMPARE(changes, QStringList{QString::fromStdString(root + "/two")});
    QCOMPARE(fixture.fileLines(), QStringList{"two.doc"});
    QCOMPARE(fixture.folderLines().last(), QStringLiteral("inner"));
    QCOMPARE(QDir::currentPath(), QDir(fixture.path("two")).canonicalPath());
}

void ListsTest::driveLinesFollowTheirKind_data() {
    // Each row holds a drive kind, its detail and the line that should show it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("line");
    using tondril::DriveKind;
    // A removable drive shows only its path and colon, whatever its label.
    QTest::newRow("removable") << int(DriveKind::removable) << "STICK"
                               << "/media/usb:";
    // A fixed drive adds its detail lowercased in brackets: Data Disk gives [data disk].
    QTest::newRow("fixed") << int(DriveKind::fixed) << "Data Disk"
                           << "/media/usb: [data disk]";
    // An empty label still gives the brackets, as does an empty detail on a RAM disk.
    QTest::newRow("no label") << int(DriveKind::fixed) << ""
                              << "/media/usb: []";
    QTest::newRow("cd") << int(DriveKind::cd) << "DVD_2024"
                        << "/media/usb: [dvd_2024]";
    QTest::newRow("ram") << int(DriveKind::ramDisk) << ""
                         << "/media/usb: []";
    // A network drive adds its detail lowercased, without brackets.
    QTest::newRow("network") << int(DriveKind::network) << "//Server/Share"
                             << "/media/usb: //server/share";
}

void ListsTest::driveLinesFollowTheirKind() {
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QString, line);
    QCOMPARE(tondril::driveLine({"/media/usb", static_cast<tondril::DriveKind>(kind), detail}),
             line);
}

// Builds the main function that makes the application object and runs every slot of ListsTest.
QTEST_MAIN(ListsTest)
#include "lists_test.moc"
