// Every text of the window, its menus, the help window and the error box stands out from
// what is behind it by at least 4.5:1 under a light, a dark and a high-contrast palette,
// and so do the drawn focus frames. A picture of the window under each palette goes to
// TONDRIL_ARTEFACTS.
#include "app/shared/window_palette.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "app/window/help_viewer.hpp"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

QPalette paletteOf(const QColor& window, const QColor& text, const QColor& light,
                   const QColor& base, const QColor& tipBase, const QColor& tipText,
                   const QColor& highlight, const QColor& highlighted) {
    // QPalette's nine-colour constructor takes WindowText, Button, Light, Dark, Mid, Text,
    // BrightText, Base and Window in that order. Buttons get the window's colour, Dark and Mid are
    // shades of it, and one colour serves as both WindowText and Text.
    QPalette palette(text, window, light, window.darker(150), window.darker(120), text, light, base,
                     window);
    palette.setColor(QPalette::ToolTipBase, tipBase);
    palette.setColor(QPalette::ToolTipText, tipText);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlighted);
    // The link is the highlight made lighter, so whether it reads on Base depends on the palette;
    // the help viewer check measures it.
    palette.setColor(QPalette::Link, highlight.lighter(150));
    return palette;
}

// As qt6ct's "darker" scheme has it: light grey text on dark grey.
QPalette darkPalette() {
    return paletteOf(QColor(0x42, 0x42, 0x42), QColor(0xd0, 0xd0, 0xd0), QColor(0x6b, 0x6b, 0x6b),
                     QColor(0x2b, 0x2b, 0x2b), QColor(0xff, 0xff, 0xdc), Qt::black,
                     QColor(0x30, 0x60, 0xa0), Qt::white);
}

// A high-contrast scheme: white text on black, a white Light colour.
QPalette highContrastPalette() {
    // White text on a black window fails the ordinary light test, since the text is the lighter of
    // the two. The window therefore keeps its black background rather than taking the white Light
    // colour.
    return paletteOf(Qt::black, Qt::white, Qt::white, Qt::black, Qt::black, Qt::white,
                     QColor(0x00, 0xff, 0xff), Qt::black);
}

using Pair = std::pair<QPalette::ColorRole, QPalette::ColorRole>;

// Each text role of a widget over the role behind it.
void checkContrast(const QWidget& widget, std::initializer_list<Pair> pairs) {
    const QPalette& palette = widget.palette();
    for (const auto& [text, background] : pairs) {
        // Roles are read from the widget's own palette, so what is measured is what the window's
        // colouring gave the widget, not what was set on the application.
        const double ratio = tondril::contrastRatio(palette.color(text), palette.color(background));
        const QString what = QStringLiteral("%1 (%2): text role %3 on role %4 is %5:1")
                                 .arg(widget.objectName(), widget.metaObject()->className())
                                 .arg(text)
                                 .arg(background)
                                 .arg(ratio, 0, 'f', 2);
        // On failure QVERIFY2 returns from this helper, leaving the pairs after it unchecked. The
        // message gives the roles as enum numbers and the ratio to two places.
        QVERIFY2(ratio >= tondril::readableContrast, qPrintable(what));
    }
}

// The least contrast of the pixels a focus frame adds against what was there before.
double focusFrameContrast(QWidget& control, QWidget& elsewhere) {
    // Focus goes elsewhere first so the first picture has no frame; the two grabs then differ only
    // where gaining focus painted.
    elsewhere.setFocus();
    const QImage before = control.grab().toImage();
    control.setFocus();
    const QImage after = control.grab().toImage();
    double least = 21;
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                // Each changed pixel is compared with what it covered, so the value is the frame
                // colour's contrast against the control beneath it.
                least = std::min(least, tondril::contrastRatio(QColor(before.pixel(x, y)),
                                                               QColor(after.pixel(x, y))));
            }
        }
    }
    // With no changed pixel the result is 0, not the starting 21, so a control that shows no focus
    // at all fails the caller's 4.5 check.
    return changed == 0 ? 0 : least;
}

