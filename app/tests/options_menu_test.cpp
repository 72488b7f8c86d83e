// Options: each choice checked in its menu, shown in the main window and named in the
// preview while it is on, and kept between starts in a settings file that is read back
// safely whatever stands there.
#include "app/preview/preview_window.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "app/window/find_replace_dialog.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

// Collects the object names of the checked actions under the Options menu, skipping unnamed ones,
// and sorts them so that comparisons do not depend on menu order.
QStringList checkedEntries(const WindowFixture& fixture) {
    QStringList checked;
    for (QAction* entry : fixture.control<QMenu>("OptionsMenu")->findChildren<QAction*>()) {
        if (entry->isChecked() && !entry->objectName().isEmpty()) {
            checked << entry->objectName();
        }
    }
    checked.sort();
    return checked;
}

const QStringList defaults{"DigitsNone", "ExtensionKeep", "OrderName"};

// Options > Find and Replace with these texts, and OK. Returns the text of the error box
// it showed, if any; the dialog then stays open until the test closes it.
QString chooseFindAndReplace(WindowFixture& fixture, const QString& find,
                             const QString& replaceWith) {
    fixture.control<QAction>("FindAndReplace")->trigger();
    auto* dialog = fixture.form().findChild<tondril::FindReplaceDialog*>();
    if (dialog == nullptr || !dialog->isVisible()) {
        return QStringLiteral("no dialog");
    }
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(find);
    dialog->findChild<QLineEdit*>(QStringLiteral("ReplaceWithText"))->setText(replaceWith);
    QString said;
    // Set before the click: a modal box opened by OK runs its own event loop, where this zero-time
    // timer records the box's text and accepts it so that click() returns. With no box, said stays
    // empty.
    QTimer::singleShot(0, dialog, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return said;
}

// Where every control of the window stands, and the area under the menu bar.
std::map<QString, QRect> layoutOf(WindowFixture& fixture) {
    // Keyed by object name, so controls that share a name share one entry, and the last one found
    // is kept.
    std::map<QString, QRect> places;
    const auto* canvas = fixture.form().findChild<QScrollArea*>()->widget();
    for (const QWidget* control : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        places[control->objectName()] = control->geometry();
    }
    places[QStringLiteral("client area")] = fixture.form().centralWidget()->geometry();
    return places;
}

} // namespace

class OptionsMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }
    // Each test with a config folder of its own; journals in one of the test's own.
    void init() {
        // Replacing the pointer deletes the previous test's folder, so no settings carry over
        // between tests; the variables are set before the test builds any window.
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
    }

    void choicesAreShownKeptAndNamedInThePreview();
    void theRunDoesWhatTheMenuChose_data();
    void theRunDoesWhatTheMenuChose();
    void aSettingsFileThatCannotBeTakenLeavesTheDefaults_data();
    void aSettingsFileThatCannotBeTakenLeavesTheDefaults();
    void findAndReplaceRefusesWhatNoNameHolds_data();
    void findAndReplaceRefusesWhatNoNameHolds();

private:
    [[nodiscard]] QString settingsPath() const { return config_->filePath("tondril/settings"); }

    std::unique_ptr<QTemporaryDir> config_;
    QTemporaryDir state_;
};

