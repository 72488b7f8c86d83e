// The Edit menu: undo and redo of a run in the window, and the preview's rows against
// what the run then does.
#include "app/lists/file_list_box.hpp"
#include "app/preview/preview_window.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "app/window/edit_menu.hpp"
#include "app/window/start_number_scroll_bar.hpp"
#include "engine/run/run_report.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <map>

using tondril::KeptReason;
using tondril::PreviewModel;

class EditMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { QDir(state_.path()).removeRecursively(); }

    void itemsStandBetweenFileAndHelp();
    void undoAndRedoARunOfTheWindow();
    void undoSaysWhichFilesKeptTheirNames();
    void aRunThatCannotBeUndoneSaysSo();
    void ctrlZUndoesTypingFirstThenTheRun_data();
    void ctrlZUndoesTypingFirstThenTheRun();
    void previewShowsWhatTheRunDoes_data();
    void previewShowsWhatTheRunDoes();
    void previewFollowsTheWindowAndCostsNothingClosed();
    void previewCountsUnderItsTable_data();
    void previewCountsUnderItsTable();
    void previewCountsALargeSelectionInBlocks();
    void previewShowsOnlyTheKeptRowsOnRequest();
    void previewNotesANameThatDiffersOnlyInCase();
    void previewShowsACutNoteWholeWidensAndClosesOnEsc();
    void aReasonReadsTheSameInThePreviewAndAfterTheRun_data();
    void aReasonReadsTheSameInThePreviewAndAfterTheRun();

private:
    QTemporaryDir state_;
};

namespace {

// Every regular file of a folder, name to content.
std::map<QByteArray, QByteArray> filesIn(const QString& folder) {
    std::map<QByteArray, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        files[QFile::encodeName(name)] = readFile(QDir(folder).filePath(name));
    }
    return files;
}

// The window is active again once a box after a run has closed, as a window manager makes
// it; the offscreen platform leaves that to the test.
void activateAfterBox(WindowFixture& fixture) {
    fixture.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.form()));
}

void runWithoutBackup(const WindowFixture& fixture) {
    auto* noBackup = fixture.backupOffCheckBox();
    if (!noBackup->isChecked()) {
        noBackup->click();
    }
    fixture.pressOk();
}

} // namespace

void EditMenuTest::initTestCase() {
    QApplication::setApplicationName(QStringLiteral("Tondril"));
    // Journals go to a folder of the test's own.
    qputenv("XDG_STATE_HOME", state_.path().toUtf8());
}