// The preview's rows, the kept ones included, its titles, its count and its switch.
void checkPreview(WindowFixture& fixture) {
    QWidget& form = fixture.form();
    fixture.patternEdit()->setText(QStringLiteral("*"));
    fixture.selectAllFiles(); // every file keeps its name
    fixture.previewAction()->trigger();
    auto* table = form.findChild<QTableView*>(QStringLiteral("PreviewTable"));
    QVERIFY(table != nullptr && table->isVisible());
    // QTRY polls with the event loop running, so it waits for rows the preview fills after
    // trigger() returns.
    QTRY_VERIFY(table->model()->rowCount() > 0);
    checkContrast(*table, {{QPalette::Text, QPalette::Base},
                           {QPalette::HighlightedText, QPalette::Highlight}});
    checkContrast(*table->horizontalHeader(), {{QPalette::ButtonText, QPalette::Button}});
    for (const char* name : {"PreviewCount", "KeptOnly"}) {
        checkContrast(*form.findChild<QWidget*>(QString::fromLatin1(name)),
                      {{QPalette::WindowText, QPalette::Window}});
    }
    // Cells that carry their own foreground brush are the rows that stand back, and each must
    // reach readableContrast on Base. anyQuiet makes the check fail when no row has such a brush,
    // instead of passing with nothing measured.
    const QColor base = table->palette().color(QPalette::Base);
    bool anyQuiet = false;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QVariant brush = table->model()->index(row, column).data(Qt::ForegroundRole);
            if (!brush.isValid()) {
                continue;
            }
            anyQuiet = true;
            const double ratio = tondril::contrastRatio(brush.value<QBrush>().color(), base);
            QVERIFY2(
                ratio >= tondril::readableContrast,
                qPrintable(QStringLiteral("a kept row, column %1: %2:1").arg(column).arg(ratio)));
        }
    }
    QVERIFY2(anyQuiet, "no row of the preview stands back");
    table->window()->close();
}

} // namespace

class ColoursTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }
    // Each test leaves the style's standard palette behind, so a dark palette from one case does
    // not carry into the next.
    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void everyTextStandsOut_data();
    void everyTextStandsOut();
    void anOrdinaryLightPaletteKeepsTheLook();
    void aPaletteChangedWhileOpenColoursTheWindowAnew();
};

void ColoursTest::everyTextStandsOut_data() {
    QTest::addColumn<QPalette>("palette");
    // The standard palette is the ordinary light case, where the window takes the Light colour and
    // the status line turns olive.
    QTest::newRow("default") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("high contrast") << highContrastPalette();
}

