// The window grows no larger than what shows every control, so that a maximise and tiling
// window managers keep it there; it can still be made smaller, with scroll bars.
#include "app/tests/window_fixture.hpp"

#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class WindowSizeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }

    void theLargestSizeShowsEveryControl();
};

void WindowSizeTest::theLargestSizeShowsEveryControl() {
    WindowFixture fixture;
    QWidget& form = fixture.form();
    const int menu = fixture.menuBar()->height();
    const QSize opened(413, 370 + menu);
    QCOMPARE(form.size(), opened);
    QCOMPARE(form.maximumSize(), opened);
    form.resize(2560, 1579);
    QCOMPARE(form.size(), opened);

    auto* area = form.findChild<QScrollArea*>(QStringLiteral("ScrollArea"));
    form.resize(300, 200);
    QTRY_COMPARE(form.size(), QSize(300, 200));
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
}

QTEST_MAIN(WindowSizeTest)
#include "window_size_test.moc"
