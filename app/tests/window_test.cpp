// The window as a whole: its frame and controls, the start number, the backup switch,
// a rename run from OK to the fresh lists, help and quit.
#include "app/lists/drive_combo_box.hpp"
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"
#include "app/shared/character_limit.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "app/window/help_viewer.hpp"
#include "app/window/start_number_scroll_bar.hpp"
#include "engine/fs/posix_file_system.hpp"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <chrono>
#include <functional>
#include <semaphore>

// Every test builds a fresh window of its own: all but the last through a WindowFixture over a
// fresh temporary folder, the last directly with a help file that does not exist.
class WindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }

    void controlsStandInTheirPlaces_data();
    void controlsStandInTheirPlaces();
    void frameAndMenu();
    void startNumberFollowsArrowsAndKeys();
    void aClickOnTheNumberTakesTypedDigits();
    void checkBoxSwitchesTheBackup();
    void aClickOnTheBackupSwitchsTextTogglesIt();
    void runRenamesInListOrderAndRereadsBothLists();
    void runWithAFailedCopyShowsTheBoxAndKeepsTheLines();
    void aTakenNameIsToldInOneBoxAfterTheRun();
    void runRenamesANameThatIsNotUtf8();
    void okPressedByKeyLeavesTheFocusWithTheWindow_data();
    void okPressedByKeyLeavesTheFocusWithTheWindow();
    void statusLinePaintsSlowStepsAndPhaseEnds();
    void statusLineWordsEachStepOfEachKindOfRun();
    void helpShowsTheMainTopic();
    void helpReportsAMissingFileInItsOwnWindow();
};

// One row per control: its object name and its geometry relative to its parent as x, y, width,
// height. For example, the backup label ends at 233 + 152 = 385, three pixels before the check box
// at 388.
void WindowTest::controlsStandInTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    const std::pair<const char*, QRect> controls[] = {
        {"DriveComboBox1", {11, 31, 200, 19}}, {"DirectoryListBox1", {11, 54, 200, 235}},
        {"FileListBox1", {219, 31, 189, 257}}, {"Edit1", {267, 5, 140, 21}},
        {"Edit2", {42, 5, 168, 21}},           {"Button1", {10, 339, 395, 26}},
        {"Edit3", {11, 292, 395, 17}},         {"ScrollBar1", {212, 318, 13, 16}},
        {"Panel1", {167, 317, 42, 17}},        {"CheckBox1", {388, 315, 16, 21}},
        {"Label1", {11, 8, 25, 13}},           {"Label2", {219, 10, 43, 13}},
        {"Label4", {12, 318, 153, 13}},        {"Label3", {233, 318, 152, 13}},
    };
    for (const auto& [name, rect] : controls) {
        // The row is named after the control, so a failing row tells which control is out of
        // place.
        QTest::newRow(name) << QString::fromLatin1(name) << rect;
    }
}

void WindowTest::controlsStandInTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    WindowFixture fixture;
    // findChild searches all descendants, so controls that sit inside the scroll area's canvas are
    // found as well.
    auto* control = fixture.form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), rect);
}