void OptionsMenuTest::choicesAreShownKeptAndNamedInThePreview() {
    // Sorted, as checkedEntries returns them; "FindAndReplace" counts as checked once a find text
    // has been accepted.
    const QStringList chosen{"Digits3", "ExtensionLower", "FindAndReplace", "OrderNatural"};
    const QString said = "Options: natural order, 3 digits, extension in lower case, "
                         "\"IMG_\" replaced by \"\"";
    std::map<QString, QRect> plainLayout;
    {
        WindowFixture fixture({"IMG_0001.JPG"});
        fixture.form().show();
        auto* inEffect = fixture.control<QLabel>("ChoicesInEffect");
        QCOMPARE(checkedEntries(fixture), defaults);
        QVERIFY(!inEffect->isVisible());
        QVERIFY(!QFile::exists(settingsPath())); // nothing written before a choice
        plainLayout = layoutOf(fixture);

        for (const char* name : {"OrderNatural", "Digits3", "ExtensionLower"}) {
            fixture.control<QAction>(name)->trigger();
        }
        // An empty result means no error box appeared.
        QCOMPARE(chooseFindAndReplace(fixture, QStringLiteral("IMG_"), QString()), QString());
        QCOMPARE(checkedEntries(fixture), chosen);
        QVERIFY(inEffect->isVisible());
        QCOMPARE(inEffect->toolTip(), said);
        QCOMPARE(layoutOf(fixture), plainLayout); // every control where it was

        fixture.selectAllFiles();
        fixture.previewAction()->trigger();
        auto* named = fixture.form().findChild<QLabel*>(QStringLiteral("PreviewChoices"));
        QVERIFY(named->isVisible());
        // mid(9) drops "Options: ", which is nine characters, so the preview names the same
        // choices after its own lead-in and ends with a full stop.
        QCOMPARE(named->text(), "Options in effect: " + said.mid(9) + ".");
        // Written whole, under the one name.
        QCOMPARE(QDir(config_->filePath("tondril")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings"});
        // Others may neither read nor write the file: masking the permissions to those two bits
        // must leave nothing.
        QCOMPARE(QFileInfo(settingsPath()).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }
    {
        WindowFixture again({"IMG_0001.JPG"}); // the next start
        again.form().show();
        QCOMPARE(checkedEntries(again), chosen);
        QCOMPARE(again.control<QLabel>("ChoicesInEffect")->toolTip(), said);
        // A file read back whole leaves the status line empty, unlike the notes checked in the
        // damaged-file rows.
        QVERIFY(again.statusLine()->text().isEmpty());
        QCOMPARE(layoutOf(again), plainLayout);
        again.control<QAction>("ClearOptions")->trigger();
        QCOMPARE(checkedEntries(again), defaults);
        QVERIFY(!again.control<QLabel>("ChoicesInEffect")->isVisible());
    }
    // A third start still has the defaults, so clearing lasted past the program's end.
    WindowFixture cleared;
    QCOMPARE(checkedEntries(cleared), defaults);
}

void OptionsMenuTest::theRunDoesWhatTheMenuChose_data() {
    QTest::addColumn<QStringList>("entries"); // chosen in the menu, in this order
    QTest::addColumn<QString>("find");        // for Find and Replace, unless empty
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines"); // the file list with the choices, before the run
    QTest::addColumn<QStringList>("after"); // the file list after the run, from the start
    QStringList holidays;
    QStringList trips;
    // Days run from 1 to 12: the holidays are unpadded and the trips are padded to two digits,
    // because 12 needs two and DigitsAuto pads to the largest need.
    for (int day = 1; day <= 12; ++day) {
        holidays << QStringLiteral("Holiday-%1").arg(day);
        trips << QStringLiteral("Trip-%1").arg(day, 2, 10, QLatin1Char('0'));
    }
    // With natural order the list keeps Holiday-1 … Holiday-12 as given, and "Trip-#" numbers them
    // in that order, so Holiday-10 becomes Trip-10 and not Trip-02.
    QTest::newRow("natural order and zeros as the largest needs")
        << QStringList{"OrderNatural", "DigitsAuto"} << QString() << "Trip-#" << holidays
        << holidays << trips;
    QTest::newRow("the extension in lower case")
        << QStringList{"ExtensionLower"} << QString() << "#" << QStringList{"IMG_0001.JPG"}
        << QStringList{"IMG_0001.JPG"} << QStringList{"1.jpg"};
    // There is no menu entry, only Find and Replace: with pattern "*", the new name is the old one
    // with "IMG_" taken out.
    QTest::newRow("IMG_ taken out") << QStringList{} << "IMG_"
                                    << "*" << QStringList{"IMG_0001.JPG"}
                                    << QStringList{"IMG_0001.JPG"} << QStringList{"0001.JPG"};
}

// Chosen in the menu, the preview foretells it, the run does it, Undo gives every name back.
void OptionsMenuTest::theRunDoesWhatTheMenuChose() {
    QFETCH(QStringList, entries);
    QFETCH(QString, find);
    QFETCH(QString, pattern);
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, after);
    WindowFixture fixture(files);
    fixture.form().show();
    for (const QString& name : entries) {
        fixture.control<QAction>(name.toLatin1().constData())->trigger();
    }
    if (!find.isEmpty()) {
        QCOMPARE(chooseFindAndReplace(fixture, find, QString()), QString());
    }
    // QTRY_COMPARE retries until the lists match or its timeout ends, so a list that is refilled
    // after the choices still passes.
    QTRY_COMPARE(fixture.fileLines(), lines);
    fixture.patternEdit()->setText(pattern);
    fixture.backupOffCheckBox()->setChecked(true);
    fixture.selectAllFiles();
    fixture.previewAction()->trigger();
    const tondril::PreviewModel& model =
        fixture.form().findChild<tondril::PreviewWindow*>()->model();
    // The preview shows one row per file.
    QTRY_COMPARE(model.rowCount(), static_cast<int>(files.size()));
    // The new names are read in row order and must equal after exactly, order included.
    QStringList foretold;
    for (int row = 0; row < model.rowCount(); ++row) {
        foretold << QString::fromStdString(model.newName(row));
    }
    QCOMPARE(foretold, after);
    fixture.pressOk();
    // The directory listing and the expected list are both sorted, because only the set of names
    // on disk is checked.
    QStringList onDisk = QDir(fixture.path(".")).entryList(QDir::Files);
    QStringList expected = after;
    onDisk.sort();
    expected.sort();
    QCOMPARE(onDisk, expected);
    QVERIFY(fixture.undoAction()->isEnabled());
    // Created before Undo, so any message box that Undo shows is answered with OK instead of
    // blocking the trigger; a modal window of any other kind is closed.
    ModalBoxCloser closer;
    fixture.undoAction()->trigger();
    onDisk = QDir(fixture.path(".")).entryList(QDir::Files);
    onDisk.sort();
    QStringList before = files;
    before.sort();
    QCOMPARE(onDisk, before);
}

void OptionsMenuTest::aSettingsFileThatCannotBeTakenLeavesTheDefaults_data() {
    QTest::addColumn<QString>("kind"); // file, folder or fifo
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("note");
    const QString damaged = "The settings file is damaged: the options are as at first.";
    const QString unreadable = "The settings file cannot be read: the options are as at first.";
    QTest::newRow("empty") << "file" << QByteArray() << damaged;
    // The length 7 is given because the bytes hold NULs, where the one-argument constructor would
    // stop. The literal is split because "E" and "F" are hex digits that "\x7f" would otherwise
    // take in.
    QTest::newRow("bytes of no text") << "file"
                                      << QByteArray("\x7f"
                                                    "ELF\0\1\2",
                                                    7)
                                      << damaged;
    // The file ends in the middle of a value, with no newline.
    QTest::newRow("cut short") << "file" << QByteArray("tondril settings 1\ndigits au") << damaged;
    // The header line is the accepted one, so the fault lies in the value 9 alone.
    QTest::newRow("a value out of range")
        << "file" << QByteArray("tondril settings 1\ndigits 9\norder natural\n") << damaged;
    QTest::newRow("an unknown choice")
        << "file" << QByteArray("tondril settings 1\ncolour red\n") << damaged;
    // %2F is a percent-encoded slash, so a stored value is judged by what it decodes to, and a
    // slash to find is refused as it is in the dialog.
    QTest::newRow("a slash to find")
        << "file" << QByteArray("tondril settings 1\nfind a%2Fb\nreplace-with \n") << damaged;
    // A different version number gets a note of its own rather than the damaged one.
    QTest::newRow("another version")
        << "file" << QByteArray("tondril settings 2\ndigits 3\norder natural\n")
        << "The settings file is of another version of Tondril: the options are as at first.";
    // A folder or a FIFO where the file should be is reported as unreadable rather than damaged.
    QTest::newRow("a folder in its place") << "folder" << QByteArray() << unreadable;
    QTest::newRow("a FIFO in its place") << "fifo" << QByteArray() << unreadable;
}

// The window opens as without a choice, says so in its status line, and a choice made
// then is written over what stood there.
void OptionsMenuTest::aSettingsFileThatCannotBeTakenLeavesTheDefaults() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, note);
    // The config folder is new for each test, so the program's own folder is made first.
    QVERIFY(QDir(config_->path()).mkdir(QStringLiteral("tondril")));
    if (kind == "file") {
        writeFile(settingsPath(), content);
    } else if (kind == "folder") {
        QVERIFY(QDir(config_->path()).mkdir(QStringLiteral("tondril/settings")));
    } else {
        // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer opens it,
        // so the window must reach its note without stalling on one.
        QCOMPARE(::mkfifo(settingsPath().toLocal8Bit().constData(), 0600), 0);
    }
    WindowFixture fixture;
    QCOMPARE(checkedEntries(fixture), defaults);
    // isVisibleTo checks the label against the form whether or not the form is on screen, and this
    // test never shows the form.
    QVERIFY(!fixture.control<QLabel>("ChoicesInEffect")->isVisibleTo(&fixture.form()));
    QCOMPARE(fixture.statusLine()->text(), note);
    // Only a plain file is written over; the folder and FIFO rows stop at the note.
    if (kind == "file") {
        fixture.control<QAction>("OrderNatural")->trigger();
        QVERIFY(readFile(settingsPath()).startsWith("tondril settings 1\n"));
    }
}

