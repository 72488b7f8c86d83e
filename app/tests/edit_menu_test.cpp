// The Edit menu: undo and redo of a run in the window, and the preview's rows against
// what the run then does.
#include "app/lists/file_list_box.hpp"
#include "app/preview/preview_window.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "app/window/edit_menu.hpp"
#include "app/window/start_number_scroll_bar.hpp"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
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
    void previewShowsWhatTheRunDoes_data();
    void previewShowsWhatTheRunDoes();
    void previewFollowsTheWindowAndCostsNothingClosed();
    void previewNotesANameThatDiffersOnlyInCase();

private:
    QTemporaryDir state_;
};

namespace {

QAction* action(MainWindow& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

template <typename Control> Control* control(MainWindow& form, const char* name) {
    return form.findChild<Control*>(QString::fromLatin1(name));
}

// Every regular file of a folder, name to content.
std::map<QByteArray, QByteArray> filesIn(const QString& folder) {
    std::map<QByteArray, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        files[QFile::encodeName(name)] = readFile(QDir(folder).filePath(name));
    }
    return files;
}

void runWithoutBackup(MainWindow& form) {
    auto* noBackup = control<QCheckBox>(form, "CheckBox1");
    if (!noBackup->isChecked()) {
        noBackup->click();
    }
    control<QPushButton>(form, "Button1")->click();
}

} // namespace

void EditMenuTest::initTestCase() {
    QApplication::setApplicationName(QStringLiteral("Tondril"));
    // Journals go to a folder of the test's own.
    qputenv("XDG_STATE_HOME", state_.path().toUtf8());
}