void EditMenuTest::itemsStandBetweenFileAndHelp() {
    WindowFixture fixture({QStringLiteral("a.txt")});
    QStringList menus;
    for (QAction* top : fixture.menuBar()->actions()) {
        menus << top->text();
    }
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Options", "&Help"}));
    QCOMPARE(fixture.undoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
    QCOMPARE(fixture.redoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(fixture.previewAction()->shortcut(), QKeySequence(Qt::Key_F5));
    // A folder in which nothing was ever renamed has nothing to undo.
    QVERIFY(!fixture.undoAction()->isEnabled());
    QVERIFY(!fixture.redoAction()->isEnabled());
    QVERIFY(fixture.previewAction()->isEnabled());
}

void EditMenuTest::undoAndRedoARunOfTheWindow() {
    WindowFixture fixture({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    fixture.selectAllFiles();
    runWithoutBackup(fixture);
    QCOMPARE(fixture.fileLines(), (QStringList{"1-a.txt", "2-b.txt"}));
    QVERIFY(fixture.undoAction()->isEnabled());
    QVERIFY(!fixture.redoAction()->isEnabled());

    // Ctrl+Z with the focus on the file list, as a user presses it; the box after it
    // counts the names given back.
    ModalBoxCloser closer;
    auto* fileList = fixture.fileList();
    fileList->setFocus();
    QTest::keyClick(fileList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(closer.texts, QStringList{QStringLiteral("2 files have their old names back.")});
    activateAfterBox(fixture);
    QCOMPARE(fixture.statusLine()->text(), QStringLiteral(" DONE"));
    QVERIFY(!fixture.undoAction()->isEnabled());
    QVERIFY(fixture.redoAction()->isEnabled());
    QVERIFY(fixture.okButton()->isEnabled());

    QTest::keyClick(fileList, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fixture.fileLines(), (QStringList{"1-a.txt", "2-b.txt"}));
    QCOMPARE(closer.texts.last(), QStringLiteral("2 files have their new names again."));
    QCOMPARE(readFile(fixture.path("2-b.txt")), QByteArray("b.txt"));
    QVERIFY(fixture.undoAction()->isEnabled());
}

// The files are renamed all the same; the box says why Undo has nothing to give back.
void EditMenuTest::aRunThatCannotBeUndoneSaysSo() {
    const QString notAFolder = state_.filePath(QStringLiteral("not-a-folder"));
    writeFile(notAFolder, "a file where the state folder would be");
    qputenv("XDG_STATE_HOME", notAFolder.toUtf8());
    WindowFixture fixture({QStringLiteral("a.txt")});
    fixture.selectAllFiles();
    ModalBoxCloser closer;
    runWithoutBackup(fixture);
    qputenv("XDG_STATE_HOME", state_.path().toUtf8());
    QCOMPARE(fixture.fileLines(), QStringList{"1-a.txt"});
    QCOMPARE(closer.texts.size(), 1);
    QVERIFY2(closer.texts[0].startsWith(
                 QStringLiteral("This run cannot be undone: its journal could not be written in ")),
             qPrintable(closer.texts[0]));
    QVERIFY(!fixture.undoAction()->isEnabled());
}

void EditMenuTest::undoSaysWhichFilesKeptTheirNames() {
    WindowFixture fixture({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    fixture.selectAllFiles();
    runWithoutBackup(fixture);
    writeFile(fixture.path("a.txt"), "newcomer");
    ModalBoxCloser closer;
    fixture.undoAction()->trigger();
    fixture.waitForLists(); // read again after the undo, and then its box
    QCOMPARE(closer.texts,
             (QStringList{QStringLiteral(
                 "1 file has its old name back, 1 could not.\n"
                 "1 file could not be given back its old name because the old name is taken: "
                 "1-a.txt \u2192 a.txt\n"
                 "Once those names are free, the same undo or redo again gives back the rest.")}));
    QCOMPARE(readFile(fixture.path("a.txt")), QByteArray("newcomer"));
    QCOMPARE(readFile(fixture.path("1-a.txt")), QByteArray("a.txt"));
    QCOMPARE(readFile(fixture.path("b.txt")), QByteArray("b.txt"));
}

void EditMenuTest::ctrlZUndoesTypingFirstThenTheRun_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // before the run, over the box's whole text
    QTest::addColumn<QStringList>("renamed");
    QTest::newRow("pattern") << "pattern"
                             << "x#" << QStringList{"x1.txt", "x2.txt"};
    QTest::newRow("filter") << "filter"
                            << "*.txt" << QStringList{"1-a.txt", "2-b.txt"};
}

// In a text box, Ctrl+Z undoes what was typed since the last run, then the run; Ctrl+Shift+Z
// redoes the box's typing, then the run. What was typed before a run, an undo's included,
// is part of it.
void EditMenuTest::ctrlZUndoesTypingFirstThenTheRun() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, renamed);
    WindowFixture fixture({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    QLineEdit* edit = box == "pattern" ? fixture.patternEdit() : fixture.filterEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    fixture.selectAllFiles();
    runWithoutBackup(fixture);
    QCOMPARE(fixture.fileLines(), renamed);

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("y"));
    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(edit, Qt::Key_Z, modifiers);
    };
    const ModalBoxCloser closer; // the boxes after the undo and the redo
    const Qt::KeyboardModifiers undo = Qt::ControlModifier;
    const Qt::KeyboardModifiers redo = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        Qt::KeyboardModifiers keys;
        QString text;
        bool runUndone;
    } steps[] = {
        {undo, typed, false},                            // the "y" typed since the run
        {redo, typed + "y", false},                      // and back
        {undo, typed, false},       {undo, typed, true}, // then the run
        {redo, typed, false}, // the box has nothing to redo: the run is redone
    };
    for (const auto& step : steps) {
        fixture.waitForLists(); // a mask typed is read before the menu takes a key
        press(step.keys);
        fixture.waitForLists();
        activateAfterBox(fixture);
        QCOMPARE(edit->text(), step.text);
        QCOMPARE(QFile::exists(fixture.path("a.txt")), step.runUndone);
        QCOMPARE(QFile::exists(fixture.path(renamed.front())), !step.runUndone);
    }
}

void EditMenuTest::previewShowsWhatTheRunDoes_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("mark"); // a mark some row must show, or -1
    const int none = -1;
    const auto taken = static_cast<int>(KeptReason::taken);
    const auto unchanged = static_cast<int>(KeptReason::unchanged);
    const auto twice = static_cast<int>(KeptReason::gone);
    // The rule's forms, its edge cases, and the lines a run leaves as they are.
    const std::tuple<const char*, int, const char*, int> cases[] = {
        {"*ab", 1, "*.*", none},    {"ab*", 1, "*.*", none},    {"ab", 1, "*.*", none},
        {"#", 1, "*.*", unchanged}, {"#", 2, "*.*", unchanged}, {"#ab", 7, "*.*", none},
        {"ab#", 1, "*.*", none},    {"*#", 9, "*.*", none},     {"*#ab", 1, "*.*", none},
        {"*ab#", 1, "*.*", none},   {"ab*#", 1, "*.*", none},   {"ab#*", 1, "*.*", none},
        {"#*", 1, "*.*", none},     {"#*ab", 1, "*.*", none},   {"#-*", 1, "*.*", taken},
        {"a.b", 1, "*.*", none},    {"a:b#", 1, "*.*", none},   {"\\#", 1, "*.*", none},
        {"##", 1, "*.*", none},     {"*x*", 1, "*.*", none},    {"*", 1, "*.*", unchanged},
        {"#-*", 1, "*;*", twice},   {"#", 1, "*;*", twice},
    };
    for (const auto& [pattern, start, mask, mark] : cases) {
        QTest::addRow("%s from %d in %s", pattern, start, mask)
            << QString::fromUtf8(pattern) << start << QString::fromUtf8(mask) << mark;
    }
}

// The names on disk after the run are those the preview's rows foretold.
void EditMenuTest::previewShowsWhatTheRunDoes() {
    QFETCH(QString, pattern);
    QFETCH(int, start);
    QFETCH(QString, mask);
    QFETCH(int, mark);
    WindowFixture fixture({"1.jpg", "3", "README", "a.tar.gz", "photo.jpg", "z"});
    QVERIFY(QDir(fixture.path(".")).mkdir(QStringLiteral("3-a.tar.gz"))); // takes a name
    tondril::MainWindow& form = fixture.form();
    fixture.filterEdit()->setText(mask);
    fixture.fileList()->setMask(mask);
    fixture.patternEdit()->setText(pattern);
    fixture.startNumberBar()->setValue(start);
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    auto* preview = form.findChild<tondril::PreviewWindow*>();
    QVERIFY(preview != nullptr && preview->isVisible());
    const PreviewModel& model = preview->model();
    QTRY_COMPARE(model.rowCount(), fixture.fileList()->selectedCount());

    std::map<QByteArray, QByteArray> expected = filesIn(fixture.path("."));
    bool marked = mark < 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QByteArray oldName =
            model.index(row, PreviewModel::oldNameColumn).data().toByteArray();
        const QByteArray newName = QByteArray::fromStdString(model.newName(row));
        QCOMPARE(model.index(row, PreviewModel::newNameColumn).data().toString(),
                 QString::fromUtf8(newName));
        const KeptReason outcome = model.outcome(row);
        marked = marked || static_cast<int>(outcome) == mark;
        QCOMPARE(model.index(row, PreviewModel::noteColumn).data().toString().isEmpty(),
                 outcome == KeptReason::none && !model.caseTwin(row));
        if (outcome == KeptReason::none) {
            QVERIFY2(expected.count(oldName) == 1 && expected.count(newName) == 0,
                     oldName + " -> " + newName);
            expected[newName] = expected[oldName];
            expected.erase(oldName);
        }
    }
    QVERIFY2(marked, "no row shows the mark of this case");
    bool anyKept = false;
    for (int row = 0; row < model.rowCount(); ++row) {
        anyKept = anyKept || model.outcome(row) != KeptReason::none;
    }
    ModalBoxCloser boxes;
    runWithoutBackup(fixture);
    QCOMPARE(filesIn(fixture.path(".")), expected);
    // Every line the preview marks is a file the run tells of in its one box.
    QCOMPARE(boxes.texts.size(), anyKept ? 1 : 0);
}

void EditMenuTest::previewFollowsTheWindowAndCostsNothingClosed() {
    WindowFixture fixture({"a.txt", "b.txt", "c.jpg"});
    tondril::MainWindow& form = fixture.form();
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    auto* preview = form.findChild<tondril::PreviewWindow*>();
    const PreviewModel& model = preview->model();
    const auto newNames = [&] {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            names << model.index(row, PreviewModel::newNameColumn).data().toString();
        }
        return names;
    };
    QTRY_COMPARE(newNames(), (QStringList{"1-a.txt", "2-b.txt", "3-c.jpg"}));
    fixture.patternEdit()->setText(QStringLiteral("x#"));
    QTRY_COMPARE(newNames(), (QStringList{"x1.txt", "x2.txt", "x3.jpg"}));
    fixture.startNumberBar()->setValue(5);
    QTRY_COMPARE(newNames(), (QStringList{"x5.txt", "x6.txt", "x7.jpg"}));
    fixture.filterEdit()->selectAll();
    QTest::keyClicks(fixture.filterEdit(), QStringLiteral("*.txt"));
    fixture.selectAllFiles();
    QTRY_COMPARE(newNames(), (QStringList{"x5.txt", "x6.txt"}));
    fixture.fileList()->clearSelection();
    QTRY_COMPARE(model.rowCount(), 0);

    // Closed, it lets go of its rows and reads nothing; shown again, it is up to date.
    preview->close();
    fixture.selectAllFiles();
    fixture.patternEdit()->setText(QStringLiteral("#"));
    QCOMPARE(model.rowCount(), 0);
    fixture.previewAction()->trigger();
    QTRY_COMPARE(newNames(), (QStringList{"5.txt", "6.txt"}));
}