void ColoursTest::everyTextStandsOut() {
    QFETCH(QPalette, palette);
    // Set before the fixture builds the window, so the window's colouring reads this palette from
    // the start.
    QApplication::setPalette(palette);
    WindowFixture fixture({"a.txt"});
    QWidget& form = fixture.form();
    form.activateWindow();
    // The focus-frame checks need an active window. The start-number bar draws its frame only
    // while hasFocus() is true, and no widget of an inactive window has focus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (const QString artefacts = qEnvironmentVariable("TONDRIL_ARTEFACTS"); !artefacts.isEmpty()) {
        QDir().mkpath(artefacts);
        // The data tag names the file, with spaces turned into dashes: "high contrast" is saved as
        // window-high-contrast.png.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        QVERIFY(form.grab().save(QStringLiteral("%1/window-%2.png").arg(artefacts, name)));
    }
    for (QWidget* label : std::initializer_list<QWidget*>{
             fixture.filterLabel(), fixture.patternLabel(), fixture.backupOffLabel(),
             fixture.startNumberLabel(), fixture.startNumberPanel()}) {
        checkContrast(*label, {{QPalette::WindowText, QPalette::Window}});
    }
    // The menu bar's titles are drawn on the window's background, the menus' entries on
    // their own.
    checkContrast(*fixture.menuBar(), {{QPalette::ButtonText, QPalette::Window},
                                       {QPalette::HighlightedText, QPalette::Highlight}});
    for (QWidget* menu : std::initializer_list<QWidget*>{fixture.fileMenu(), fixture.helpMenu()}) {
        checkContrast(*menu, {{QPalette::WindowText, QPalette::Window},
                              {QPalette::Text, QPalette::Base},
                              {QPalette::HighlightedText, QPalette::Highlight}});
    }
    for (QWidget* box : std::initializer_list<QWidget*>{fixture.patternEdit(), fixture.filterEdit(),
                                                        fixture.statusLine(), fixture.folderList(),
                                                        fixture.fileList()}) {
        checkContrast(*box, {{QPalette::Text, QPalette::Base},
                             {QPalette::HighlightedText, QPalette::Highlight}});
    }
    // The check box is measured on both pairs, so the test holds whichever of them the style draws
    // it with.
    checkContrast(*fixture.backupOffCheckBox(),
                  {{QPalette::Text, QPalette::Base}, {QPalette::WindowText, QPalette::Window}});
    checkContrast(*fixture.okButton(), {{QPalette::ButtonText, QPalette::Button}});
    tondril::DriveComboBox* drives = fixture.driveList();
    checkContrast(*drives, {{QPalette::ButtonText, QPalette::Button}});
    // The drop-down list's view is a widget of its own, so its palette is checked apart from the
    // closed box.
    checkContrast(*drives->view(), {{QPalette::Text, QPalette::Base},
                                    {QPalette::HighlightedText, QPalette::Highlight}});
    QVERIFY2(focusFrameContrast(*fixture.startNumberBar(), *fixture.patternEdit()) >=
                 tondril::readableContrast,
             "the start-number arrows' focus frame");
    QVERIFY2(focusFrameContrast(*fixture.statusLine(), *fixture.patternEdit()) >=
                 tondril::readableContrast,
             "the status line's focus frame");

    fixture.helpAction()->trigger();
    auto* help = form.findChild<tondril::HelpViewer*>();
    QVERIFY(help != nullptr && help->isVisible());
    checkContrast(*help->browser(),
                  {{QPalette::Text, QPalette::Base}, {QPalette::Link, QPalette::Base}});
    help->close();

    checkPreview(fixture);

    // The box is never shown; only its palette is read. As a window of its own, it takes that
    // palette from the application rather than from the form.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tondril"),
                    QStringLiteral("E/A-Fehler 1000."), QMessageBox::Ok, &form);
    checkContrast(box, {{QPalette::WindowText, QPalette::Window}});
    checkContrast(*box.button(QMessageBox::Ok), {{QPalette::ButtonText, QPalette::Button}});
}

void ColoursTest::anOrdinaryLightPaletteKeepsTheLook() {
    const QPalette light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);
    // Built after the palette is set, so the window's colouring has already read it and no waiting
    // is needed.
    WindowFixture fixture;
    QWidget& form = fixture.form();
    // Under an ordinary light palette the window's background is the palette's Light colour, not
    // its Window colour.
    QCOMPARE(form.palette().color(QPalette::Window), light.color(QPalette::Light));
    auto* status = fixture.statusLine();
    QCOMPARE(status->palette().color(QPalette::Base), QColor(128, 128, 0));
    // The tooltip background, light yellow, reaches only 4.1:1 on olive: the status text
    // is the tooltip text instead.
    QVERIFY(tondril::contrastRatio(light.color(QPalette::ToolTipBase), QColor(128, 128, 0)) < 4.5);
    QCOMPARE(status->palette().color(QPalette::Text), light.color(QPalette::ToolTipText));
}

void ColoursTest::aPaletteChangedWhileOpenColoursTheWindowAnew() {
    WindowFixture fixture;
    QWidget& form = fixture.form();
    const QPalette dark = darkPalette();
    // Set after the window exists, so the change reaches it as an event, and QTRY waits for the
    // window to be coloured anew.
    QApplication::setPalette(dark);
    // Its text is lighter than its window, so the dark palette is not an ordinary light one, and
    // the window keeps the palette's own Window colour.
    QTRY_COMPARE(form.palette().color(QPalette::Window), dark.color(QPalette::Window));
    auto* status = fixture.statusLine();
    // Under any palette that is not ordinary light, the status line's background is the tooltip
    // background, here a pale yellow.
    QCOMPARE(status->palette().color(QPalette::Base), dark.color(QPalette::ToolTipBase));
}

QTEST_MAIN(ColoursTest)
#include "colours_test.moc"