void EditMenuTest::itemsStandBetweenFileAndHelp() {
    WindowFixture fixture({QStringLiteral("a.txt")});
    MainWindow& form = fixture.form();
    QStringList menus;
    for (QAction* top : control<QMenuBar>(form, "MainMenu1")->actions()) {
        menus << top->text();
    }
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Help"}));
    QCOMPARE(action(form, "UndoRename1")->shortcut(), QKeySequence(QKeySequence::Undo));
    QCOMPARE(action(form, "Redo1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(action(form, "Preview1")->shortcut(), QKeySequence(Qt::Key_F5));
    // A folder in which nothing was ever renamed has nothing to undo.
    QVERIFY(!action(form, "UndoRename1")->isEnabled());
    QVERIFY(!action(form, "Redo1")->isEnabled());
    QVERIFY(action(form, "Preview1")->isEnabled());
}

void EditMenuTest::undoAndRedoARunOfTheWindow() {
    WindowFixture fixture({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    MainWindow& form = fixture.form();
    fixture.selectAllFiles();
    runWithoutBackup(form);
    QCOMPARE(fixture.fileLines(), (QStringList{"1-a.txt", "2-b.txt"}));
    QVERIFY(action(form, "UndoRename1")->isEnabled());
    QVERIFY(!action(form, "Redo1")->isEnabled());

    // Ctrl+Z with the focus on the file list, as a user presses it.
    auto* fileList = control<tondril::FileListBox>(form, "FileListBox1");
    fileList->setFocus();
    QTest::keyClick(fileList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QStringLiteral(" DONE"));
    QVERIFY(!action(form, "UndoRename1")->isEnabled());
    QVERIFY(action(form, "Redo1")->isEnabled());
    QVERIFY(control<QPushButton>(form, "Button1")->isEnabled());

    QTest::keyClick(fileList, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fixture.fileLines(), (QStringList{"1-a.txt", "2-b.txt"}));
    QCOMPARE(readFile(fixture.path("2-b.txt")), QByteArray("b.txt"));
    QVERIFY(action(form, "UndoRename1")->isEnabled());
}

void EditMenuTest::undoSaysWhichFilesKeptTheirNames() {
    WindowFixture fixture({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    MainWindow& form = fixture.form();
    fixture.selectAllFiles();
    runWithoutBackup(form);
    writeFile(fixture.path("a.txt"), "newcomer");
    ModalBoxCloser closer;
    action(form, "UndoRename1")->trigger();
    QCOMPARE(closer.texts,
             (QStringList{QStringLiteral(
                 "1 file has its old name back, 1 could not.\n"
                 "1 file could not be given back its old name because the old name was taken: "
                 "1-a.txt \u2192 a.txt\n"
                 "Once those names are free, the same undo or redo again gives back the rest.")}));
    QCOMPARE(readFile(fixture.path("a.txt")), QByteArray("newcomer"));
    QCOMPARE(readFile(fixture.path("1-a.txt")), QByteArray("a.txt"));
    QCOMPARE(readFile(fixture.path("b.txt")), QByteArray("b.txt"));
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
    MainWindow& form = fixture.form();
    control<QLineEdit>(form, "Edit2")->setText(mask);
    control<tondril::FileListBox>(form, "FileListBox1")->setMask(mask);
    control<QLineEdit>(form, "Edit1")->setText(pattern);
    control<QScrollBar>(form, "ScrollBar1")->setValue(start);
    fixture.selectAllFiles();
    action(form, "Preview1")->trigger();
    auto* preview = form.findChild<tondril::PreviewWindow*>();
    QVERIFY(preview != nullptr && preview->isVisible());
    const PreviewModel& model = preview->model();
    QTRY_COMPARE(model.rowCount(),
                 control<tondril::FileListBox>(form, "FileListBox1")->selectedCount());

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
    runWithoutBackup(form);
    QCOMPARE(filesIn(fixture.path(".")), expected);
    // Every line the preview marks is a file the run tells of in its one box.
    QCOMPARE(boxes.texts.size(), anyKept ? 1 : 0);
}

void EditMenuTest::previewFollowsTheWindowAndCostsNothingClosed() {
    WindowFixture fixture({"a.txt", "b.txt", "c.jpg"});
    MainWindow& form = fixture.form();
    fixture.selectAllFiles();
    action(form, "Preview1")->trigger();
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
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("x#"));
    QTRY_COMPARE(newNames(), (QStringList{"x1.txt", "x2.txt", "x3.jpg"}));
    control<QScrollBar>(form, "ScrollBar1")->setValue(5);
    QTRY_COMPARE(newNames(), (QStringList{"x5.txt", "x6.txt", "x7.jpg"}));
    control<QLineEdit>(form, "Edit2")->selectAll();
    QTest::keyClicks(control<QLineEdit>(form, "Edit2"), QStringLiteral("*.txt"));
    fixture.selectAllFiles();
    QTRY_COMPARE(newNames(), (QStringList{"x5.txt", "x6.txt"}));
    control<tondril::FileListBox>(form, "FileListBox1")->clearSelection();
    QTRY_COMPARE(model.rowCount(), 0);

    // Closed, it lets go of its rows and reads nothing; shown again, it is up to date.
    preview->close();
    fixture.selectAllFiles();
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("#"));
    QCOMPARE(model.rowCount(), 0);
    action(form, "Preview1")->trigger();
    QTRY_COMPARE(newNames(), (QStringList{"5.txt", "6.txt"}));
}

// On a volume that tells case apart the run gives the name; the row says what a copy to
// a volume that ignores case would do.
void EditMenuTest::previewNotesANameThatDiffersOnlyInCase() {
    WindowFixture fixture({"a.jpg", "1.JPG"});
    MainWindow& form = fixture.form();
    control<tondril::FileListBox>(form, "FileListBox1")->setMask(QStringLiteral("a.*"));
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("#"));
    fixture.selectAllFiles();
    action(form, "Preview1")->trigger();
    const PreviewModel& model = form.findChild<tondril::PreviewWindow*>()->model();
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.newName(0), std::string("1.jpg"));
    QCOMPARE(model.outcome(0), KeptReason::none);
    QVERIFY(model.caseTwin(0));
    QCOMPARE(model.index(0, PreviewModel::noteColumn).data().toString(),
             QString::fromUtf8(tondril::caseTwinText()));
    runWithoutBackup(form);
    QCOMPARE(readFile(fixture.path("1.jpg")), QByteArray("a.jpg"));
    QCOMPARE(readFile(fixture.path("1.JPG")), QByteArray("1.JPG"));
}

QTEST_MAIN(EditMenuTest)
#include "edit_menu_test.moc"
