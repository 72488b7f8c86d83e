// Every text of the window shows whole, descenders included, whatever face fontconfig
// takes for sans-serif: run once as the machine has it and once under a private
// configuration for each of two other default faces (TONDRIL_DEFAULT_SANS says which).
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"
#include "app/tests/window_fixture.hpp"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

class FontsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTextFitsItsControl();
};

void FontsTest::initTestCase() {
    QApplication::setApplicationName(QStringLiteral("Tondril"));
    const QString wanted = qEnvironmentVariable("TONDRIL_DEFAULT_SANS");
    if (!wanted.isEmpty()) {
        // The private configuration is in force: the default face is another one.
        QFont sans(QStringLiteral("sans-serif"));
        QCOMPARE(QFontInfo(sans).family(), wanted);
    }
}

void FontsTest::everyTextFitsItsControl() {
    WindowFixture fixture({"Ärger numbering.jpg", "gyp.txt"});
    tondril::MainWindow& form = fixture.form();
    const auto fits = [](const QWidget* control, const QString& text, int width, int height) {
        const QFontInfo face(control->font());
        QVERIFY2(face.family() == QStringLiteral("DejaVu Sans"),
                 qPrintable(control->objectName() + " in " + face.family()));
        const QFontMetrics metrics(control->font());
        QVERIFY2(metrics.height() <= height, qPrintable(QStringLiteral("%1: lines of %2 in %3")
                                                            .arg(control->objectName())
                                                            .arg(metrics.height())
                                                            .arg(height)));
        QVERIFY2(metrics.horizontalAdvance(text) <= width,
                 qPrintable(control->objectName() + ": " + text));
    };
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        const QRect inside = label->contentsRect();
        fits(label, label->text(), inside.width(), inside.height());
    }
    for (const QLineEdit* box : form.findChildren<QLineEdit*>()) {
        const QRect inside = box->contentsRect();
        fits(box, box->text(), inside.width(), inside.height());
    }
    fits(fixture.okButton(), fixture.okButton()->text(), fixture.okButton()->width(),
         fixture.okButton()->height());
    for (const QListView* list : {static_cast<QListView*>(fixture.fileList()),
                                  static_cast<QListView*>(fixture.folderList())}) {
        const QRect line = list->visualRect(list->model()->index(0, 0));
        fits(list, list->model()->index(0, 0).data().toString(), list->viewport()->width(),
             line.height());
    }
    for (const QAction* menu : fixture.menuBar()->actions()) {
        const QRect place = fixture.menuBar()->actionGeometry(const_cast<QAction*>(menu));
        fits(fixture.menuBar(), menu->text().remove('&'), place.width(), place.height());
    }
    // A taller menu bar never takes the client area from the controls.
    QCOMPARE(form.centralWidget()->size(), QSize(413, 370));
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