void EditMenuTest::previewCountsUnderItsTable_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("count");
    const QStringList three{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("none selected") << three << "#-*" << false << "No file is selected.";
    QTest::newRow("all renamed") << three << "#-*" << true
                                 << "3 selected: 3 will be renamed, 0 keep their names";
    QTest::newRow("one renamed") << QStringList{"a.txt"} << "#-*" << true
                                 << "1 selected: 1 will be renamed, 0 keep their names";
    QTest::newRow("one kept") << QStringList{"1.txt", "b.txt"} << "#" << true
                              << "2 selected: 1 will be renamed, 1 keeps its name";
    QTest::newRow("all kept") << QStringList{"1.txt", "b.txt"} << "*" << true
                              << "2 selected: 0 will be renamed, 2 keep their names";
    // No run starts without a pattern.
    QTest::newRow("no pattern") << three << "" << true
                                << "3 selected: 0 will be renamed, 3 keep their names";
}

void EditMenuTest::previewCountsUnderItsTable() {
    QFETCH(QStringList, files);
    QFETCH(QString, pattern);
    QFETCH(bool, select);
    QFETCH(QString, count);
    WindowFixture fixture(files);
    tondril::MainWindow& form = fixture.form();
    fixture.patternEdit()->setText(pattern);
    if (select) {
        fixture.selectAllFiles();
    }
    fixture.previewAction()->trigger();
    auto* line = form.findChild<QLabel*>(QStringLiteral("PreviewCount"));
    QVERIFY(line != nullptr && line->isVisible());
    QTRY_COMPARE(line->text(), count);
}