void WindowTest::frameAndMenu() {
    WindowFixture fixture;
    tondril::MainWindow& form = fixture.form();
    // Only the fixed start and end of the title are checked; the text between them is not.
    QVERIFY(form.windowTitle().startsWith(QStringLiteral("Tondril - visit ")));
    QVERIFY(form.windowTitle().endsWith(QStringLiteral(" for more freeware")));
    // No system menu, minimise, maximise or close hint is set, while the title hint is, so the
    // frame shows a title bar without those buttons.
    const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    QVERIFY(!(form.windowFlags() & buttons));
    QVERIFY(form.windowFlags() & Qt::WindowTitleHint);
    // The client area below the menu bar, whatever the frame; the canvas is exactly the
    // area the controls cover, so no scroll bar shows at start.
    QCOMPARE(form.centralWidget()->size(), QSize(413, 370));
    const auto* area = form.findChild<QScrollArea*>();
    QCOMPARE(area->widget()->size(), QSize(408, 365));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QCOMPARE(fixture.patternEdit()->text(), QStringLiteral("#-*"));
    // The pattern field takes at most 10 characters and the filter field at most 6, each through
    // its CharacterLimit validator.
    QCOMPARE(
        qobject_cast<const tondril::CharacterLimit*>(fixture.patternEdit()->validator())->limit(),
        10);
    QCOMPARE(fixture.filterEdit()->text(), QStringLiteral("*.*"));
    QCOMPARE(
        qobject_cast<const tondril::CharacterLimit*>(fixture.filterEdit()->validator())->limit(),
        6);
    QCOMPARE(fixture.startNumberPanel()->text(), QStringLiteral("1"));
    QVERIFY(!fixture.backupOffCheckBox()->isChecked());
    QCOMPARE(fixture.filterLabel()->buddy(), fixture.filterEdit());

    QStringList menu;
    // Flattens the menu into one list: each top-level title, then its entries indented by two
    // spaces; separators have empty text and show as two spaces alone.
    for (QAction* top : fixture.menuBar()->actions()) {
        menu << top->text();
        for (QAction* entry : top->menu()->actions()) {
            menu << "  " + entry->text();
        }
    }
    QCOMPARE(menu, (QStringList{"&File", "  &Quit", "&Edit", "  &Undo Rename", "  &Redo", "  ",
                                "  &Preview", "&Options", "  Leading &Zeros", "  &Extension",
                                "  &Order", "  &Find and Replace...", "  ", "  &Clear All Options",
                                "&Help", "  &Instruction"}));

    // Tab order follows the table.
    const QStringList controls{"DriveComboBox1", "DirectoryListBox1", "FileListBox1", "Edit1",
                               "Edit2",          "Button1",           "Edit3",        "ScrollBar1",
                               "CheckBox1"};
    QStringList order;
    QWidget* widget = fixture.driveList();
    // Goes once round the focus chain, starting and ending at the drive list. Only the listed
    // controls are kept, each at its first appearance, so labels, inner widgets and repeats do not
    // disturb the order.
    do {
        if (controls.contains(widget->objectName()) && !order.contains(widget->objectName())) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != fixture.driveList());
    QCOMPARE(order, controls);

    // Quit hides the window, which the next check proves.
    fixture.quitAction()->trigger();
    QVERIFY(!form.isVisible());
}

void WindowTest::startNumberFollowsArrowsAndKeys() {
    WindowFixture fixture;
    QScrollBar* bar = fixture.startNumberBar();
    bar->setFocus();
    struct Step {
        Qt::Key key;
        int value;
    };
    // The value runs 1, 2, 3, 4, 3, 2, 1, 1, 999999, 999999, 1: a page key moves by one just like
    // an arrow key, Up at 1 and Down at 999999 stay at the limits, and End and Home jump to the
    // two ends.
    const Step steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Right, 3},    {Qt::Key_PageDown, 4},
                          {Qt::Key_Up, 3},   {Qt::Key_Left, 2},     {Qt::Key_PageUp, 1},
                          {Qt::Key_Up, 1},   {Qt::Key_End, 999999}, {Qt::Key_Down, 999999},
                          {Qt::Key_Home, 1}};
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    for (const Step& step : steps) {
        QTest::keyClick(bar, step.key);
        QCOMPARE(bar->value(), step.value);
        // The panel beside the bar always shows the bar's value as a plain number.
        QCOMPARE(fixture.startNumberPanel()->text(), QString::number(step.value));
    }
    QCOMPARE(changes.count(), 8); // the two steps beyond a limit change nothing

    // The upper arrow lowers the number, the lower arrow raises it.
    bar->setValue(5);
    // The clicks land 2 pixels inside the top and bottom ends of the bar; from 5, the top end
    // gives 4 and the bottom end gives 5 again.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
    QCOMPARE(bar->value(), 4);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
    QCOMPARE(bar->value(), 5);
}

