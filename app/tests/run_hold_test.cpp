// During a run nothing changes the run's settings, not even assistive technology, which
// sets text, values and toggles through the accessibility interfaces rather than by events;
// a screen reader learns that the controls take no input meanwhile, and they look as before.
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run/rename_run.hpp"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

// Holds the run's first move until the test lets it go, so that the test acts while the
// run is surely on.
class HeldMoves : public tondril::PosixFileSystem {
public:
    tondril::Failure move(const std::string& from, const std::string& to) override {
        waiting_.store(true);
        while (!released_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return PosixFileSystem::move(from, to);
    }

    // On the window's thread, which goes on painting the run's lines meanwhile: whether
    // the run reached its first move within a long limit.
    bool waitForMove() const {
        return QTest::qWaitFor([this] { return waiting_.load(); }, 60'000);
    }
    void release() { released_.store(true); }

private:
    std::atomic<bool> waiting_ = false;
    std::atomic<bool> released_ = false;
};

QAccessibleInterface* reader(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control);
}

// Everything assistive technology can do to the run's settings.
void changeThroughTheReader(QLineEdit* box, QCheckBox* backupOff, QScrollBar* startNumber) {
    QAccessibleEditableTextInterface* text = reader(box)->editableTextInterface();
    text->replaceText(0, static_cast<int>(box->text().size()), QStringLiteral("x#"));
    text->insertText(0, QStringLiteral("y"));
    text->deleteText(0, 1);
    reader(box)->setText(QAccessible::Value, QStringLiteral("z#"));
    if (QAccessibleActionInterface* actions = reader(backupOff)->actionInterface()) {
        actions->doAction(QAccessibleActionInterface::toggleAction());
    }
    reader(startNumber)->valueInterface()->setCurrentValue(50);
}

} // namespace

class RunHoldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Tondril"));
        QAccessible::setActive(true);
    }

    void assistiveInputChangesNothingDuringARun_data();
    void assistiveInputChangesNothingDuringARun();
    void theMenuWaitsForTheRunButQuit();
};

void RunHoldTest::assistiveInputChangesNothingDuringARun_data() {
    QTest::addColumn<bool>("onTheNumber"); // where the focus is when OK is pressed
    QTest::newRow("focus in the pattern box") << false;
    QTest::newRow("focus on the start number") << true;
}

void RunHoldTest::assistiveInputChangesNothingDuringARun() {
    QFETCH(bool, onTheNumber);
    WindowFixture fixture({"a.txt", "b.txt"});
    auto* pattern = fixture.patternEdit();
    auto* filter = fixture.filterEdit();
    auto* backupOff = fixture.backupOffCheckBox();
    auto* startNumber = fixture.startNumberBar();
    auto* panel = fixture.startNumberPanel();
    fixture.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.form()));
    QWidget* focused = onTheNumber ? static_cast<QWidget*>(startNumber) : pattern;
    focused->setFocus();
    fixture.selectAllFiles();
    const QImage backupOffLook = backupOff->grab().toImage();
    const QImage startNumberLook = startNumber->grab().toImage();
    const QImage filterLook = filter->grab().toImage();

    HeldMoves fileSystem;
    bool acted = false;
    QTimer::singleShot(0, this, [&] {
        // On the window's thread, inside the run's own wait.
        const auto letGo = qScopeGuard([&] { fileSystem.release(); });
        if (!fileSystem.waitForMove()) {
            return;
        }
        acted = true;
        for (QLineEdit* box : {pattern, filter}) {
            QVERIFY(box->isReadOnly());
            QVERIFY(reader(box)->state().readOnly);
            changeThroughTheReader(box, backupOff, startNumber);
        }
        QVERIFY(reader(backupOff)->state().disabled);
        QVERIFY(reader(startNumber)->state().disabled);
        QCOMPARE(pattern->text(), QStringLiteral("#-*"));
        QCOMPARE(filter->text(), QStringLiteral("*.*"));
        QVERIFY(!backupOff->isChecked());
        QCOMPARE(startNumber->value(), 1);
        QCOMPARE(panel->text(), QStringLiteral("1"));
        QVERIFY(backupOff->grab().toImage() == backupOffLook);
        // Disabled, the arrows give up the focus, and their focus frame goes with it.
        QVERIFY(onTheNumber || startNumber->grab().toImage() == startNumberLook);
        QVERIFY(filter->grab().toImage() == filterLook);
    });
    ModalBoxCloser boxes;
    const tondril::RunOutcome outcome = tondril::runRename(
        fixture.form().runRequest(), fixture.host(), fileSystem, {}, tondril::localTimeOfDay());
    QVERIFY2(acted, "the run never reached its first move");
    QCOMPARE(outcome.backupFailure, tondril::Failure::none);
    QCOMPARE(fixture.fileLines(), (QStringList{"1-a.txt", "2-b.txt"}));

    // After the run every control takes input again, the focus where it was.
    QVERIFY(!pattern->isReadOnly());
    QVERIFY(backupOff->isEnabled() && startNumber->isEnabled());
    QVERIFY(focused->hasFocus());
    changeThroughTheReader(pattern, backupOff, startNumber);
    QCOMPARE(pattern->text(), QStringLiteral("z#"));
    QTRY_VERIFY(backupOff->isChecked()); // the toolkit's toggle is an animated click
    QCOMPARE(startNumber->value(), 50);
}

