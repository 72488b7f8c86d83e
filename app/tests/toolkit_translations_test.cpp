// Under a German locale the toolkit's own texts are German, and Tondril's stay as they are.
#include "app/tests/window_fixture.hpp"
#include "app/window/toolkit_translations.hpp"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Runs with the toolkit's translations installed, then checks that the toolkit's own texts in a
// context menu are German while the window's own texts keep their English words.
class ToolkitTranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Skips the whole test unless the process already runs under a German locale; only then does
    // it install the translations, before any window is built.
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Tondril"));
        if (QLocale().language() != QLocale::German) {
            QSKIP("the test runs under LANGUAGE=de and LANG=de_DE.UTF-8");
        }
        tondril::installToolkitTranslations(*QCoreApplication::instance());
    }

    void theToolkitSpeaksGermanAndTondrilAsEver();
};

void ToolkitTranslationsTest::theToolkitSpeaksGermanAndTondrilAsEver() {
    WindowFixture fixture;
    auto* pattern = fixture.patternEdit();
    // The standard context menu is made by the toolkit, so its entries show whether the
    // translations took effect; the caller owns the menu, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(pattern->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // An entry such as "Text\tCtrl+Z" keeps only "Text", so the check does not depend on
            // how the shortcut is written.
            entries << action->text().section(QLatin1Char('\t'), 0, 0); // without the keys
        }
    }
    QVERIFY2(entries.contains(QStringLiteral("&Rückgängig")), qPrintable(entries.join('|')));
    QVERIFY2(entries.contains(QStringLiteral("Alles auswählen")), qPrintable(entries.join('|')));

    // Label, menu title and action are made by the window, and they stay in English under the
    // German locale.
    QCOMPARE(fixture.filterLabel()->text(), QStringLiteral("Filter:"));
    QCOMPARE(fixture.fileMenu()->title(), QStringLiteral("&File"));
    QCOMPARE(fixture.quitAction()->text(), QStringLiteral("&Quit"));
}

QTEST_MAIN(ToolkitTranslationsTest)
#include "toolkit_translations_test.moc"
