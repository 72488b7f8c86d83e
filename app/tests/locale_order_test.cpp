// The file list's order, made from sort keys kept in one block, is the order of the
// toolkit's own collator, case ignored, in every locale; equal names keep their order.
#include "app/shared/byte_text.hpp"
#include "app/shared/locale_order.hpp"

#include <QCollator>
#include <QTest>
#include <algorithm>
#include <numeric>

class LocaleOrderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ordersAsTheToolkitsCollator_data();
    void ordersAsTheToolkitsCollator();
};

void LocaleOrderTest::ordersAsTheToolkitsCollator_data() {
    QTest::addColumn<QString>("locale");
    for (const char* name : {"en_US", "de_DE", "sv_SE", "tr_TR", "ja_JP", "fr_CA"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void LocaleOrderTest::ordersAsTheToolkitsCollator() {
    QFETCH(QString, locale);
    const char* const names[] = {"b.txt",
                                 "B.txt",
                                 "a.txt",
                                 "\xc3\x84.txt",
                                 "\xc3\xa4.txt",
                                 "z.txt",
                                 "\xc3\xa5.txt",
                                 "o.txt",
                                 "1.txt",
                                 "10.txt",
                                 "2.txt",
                                 "_x",
                                 "-x",
                                 "x y",
                                 "cafe",
                                 "caf\xc3\xa9",
                                 "CAFE",
                                 "Z\xc3\xbcrich",
                                 "Zurich",
                                 "\xc3\x9f",
                                 "ss",
                                 "I",
                                 "\xc4\xb1",
                                 "\xc4\xb0stanbul",
                                 "istanbul",
                                 "\xff\xfe",
                                 "\xe6\x97\xa5\xe6\x9c\xac",
                                 "IMG_0001.JPG",
                                 "img_0001.jpg",
                                 "report.v2.final.pdf",
                                 "report.v10.final.pdf",
                                 "a.txt"};
    tondril::NameList list;
    for (const char* name : names) {
        list.append(name);
    }
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::uint32_t> expected(std::size(names));
    std::iota(expected.begin(), expected.end(), std::uint32_t{0});
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        return collator.compare(tondril::displayText(names[a]), tondril::displayText(names[b])) < 0;
    });
    QCOMPARE(tondril::localeOrder(list, QLocale(locale)), expected);
}

QTEST_MAIN(LocaleOrderTest)
#include "locale_order_test.moc"