// Beyond a block of rows the count goes on once the window has had its events.
void EditMenuTest::previewCountsALargeSelectionInBlocks() {
    QStringList files;
    for (int file = 0; file < 20'001; ++file) {
        files << QStringLiteral("f%1.txt").arg(file);
    }
    WindowFixture fixture(files);
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    auto* line = fixture.form().findChild<QLabel*>(QStringLiteral("PreviewCount"));
    QCOMPARE(line->text(), QStringLiteral("20001 selected"));
    QTRY_COMPARE(line->text(),
                 QStringLiteral("20001 selected: 20001 will be renamed, 0 keep their names"));
}

void EditMenuTest::previewShowsOnlyTheKeptRowsOnRequest() {
    WindowFixture fixture({"1.txt", "a.txt", "b.txt"});
    QVERIFY(QDir(fixture.path(".")).mkdir(QStringLiteral("3.txt"))); // takes b.txt's new name
    tondril::MainWindow& form = fixture.form();
    fixture.patternEdit()->setText(QStringLiteral("#"));
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    auto* table = form.findChild<QTableView*>(QStringLiteral("PreviewTable"));
    auto* keptOnly = form.findChild<QCheckBox*>(QStringLiteral("KeptOnly"));
    QCOMPARE(keptOnly->text(), QStringLiteral("Only files that keep their names"));
    const auto oldNames = [&] {
        QStringList names;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            names << table->model()->index(row, PreviewModel::oldNameColumn).data().toString();
        }
        return names;
    };
    QTRY_COMPARE(oldNames(), (QStringList{"1.txt", "a.txt", "b.txt"}));
    keptOnly->click();
    QCOMPARE(oldNames(), (QStringList{"1.txt", "b.txt"}));
    QCOMPARE(table->model()->index(1, PreviewModel::noteColumn).data().toString(),
             form.findChild<tondril::PreviewWindow*>()
                 ->model()
                 .index(2, PreviewModel::noteColumn)
                 .data()
                 .toString());
    // The view follows the window as the whole table does.
    fixture.patternEdit()->setText(QStringLiteral("x#"));
    QTRY_COMPARE(oldNames(), QStringList{});
    keptOnly->click();
    QTRY_COMPARE(oldNames().size(), 3);
}

