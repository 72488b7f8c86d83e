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
    void ordersByEveryCharacterOfAName_data();
    void ordersByEveryCharacterOfAName();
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

// A byte-order mark is a character of the name wherever it stands: the text shown and the
// sort key keep it, so a name that starts with one is not sorted among those without it.
void LocaleOrderTest::ordersByEveryCharacterOfAName_data() {
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QList<std::uint32_t>>("order");
    QTest::addColumn<QList<qsizetype>>("lengths");
    const QByteArray mark = "\xef\xbb\xbf";
    QTest::newRow("leading mark") << QByteArrayList{mark + "a", "b", "a"}
                                  << QList<std::uint32_t>{2, 1, 0} << QList<qsizetype>{2, 1, 1};
    QTest::newRow("two leading marks")
        << QByteArrayList{mark + mark + "a", mark + "a", "a"} << QList<std::uint32_t>{2, 1, 0}
        << QList<qsizetype>{3, 2, 1};
    QTest::newRow("mark alone") << QByteArrayList{mark, "z"} << QList<std::uint32_t>{1, 0}
                                << QList<qsizetype>{1, 1};
    QTest::newRow("mark inside") << QByteArrayList{"a" + mark + "b", "ab"}
                                 << QList<std::uint32_t>{1, 0} << QList<qsizetype>{3, 2};
    QTest::newRow("mark before bad bytes") << QByteArrayList{mark + "\xff", "\xff"}
                                           << QList<std::uint32_t>{0, 1} << QList<qsizetype>{2, 1};
}

void LocaleOrderTest::ordersByEveryCharacterOfAName() {
    QFETCH(QByteArrayList, names);
    QFETCH(QList<std::uint32_t>, order);
    QFETCH(QList<qsizetype>, lengths);
    tondril::NameList list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::string_view name(names[i].constData(),
                                    static_cast<std::size_t>(names[i].size()));
        list.append(name);
        QCOMPARE(tondril::displayText(name).size(), lengths[i]);
    }
    // The C locale orders by code points, where U+FEFF comes after every letter above.
    const std::vector<std::uint32_t> sorted = tondril::localeOrder(list, QLocale::c());
    QCOMPARE(QList<std::uint32_t>(sorted.begin(), sorted.end()), order);
}

QTEST_MAIN(LocaleOrderTest)
#include "locale_order_test.moc"