void OptionsMenuTest::findAndReplaceRefusesWhatNoNameHolds_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceWith");
    QTest::newRow("a slash to find") << "a/b"
                                     << "";
    QTest::newRow("a slash to put in") << "IMG_"
                                       << "x/";
    QTest::newRow("a NUL to find") << QString(QChar(0)) << "";
    QTest::newRow("a NUL to put in") << "a" << QStringLiteral("b%1").arg(QChar(0));
}

void OptionsMenuTest::findAndReplaceRefusesWhatNoNameHolds() {
    QFETCH(QString, find);
    QFETCH(QString, replaceWith);
    WindowFixture fixture;
    fixture.form().show();
    QVERIFY(chooseFindAndReplace(fixture, find, replaceWith)
                .startsWith(QStringLiteral("A name cannot hold a / or a NUL character")));
    auto* dialog = fixture.form().findChild<tondril::FindReplaceDialog*>();
    QVERIFY(dialog != nullptr && dialog->isVisible()); // to be mended, or cancelled
    // Cancelling must leave the defaults in place and write no settings file, so a refused entry
    // is never kept.
    dialog->reject();
    QCOMPARE(checkedEntries(fixture), defaults);
    QVERIFY(!QFile::exists(settingsPath()));
}

QTEST_MAIN(OptionsMenuTest)
#include "options_menu_test.moc"