// On a volume that tells case apart the run gives the name; the row says what a copy to
// a volume that ignores case would do.
void EditMenuTest::previewNotesANameThatDiffersOnlyInCase() {
    WindowFixture fixture({"a.jpg", "1.JPG"});
    tondril::MainWindow& form = fixture.form();
    fixture.fileList()->setMask(QStringLiteral("a.*"));
    fixture.patternEdit()->setText(QStringLiteral("#"));
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    const PreviewModel& model = form.findChild<tondril::PreviewWindow*>()->model();
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.newName(0), std::string("1.jpg"));
    QCOMPARE(model.outcome(0), KeptReason::none);
    QVERIFY(model.caseTwin(0));
    QCOMPARE(model.index(0, PreviewModel::noteColumn).data().toString(),
             QString::fromUtf8(tondril::caseTwinText()));
    runWithoutBackup(fixture);
    QCOMPARE(readFile(fixture.path("1.jpg")), QByteArray("a.jpg"));
    QCOMPARE(readFile(fixture.path("1.JPG")), QByteArray("1.JPG"));
}

// A note the column cuts short shows whole on hover; the window widens, and Esc closes it.
void EditMenuTest::previewShowsACutNoteWholeWidensAndClosesOnEsc() {
    WindowFixture fixture({"a.txt", "b.txt"});
    QVERIFY(QDir(fixture.path(".")).mkdir(QStringLiteral("2.txt"))); // takes b.txt's new name
    tondril::MainWindow& form = fixture.form();
    form.show();
    fixture.patternEdit()->setText(QStringLiteral("#"));
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    auto* preview = form.findChild<tondril::PreviewWindow*>();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    auto* table = preview->findChild<QTableView*>(QStringLiteral("PreviewTable"));
    QTRY_COMPARE(table->model()->rowCount(), 2);
    const QModelIndex note = table->model()->index(1, PreviewModel::noteColumn);
    const QString whole = note.data().toString();
    QVERIFY(!whole.isEmpty());
    table->setColumnWidth(PreviewModel::oldNameColumn, 200);
    table->setColumnWidth(PreviewModel::newNameColumn, 200);
    preview->resize(440, 300); // the note's column is too narrow for it
    QTRY_VERIFY(table->visualRect(note).width() < table->fontMetrics().horizontalAdvance(whole));
    QHelpEvent hover(QEvent::ToolTip, table->visualRect(note).center(),
                     table->viewport()->mapToGlobal(table->visualRect(note).center()));
    QApplication::sendEvent(table->viewport(), &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), whole);
    QToolTip::hideText();

    QVERIFY(preview->windowFlags() & Qt::WindowMaximizeButtonHint);
    preview->resize(1200, 300);
    QTRY_COMPARE(preview->width(), 1200);

    preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Escape);
    QTRY_VERIFY(!preview->isVisible());
    QVERIFY(form.isVisible());
}

void EditMenuTest::aReasonReadsTheSameInThePreviewAndAfterTheRun_data() {
    QTest::addColumn<QStringList>("files"); // the first is the one selected
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("reason");
    const QString longest(254, QLatin1Char('n')); // 1- makes it one byte too long
    QTest::newRow("taken") << QStringList{"a.txt", "1-a.txt"} << "#-*"
                           << "1-a.txt"
                           << "the new name is taken";
    QTest::newRow("unchanged") << QStringList{"a.txt"} << "*"
                               << "a.txt"
                               << "the name does not change";
    QTest::newRow("too long") << QStringList{longest} << "#-*"
                              << "1-" + longest << "the new name is too long for this volume";
}

// The preview's note and the box after the run give a reason in one clause: the run's
// failed move and the forecast find the same reason, and one table words it.
void EditMenuTest::aReasonReadsTheSameInThePreviewAndAfterTheRun() {
    QFETCH(QStringList, files);
    QFETCH(QString, pattern);
    QFETCH(QString, newName);
    QFETCH(QString, reason);
    WindowFixture fixture(files);
    fixture.patternEdit()->setText(pattern);
    fixture.fileList()->setMask(files.front());
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    const PreviewModel& model = fixture.form().findChild<tondril::PreviewWindow*>()->model();
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, PreviewModel::noteColumn).data().toString(), reason);
    ModalBoxCloser closer;
    runWithoutBackup(fixture);
    QCOMPARE(closer.texts, QStringList{"1 file kept its name because " + reason + ": " +
                                       files.front() + " \u2192 " + newName});
}

QTEST_MAIN(EditMenuTest)
#include "edit_menu_test.moc"
