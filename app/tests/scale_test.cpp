// The window at the scale QT_SCALE_FACTOR gives it: each list keeps an edge that stands out
// from the window's background on all four sides, and the drive icons are drawn for the
// screen's pixels, never a smaller picture enlarged (and blurred) on the way. A picture of the
// window goes to TONDRIL_ARTEFACTS.
#include "app/tests/window_fixture.hpp"

#include <QComboBox>
#include <QDir>
#include <QTest>
#include <cmath>

namespace {

bool standsOut(QRgb pixel, QRgb background) {
    constexpr int least = 24;
    return std::abs(qRed(pixel) - qRed(background)) > least ||
           std::abs(qGreen(pixel) - qGreen(background)) > least ||
           std::abs(qBlue(pixel) - qBlue(background)) > least;
}

// Whether some line of device pixels within the list's outermost logical pixel on the
// given side stands out from the background along the whole side, corners left aside.
bool hasEdge(const QImage& canvas, QRect list, qreal scale, Qt::Edge side, QRgb background) {
    const bool vertical = side == Qt::LeftEdge || side == Qt::RightEdge;
    const int along0 =
        static_cast<int>(std::ceil(((vertical ? list.top() : list.left()) + 3) * scale));
    const int along1 =
        static_cast<int>(std::floor(((vertical ? list.bottom() : list.right()) - 2) * scale));
    const int outer = vertical ? (side == Qt::LeftEdge ? list.left() : list.right() + 1)
                               : (side == Qt::TopEdge ? list.top() : list.bottom() + 1);
    const int inward = side == Qt::LeftEdge || side == Qt::TopEdge ? 1 : -1;
    // The list's outermost device pixel: the first whose centre lies inside it.
    const qreal boundary = outer * scale - 0.5;
    const int first = static_cast<int>(inward > 0 ? std::ceil(boundary) : std::ceil(boundary) - 1);
    for (int step = 0; step <= static_cast<int>(std::ceil(scale)); ++step) {
        const int across = first + inward * step;
        bool whole = true;
        for (int along = along0; along < along1 && whole; ++along) {
            const QRgb pixel = vertical ? canvas.pixel(across, along) : canvas.pixel(along, across);
            whole = standsOut(pixel, background);
        }
        if (whole) {
            return true;
        }
    }
    return false;
}

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }

    void everyListKeepsAVisibleEdge();
    void driveIconsAreDrawnForTheScreen();
};

void ScaleTest::everyListKeepsAVisibleEdge() {
    WindowFixture fixture({"a.txt", "b.txt"});
    QWidget& form = fixture.form();
    const qreal scale = form.devicePixelRatioF();
    const QString artefacts = qEnvironmentVariable("TONDRIL_ARTEFACTS");
    if (!artefacts.isEmpty()) {
        QDir().mkpath(artefacts);
        QVERIFY(
            form.grab().save(QStringLiteral("%1/window-scale-%2.png").arg(artefacts).arg(scale)));
    }
    auto* drives = fixture.driveList();
    QWidget* canvas = drives->parentWidget();
    const QImage image = canvas->grab().toImage();
    QCOMPARE(image.width(), qRound(canvas->width() * scale));
    const QRgb background = form.palette().color(QPalette::Window).rgb();
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             fixture.driveList(), fixture.folderList(), fixture.fileList()}) {
        const QRect list = control->geometry();
        for (const auto& [side, sideName] :
             {std::pair{Qt::LeftEdge, "left"}, std::pair{Qt::RightEdge, "right"},
              std::pair{Qt::TopEdge, "top"}, std::pair{Qt::BottomEdge, "bottom"}}) {
            QVERIFY2(hasEdge(image, list, scale, side, background),
                     qPrintable(QStringLiteral("%1 has no %2 edge at scale %3")
                                    .arg(control->objectName(), QString::fromLatin1(sideName))
                                    .arg(scale)));
        }
    }
}

void ScaleTest::driveIconsAreDrawnForTheScreen() {
    WindowFixture fixture;
    auto* drives = fixture.driveList();
    const qreal scale = drives->devicePixelRatioF();
    const QSize logical = drives->iconSize();
    QVERIFY(drives->count() > 0);
    for (int row = 0; row < drives->count(); ++row) {
        const QIcon icon = drives->itemIcon(row);
        const QPixmap sharp = icon.pixmap(logical, scale);
        QCOMPARE(sharp.size(), logical * scale);
    }
}

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