// Digits typed after a click on the number set the number, not the field focused before.
void WindowTest::aClickOnTheNumberTakesTypedDigits() {
    WindowFixture fixture;
    fixture.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.form()));
    auto* pattern = fixture.patternEdit();
    auto* number = fixture.startNumberPanel();
    pattern->setFocus();
    // A click on the number's panel hands the keyboard focus to the scroll bar, not to the panel.
    QTest::mouseClick(number, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), fixture.startNumberBar());
    const int interval = QApplication::keyboardInputInterval();
    // The interval is restored right after the digits, so later tests see the default again.
    QApplication::setKeyboardInputInterval(60'000); // the digits come in quick succession
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("237"));
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(number->text(), QStringLiteral("237"));
    // The typed number reaches the run request, and the pattern field, focused before the click,
    // keeps its text.
    QCOMPARE(fixture.form().runRequest().startNumber, 237);
    QCOMPARE(pattern->text(), QStringLiteral("#-*"));
}

void WindowTest::checkBoxSwitchesTheBackup() {
    WindowFixture fixture;
    // The backup is on at start; checking the box switches it off.
    QVERIFY(fixture.form().runRequest().backup);
    // The click lands 4 pixels in from the left edge at mid height, on the 16-pixel-wide box
    // itself.
    QTest::mouseClick(fixture.backupOffCheckBox(), Qt::LeftButton, {},
                      QPoint(4, fixture.backupOffCheckBox()->height() / 2));
    QVERIFY(fixture.backupOffCheckBox()->isChecked());
    QVERIFY(!fixture.form().runRequest().backup);
    QTest::mouseClick(fixture.backupOffCheckBox(), Qt::LeftButton, {},
                      QPoint(4, fixture.backupOffCheckBox()->height() / 2));
    QVERIFY(fixture.form().runRequest().backup);
}

// Its text is the switch's caption, as the box's own would be; the box keeps its place.
void WindowTest::aClickOnTheBackupSwitchsTextTogglesIt() {
    WindowFixture fixture;
    QLabel* text = fixture.backupOffLabel();
    // A left click on the label toggles the switch and a right click changes nothing; a left click
    // on the label's last pixel column toggles it back, so the label's whole width counts.
    QTest::mouseClick(text, Qt::LeftButton);
    QVERIFY(fixture.backupOffCheckBox()->isChecked());
    QVERIFY(!fixture.form().runRequest().backup);
    QTest::mouseClick(text, Qt::RightButton);
    QVERIFY(fixture.backupOffCheckBox()->isChecked());
    QTest::mouseClick(text, Qt::LeftButton, {}, {text->width() - 1, text->height() / 2});
    QVERIFY(fixture.form().runRequest().backup);
    QCOMPARE(fixture.backupOffCheckBox()->geometry(), QRect(388, 315, 16, 21));
}

void WindowTest::runRenamesInListOrderAndRereadsBothLists() {
    // Written in the order b, a, keep; the list shows them sorted, as the next check proves.
    WindowFixture fixture({"b.txt", "a.txt", "keep.txt"});
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "b.txt", "keep.txt"}));
    // Row 1 (b.txt) is clicked first and row 0 (a.txt) is then added with Ctrl. The numbers follow
    // the list's order, not the clicks: a.txt gets 1 and b.txt gets 2.
    QTest::mouseClick(
        fixture.fileList()->viewport(), Qt::LeftButton, {},
        fixture.fileList()->visualRect(fixture.fileList()->model()->index(1, 0)).center());
    QTest::mouseClick(
        fixture.fileList()->viewport(), Qt::LeftButton, Qt::ControlModifier,
        fixture.fileList()->visualRect(fixture.fileList()->model()->index(0, 0)).center());
    QCOMPARE(fixture.fileList()->selectedCount(), 2);
    fixture.startNumberBar()->setValue(1);

    ModalBoxCloser boxes;
    QTest::mouseClick(fixture.okButton(), Qt::LeftButton);
    // Waits until the lists have been read again after the run.
    fixture.waitForLists();
    QVERIFY(boxes.texts.isEmpty());
    // Each file holds its old name, so its content shows which file received which new name.
    QCOMPARE(readFile(fixture.path("1-a.txt")), QByteArray("a.txt"));
    QCOMPARE(readFile(fixture.path("2-b.txt")), QByteArray("b.txt"));
    QCOMPARE(fixture.statusLine()->text(), QStringLiteral(" DONE"));
    QVERIFY(fixture.okButton()->isEnabled());
    // The start number stays at 1 after the run.
    QCOMPARE(fixture.startNumberPanel()->text(), QStringLiteral("1"));
    QCOMPARE(fixture.fileLines(), (QStringList{"1-a.txt", "2-b.txt", "keep.txt"}));
    // Once the lists are read again, no line is selected.
    QCOMPARE(fixture.fileList()->selectedCount(), 0);
    // Exactly one backup folder, named with the prefix "Tondril-", is made; it shows in the folder
    // list and holds a copy of a.txt with its old content.
    const QStringList backups = QDir(fixture.path({})).entryList({"Tondril-*"}, QDir::Dirs);
    QCOMPARE(backups.size(), 1);
    QVERIFY(fixture.folderLines().contains(backups.front()));
    QCOMPARE(readFile(fixture.path(backups.front() + "/a.txt")), QByteArray("a.txt"));
}

