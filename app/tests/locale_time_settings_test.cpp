// The time settings read from a locale's own formats.
#include "app/shared/locale_time_settings.hpp"
#include "engine/run/backup.hpp"

#include <QTest>

// Each row pairs a locale with the backup folder name expected for 14:05:09 in that locale.
class LocaleTimeSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEachShape_data();
    void readsEachShape();
};

// The rows cover 24-hour and 12-hour clocks, a marker before the hour, a dot separator and C. In
// the 12-hour shapes, hour 14 shows as an unpadded "2".
void LocaleTimeSettingsTest::readsEachShape_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("folder");
    QTest::newRow("German, 24-hour") << "de_DE"
                                     << "Tondril-14-05-09";
    QTest::newRow("US English, 12-hour") << "en_US"
                                         << "Tondril-2-05-09 PM";
    QTest::newRow("Korean, marker first") << "ko_KR"
                                          << "Tondril-오후 2-05-09";
    QTest::newRow("Finnish, dot separator") << "fi_FI"
                                            << "Tondril-14.05.09";
    QTest::newRow("C") << "C"
                       << "Tondril-14-05-09";
}

void LocaleTimeSettingsTest::readsEachShape() {
    QFETCH(QString, locale);
    QFETCH(QString, folder);
    const tondril::TimeSettings settings = tondril::timeSettingsOf(QLocale(locale));
    // {14, 5, 9} is hour, minute and second, as the expected names show; minutes and seconds are
    // padded to two digits.
    QCOMPARE(QString::fromStdString(tondril::backupFolderName(settings, {14, 5, 9})), folder);
}

QTEST_MAIN(LocaleTimeSettingsTest)
#include "locale_time_settings_test.moc"