// Edit > Preview and Help > Instruction, chosen by a reader during a run, open nothing;
// Quit stays, and after the run every entry is as it was.
void RunHoldTest::theMenuWaitsForTheRunButQuit() {
    WindowFixture fixture({"a.txt"});
    fixture.selectAllFiles();
    std::map<QAction*, bool> before;
    for (const QAction* top : fixture.menuBar()->actions()) {
        for (QAction* entry : top->menu()->actions()) {
            if (!entry->isSeparator()) {
                before[entry] = entry->isEnabled();
            }
        }
    }
    QVERIFY(before.size() >= 5);
    QVERIFY(before.at(fixture.previewAction()) && before.at(fixture.helpAction()));

    HeldMoves fileSystem;
    bool acted = false;
    QTimer::singleShot(0, this, [&] {
        const auto letGo = qScopeGuard([&] { fileSystem.release(); });
        if (!fileSystem.waitForMove()) {
            return;
        }
        acted = true;
        Q_EMIT fixture.control<QMenu>("EditMenu")->aboutToShow(); // looks at the journal
        for (const auto& [entry, enabled] : before) {
            QCOMPARE(entry->isEnabled(), entry == fixture.quitAction());
        }
        for (QMenu* menu : {fixture.control<QMenu>("EditMenu"), fixture.helpMenu()}) {
            QAccessibleInterface* items = reader(menu);
            for (int i = 0; i < items->childCount(); ++i) {
                if (QAccessibleActionInterface* actions = items->child(i)->actionInterface()) {
                    actions->doAction(QAccessibleActionInterface::pressAction());
                }
            }
        }
        QTest::keyClick(&fixture.form(), Qt::Key_F5);
        QTest::keyClick(&fixture.form(), Qt::Key_F1);
        QCOMPARE(fixture.form().findChild<QWidget*>(QStringLiteral("PreviewWindow")), nullptr);
        QCOMPARE(fixture.form().helpViewer(), nullptr);
    });
    ModalBoxCloser boxes;
    tondril::runRename(fixture.form().runRequest(), fixture.host(), fileSystem, {},
                       tondril::localTimeOfDay());
    QVERIFY2(acted, "the run never reached its first move");
    // Once the lists are read again; Undo and Redo then follow the run's own journal.
    fixture.waitForLists();
    for (const auto& [entry, enabled] : before) {
        if (entry != fixture.undoAction() && entry != fixture.redoAction()) {
            QCOMPARE(entry->isEnabled(), enabled);
        }
    }
}

QTEST_MAIN(RunHoldTest)
#include "run_hold_test.moc"
