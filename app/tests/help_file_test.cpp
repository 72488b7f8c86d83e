// What users read names everything they can choose: every entry of the Edit menu with its
// key, and every option of the command line, in the help file and in the manual page.
#include "app/window/edit_menu.hpp"
#include "engine/fs/posix_file_system.hpp"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class HelpFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesEveryEntryOfTheEditMenu_data();
    void namesEveryEntryOfTheEditMenu();
    void namesEveryOption_data();
    void namesEveryOption();

private:
    static QString helpFile();
    static QString manualPage();
    static void addDocuments();
};

QString HelpFileTest::helpFile() {
    QFile file(QStringLiteral(TONDRIL_SOURCE_DIR "/docs/tondril.hlp"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The page as roff source, with its escaped hyphens plain.
QString HelpFileTest::manualPage() {
    QFile file(QStringLiteral(TONDRIL_SOURCE_DIR "/docs/tondril.1"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

void HelpFileTest::addDocuments() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("name");
}

void HelpFileTest::namesEveryEntryOfTheEditMenu_data() {
    addDocuments();
    tondril::PosixFileSystem fileSystem;
    const tondril::EditMenu menu(fileSystem, std::string(), nullptr);
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const QString entry = action->text().remove(QLatin1Char('&'));
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        QVERIFY2(!key.isEmpty(), qPrintable(entry + " has no key"));
        for (const QString& name : {entry, key}) {
            QTest::addRow("help: %s", qPrintable(name)) << helpFile() << name;
            QTest::addRow("manual page: %s", qPrintable(name)) << manualPage() << name;
        }
    }
}

void HelpFileTest::namesEveryEntryOfTheEditMenu() {
    QFETCH(QString, document);
    QFETCH(QString, name);
    QVERIFY2(document.contains(name), qPrintable(name + " is not named"));
}

// The options as the program's own --help lists them: the long ones in both, the short
// ones in the manual page, which lists every option.
void HelpFileTest::namesEveryOption_data() {
    addDocuments();
    QProcess program;
    program.start(QStringLiteral(TONDRIL_BINARY), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(60000));
    const QString usage = QString::fromUtf8(program.readAllStandardOutput());
    const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    QStringList seen;
    for (const QString& line : usage.split(QLatin1Char('\n'))) {
        // Only the lines that list an option, not the prose around them.
        if (!line.startsWith(QStringLiteral("  -"))) {
            continue;
        }
        auto matches = option.globalMatch(line.section(QStringLiteral("  "), 1, 1));
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1);
            if (seen.contains(name)) {
                continue;
            }
            seen << name;
            if (name.startsWith(QStringLiteral("--"))) {
                QTest::addRow("help: %s", qPrintable(name)) << helpFile() << name;
            }
            QTest::addRow("manual page: %s", qPrintable(name)) << manualPage() << name;
        }
    }
    QVERIFY2(seen.contains(QStringLiteral("--rename")), qPrintable(usage));
}

void HelpFileTest::namesEveryOption() {
    QFETCH(QString, document);
    QFETCH(QString, name);
    // A name that stands alone: --redo is not found inside --redone.
    const QRegularExpression alone(
        QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(name)));
    QVERIFY2(document.contains(alone), qPrintable(name + " is not named"));
}

QTEST_MAIN(HelpFileTest)
#include "help_file_test.moc"