void WindowTest::runWithAFailedCopyShowsTheBoxAndKeepsTheLines() {
    WindowFixture fixture({"a.txt", "b.txt"});
    fixture.selectAllFiles();
    // The list still shows b.txt, but its file no longer exists when the run copies and renames
    // it.
    QVERIFY(QFile::remove(fixture.path("b.txt"))); // gone between listing and run

    ModalBoxCloser boxes;
    fixture.pressOk();
    // The copy's failure, then the file that could not be renamed either.
    QCOMPARE(boxes.texts,
             (QStringList{"Datei nicht gefunden.",
                          "1 file kept its name because the file is listed twice or gone: "
                          "b.txt \u2192 2-b.txt"}));
    QCOMPARE(boxes.captions, (QStringList{"Tondril", "Tondril"}));
    QCOMPARE(boxes.icons, (QList{QMessageBox::Critical, QMessageBox::Information}));
    QCOMPARE(fixture.statusLine()->text(), QStringLiteral(" DONE"));
    // After this run the lists keep their lines and their selection from before it, although a.txt
    // is already 1-a.txt on disk.
    QCOMPARE(fixture.fileLines(), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(fixture.fileList()->selectedCount(), 2);
    QCOMPARE(readFile(fixture.path("1-a.txt")), QByteArray("a.txt"));
}

// The run goes on past a name that is taken, its status lines as ever, and then says once
// which file kept its name.
void WindowTest::aTakenNameIsToldInOneBoxAfterTheRun() {
    WindowFixture fixture({"a.txt", "b.txt"});
    fixture.selectAllFiles();
    // The list does not show 2-b.txt, so the run meets the taken name only when it renames b.txt.
    writeFile(fixture.path("2-b.txt"), "taken"); // made after the list was read

    ModalBoxCloser boxes;
    fixture.pressOk();
    QCOMPARE(boxes.texts, QStringList{"1 file kept its name because the new name is taken: "
                                      "b.txt \u2192 2-b.txt"});
    QCOMPARE(boxes.captions, QStringList{"Tondril"});
    QCOMPARE(boxes.icons, QList{QMessageBox::Information});
    QCOMPARE(fixture.statusLine()->text(), QStringLiteral(" DONE"));
    // a.txt is renamed, b.txt keeps its name, and the file that already held 2-b.txt keeps its own
    // content.
    QCOMPARE(readFile(fixture.path("1-a.txt")), QByteArray("a.txt"));
    QCOMPARE(readFile(fixture.path("b.txt")), QByteArray("b.txt"));
    QCOMPARE(readFile(fixture.path("2-b.txt")), QByteArray("taken"));
}

void WindowTest::runRenamesANameThatIsNotUtf8() {
    WindowFixture fixture;
    // The name is built as raw bytes and the file is made with the C library, so its name reaches
    // the file system exactly as these bytes, which are not valid UTF-8.
    const QByteArray latin1 = QFile::encodeName(fixture.path({})) + "/caf\xe9.txt";
    {
        FILE* raw = std::fopen(latin1.constData(), "w");
        QVERIFY(raw != nullptr);
        std::fputs("bytes", raw);
        std::fclose(raw);
    }
    // The file was made after the window had read the folder, so the lists are read again to show
    // it.
    fixture.rereadLists();
    QCOMPARE(fixture.fileList()->lineCount(), 1);
    fixture.selectAllFiles();
    fixture.pressOk();
    // The renamed file is opened by its raw bytes: the run kept the name's bytes and put "1-" in
    // front of them.
    FILE* renamed =
        std::fopen((QFile::encodeName(fixture.path({})) + "/1-caf\xe9.txt").constData(), "r");
    QVERIFY(renamed != nullptr);
    std::fclose(renamed);
}

namespace {

// The texts of the status line at each of its paints.
class PaintRecorder : public QObject {
public:
    // The status line's text at each paint, in the order of the paints.
    QStringList painted;
    // Does nothing by default, so the recorder can be installed without a callback.
    std::function<void(const QString&)> onPaint = [](const QString&) {};

protected:
    // Records the text as each paint event arrives and passes every event on unchanged; the base
    // filter returns false, so the line edit still paints.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The recorder is installed only on the status line, which is a QLineEdit.
            painted << static_cast<QLineEdit*>(watched)->text();
            onPaint(painted.last());
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The file steps run on a thread of their own while the window goes on: a slow step shows
// its own line within a frame, the last line of a phase always shows, and the window's
// own timers keep running.
void WindowTest::statusLinePaintsSlowStepsAndPhaseEnds() {
    WindowFixture fixture;
    tondril::MainWindow& form = fixture.form();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    PaintRecorder recorder;
    // A slow move: the steps go on only once its line has been painted.
    std::counting_semaphore<> slowLinePainted(0); // released at each paint of the line
    recorder.onPaint = [&](const QString& text) {
        // A rename step's line is " RENAME " + old + "to : " + new: step("b", "2-b") gives "
        // RENAME bto : 2-b". A backup step gives " SAVE to " + folder + ": " + name.
        if (text == QStringLiteral(" RENAME bto : 2-b")) {
            slowLinePainted.release();
        }
    };
    fixture.statusLine()->installEventFilter(&recorder);
    int ticks = 0;
    // A 10 ms timer on the window's thread; three ticks prove that its event loop ran while the
    // file steps waited.
    QTimer ticker;
    std::binary_semaphore threeTicks(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 3) {
            threeTicks.release();
        }
    });
    ticker.start(10);
    using tondril::RunPhase;
    bool slowMoveSawItsLine = false;
    tondril::RunHost& host = fixture.host();
    // The checks after this call rely on runFileSteps returning only once the lambda has finished.
    host.runFileSteps([&] {
        // Each phase begins with the number of steps that follow: 2 backup steps, then 3 rename
        // steps.
        host.phaseBegun(RunPhase::backup, 2);
        host.step("a", "T");
        host.step("b", "T"); // the phase's last line
        host.phaseBegun(RunPhase::rename, 3);
        host.step("a", "1-a");
        host.step("b", "2-b"); // then a slow move
        // The file step waits up to 60 seconds for each condition: first for its line to be
        // painted, then for three ticks. If the paint never comes, the ticks are not waited for.
        slowMoveSawItsLine = slowLinePainted.try_acquire_for(std::chrono::seconds(60)) &&
                             threeTicks.try_acquire_for(std::chrono::seconds(60));
        host.step("c", "3-c");
    });
    QVERIFY2(slowMoveSawItsLine,
             "a slow step shows its own line, and the timers tick, while it runs");
    QVERIFY2(ticks >= 3, "the window went on while the steps ran");
    // The backup phase's last line is painted although the rename phase follows at once.
    QVERIFY(recorder.painted.contains(QStringLiteral(" SAVE to T: b")));
    QVERIFY2(recorder.painted.contains(QStringLiteral(" RENAME bto : 2-b")),
             qPrintable(recorder.painted.join(QLatin1Char('|'))));
    // The last step's line is the last paint before the run ends.
    QCOMPARE(recorder.painted.last(), QStringLiteral(" RENAME cto : 3-c"));
    // An empty outcome ends the run, and " DONE" is painted before the next check, which does not
    // wait.
    host.runEnded(tondril::RunOutcome{});
    QCOMPARE(recorder.painted.last(), QStringLiteral(" DONE"));
}

// A rename with its backup, its undo and its redo, each through the window: the last line
// of each phase and " DONE" are always painted, and whatever else is painted is one of the
// run's lines, in their order, word for word.
void WindowTest::statusLineWordsEachStepOfEachKindOfRun() {
    // XDG_STATE_HOME points to a fresh temporary folder for this test; the scope guard restores
    // the former value, or unsets it, whenever the test leaves, including after a failed check.
    QTemporaryDir state;
    const bool stateWasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    const QByteArray stateBefore = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    const auto restoreState = qScopeGuard([&] {
        if (stateWasSet) {
            qputenv("XDG_STATE_HOME", stateBefore);
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
    });
    WindowFixture fixture({"a.txt", "b.txt"});
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form()));
    PaintRecorder recorder;
    fixture.statusLine()->installEventFilter(&recorder);
    ModalBoxCloser boxes;
    struct Kind {
        const char* name;
        std::function<void()> start;
        QStringList lines; // BACKUP stands for the backup folder's name
        QStringList alwaysPainted;
    };
    // The three kinds run one after another on the same two files: the rename makes 1-a.txt and
    // 2-b.txt, the undo renames them back, 2-b.txt first, and the redo renames them again in list
    // order.
    const QList<Kind> kinds{
        {"rename",
         [&] {
             fixture.selectAllFiles();
             fixture.pressOk();
         },
         {" SAVE to BACKUP: a.txt", " SAVE to BACKUP: b.txt", " RENAME a.txtto : 1-a.txt",
          " RENAME b.txtto : 2-b.txt", " DONE"},
         {" SAVE to BACKUP: b.txt", " RENAME b.txtto : 2-b.txt", " DONE"}},
        {"undo",
         [&] {
             QVERIFY(fixture.undoAction()->isEnabled());
             fixture.undoAction()->trigger();
             fixture.waitForLists(); // read again, and then its box
         },
         {" RENAME 2-b.txtto : b.txt", " RENAME 1-a.txtto : a.txt", " DONE"},
         {" RENAME 1-a.txtto : a.txt", " DONE"}},
        {"redo",
         [&] {
             QVERIFY(fixture.redoAction()->isEnabled());
             fixture.redoAction()->trigger();
             fixture.waitForLists(); // read again, and then its box
         },
         {" RENAME a.txtto : 1-a.txt", " RENAME b.txtto : 2-b.txt", " DONE"},
         {" RENAME b.txtto : 2-b.txt", " DONE"}},
    };
    for (const Kind& kind : kinds) {
        fixture.waitForLists(); // until the lists are full, the Edit menu waits
        // The text the line showed before this run; paints of it ahead of the run's first line are
        // skipped.
        const QString before = fixture.statusLine()->text();
        recorder.painted.clear();
        kind.start();
        // Exactly one backup folder for all three kinds: only the rename made one, and its name
        // replaces BACKUP in the expected lines.
        const QStringList backups = QDir(fixture.path({})).entryList({"Tondril-*"}, QDir::Dirs);
        QCOMPARE(backups.size(), 1);
        QStringList lines = kind.lines;
        lines.replaceInStrings(QStringLiteral("BACKUP"), backups.front());
        QStringList always = kind.alwaysPainted;
        always.replaceInStrings(QStringLiteral("BACKUP"), backups.front());
        const QString painted =
            QString::fromLatin1(kind.name) + ": " + recorder.painted.join(QLatin1Char('|'));
        // The search for each painted text starts where the last one was found, so the painted
        // lines must keep the order of the run's lines. A line may be painted again, since the
        // start is not moved past it. For example, painted SAVE b, RENAME a, DONE matches
        // positions 1, 2 and 4.
        qsizetype at = 0;
        bool begun = false;
        for (const QString& text : recorder.painted) {
            if (!begun && text == before) {
                continue; // a paint before the run's first line
            }
            begun = true;
            at = lines.indexOf(text, at);
            QVERIFY2(at >= 0, qPrintable(painted));
        }
        // These lines must appear whatever else was skipped: the last line of each phase, and "
        // DONE".
        for (const QString& text : always) {
            QVERIFY2(recorder.painted.contains(text), qPrintable(painted));
        }
        QCOMPARE(recorder.painted.last(), QStringLiteral(" DONE"));
    }
    // Only the undo and the redo show a box, each once; the rename shows none.
    QCOMPARE(boxes.texts, (QStringList{"2 files have their old names back.",
                                       "2 files have their new names again."}));
}

void WindowTest::okPressedByKeyLeavesTheFocusWithTheWindow_data() {
    QTest::addColumn<int>("key");
    // Space and Return both press a push button that has the focus.
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void WindowTest::okPressedByKeyLeavesTheFocusWithTheWindow() {
    QFETCH(int, key);
    WindowFixture fixture({"a.txt"});
    tondril::MainWindow& form = fixture.form();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    fixture.selectAllFiles();
    fixture.okButton()->setFocus();
    QVERIFY(fixture.okButton()->hasFocus());
    // The key on the focused OK button starts the run as a click would, and the file is renamed
    // when keyClick returns.
    QTest::keyClick(fixture.okButton(), static_cast<Qt::Key>(key));
    QCOMPARE(readFile(fixture.path("1-a.txt")), QByteArray("a.txt"));
    // After the run the focus rests with the window itself, not with the OK button.
    QCOMPARE(QApplication::focusWidget(), &form);
}

void WindowTest::helpShowsTheMainTopic() {
    WindowFixture fixture;
    tondril::MainWindow& form = fixture.form();
    ModalBoxCloser boxes;
    fixture.helpAction()->trigger();
    // The help action opens the window's help viewer, and the checks read it through the window.
    tondril::HelpViewer* viewer = form.helpViewer();
    QVERIFY(viewer->isVisible());
    QTextBrowser* text = viewer->browser();
    QVERIFY(text->toPlainText().contains(QStringLiteral("Tondril")));
    // The main topic follows the contents: the viewer has scrolled down to it.
    QTRY_VERIFY(text->verticalScrollBar()->value() > 0);
    // The block under the point (8, 8) near the view's top left corner is where the view has
    // scrolled to, so it must be the start of the main topic.
    QVERIFY2(text->cursorForPosition(QPoint(8, 8))
                 .block()
                 .text()
                 .startsWith(QStringLiteral("Tondril: renaming")),
             qPrintable(text->cursorForPosition(QPoint(8, 8)).block().text()));
    // Help opens without a message box.
    QVERIFY(boxes.texts.isEmpty());
}

void WindowTest::helpReportsAMissingFileInItsOwnWindow() {
    // A window of its own in an empty temporary folder, so the help file it is given does not
    // exist there; the window is never shown.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    tondril::MainWindow form(std::make_shared<tondril::PosixFileSystem>(),
                             folder.filePath("missing.hlp"));
    ModalBoxCloser boxes;
    form.findChild<QAction*>("Instruction1")->trigger(); // a window of its own, no fixture
    QVERIFY(form.helpViewer()->isVisible());
    // The viewer shows the missing file's name in its own text instead of a message box, as the
    // next check proves.
    QVERIFY(form.helpViewer()->browser()->toPlainText().contains(QStringLiteral("missing.hlp")));
    QVERIFY(boxes.texts.isEmpty());
    // Leaves the temporary folder before that folder is destroyed at the end of the test, as the
    // fixture's destructor does.
    QDir::setCurrent(QDir::rootPath());
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
