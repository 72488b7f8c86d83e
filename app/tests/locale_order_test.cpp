// The file list's order, made from sort keys kept in one block, is the order of the
// toolkit's own collator, case ignored, in every locale; equal names keep their order.
#include "app/shared/byte_text.hpp"
#include "app/shared/locale_order.hpp"

#include <QCollator>
#include <QTest>
#include <algorithm>
#include <numeric>

// Each _data slot fills a table, and the slot of the same name without the suffix runs once per
// row, reading the row back with QFETCH.
class LocaleOrderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ordersAsTheToolkitsCollator_data();
    void ordersAsTheToolkitsCollator();
    void ordersByEveryCharacterOfAName_data();
    void ordersByEveryCharacterOfAName();
    void naturalOrderComparesNumbersByValue_data();
    void naturalOrderComparesNumbersByValue();
};

// One row per locale, named by its code, so a failure shows which locale's collation it broke
// under.
void LocaleOrderTest::ordersAsTheToolkitsCollator_data() {
    QTest::addColumn<QString>("locale");
    for (const char* name : {"en_US", "de_DE", "sv_SE", "tr_TR", "ja_JP", "fr_CA"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// The expected order is computed from QCollator rather than written out, so the test follows the
// installed collation data and checks only that localeOrder agrees with it.
void LocaleOrderTest::ordersAsTheToolkitsCollator() {
    QFETCH(QString, locale);
    // The names mix case pairs, numbers that a byte sort would put as 1, 10, 2, punctuation,
    // spaces, a newline and "a.txt" twice. Literals are split where a hex digit follows a \x
    // escape, because "\x80b" would otherwise be read as one escape.
    const char* const names[] = {"b.txt", "B.txt", "a.txt", "\xc3\x84.txt", "\xc3\xa4.txt", "z.txt",
                                 "\xc3\xa5.txt", "o.txt", "1.txt", "10.txt", "2.txt", "_x", "-x",
                                 "x y", "cafe", "caf\xc3\xa9", "CAFE", "Z\xc3\xbcrich", "Zurich",
                                 "\xc3\x9f", "ss", "I", "\xc4\xb1", "\xc4\xb0stanbul", "istanbul",
                                 "\xff\xfe", "\xe6\x97\xa5\xe6\x9c\xac", "IMG_0001.JPG",
                                 "img_0001.jpg", "report.v2.final.pdf", "report.v10.final.pdf",
                                 // Names that are not valid UTF-8, and look-alikes.
                                 "a\x80"
                                 "b",
                                 "\xc0\xaf", "\xed\xa0\x80x",
                                 "\xef\xbb\xbf"
                                 "a.txt",
                                 "e\xcc\x81", "\xc3\xa9", "a\nb", " a", "a.txt"};
    // Names go in by index, so entry i of localeOrder's result stands for names[i].
    tondril::NameList list;
    for (const char* name : names) {
        list.append(name);
    }
    QCollator collator{QLocale(locale)};
    // Case is ignored, so pairs such as "b.txt" and "B.txt" can compare equal and fall to the tie
    // rule.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::uint32_t> expected(std::size(names));
    std::iota(expected.begin(), expected.end(), std::uint32_t{0});
    // stable_sort keeps indices the collator calls equal in their input order: the "a.txt" at
    // index 2 stays ahead of the last one, which is the tie rule the heading sets for localeOrder.
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        // Both sides go through displayText, so bytes that are not valid UTF-8 are ordered in the
        // form the list shows, not as raw bytes.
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
    // Input 0 is mark+"a". The order {2, 1, 0} gives "a", then "b", then the marked name, and
    // length 2 shows the mark kept as one character.
    QTest::newRow("leading mark") << QByteArrayList{mark + "a", "b", "a"}
                                  << QList<std::uint32_t>{2, 1, 0} << QList<qsizetype>{2, 1, 1};
    // Fewer marks sort first: "a" wins at its first character, then mark+"a" beats mark+mark+"a"
    // at the second character, where "a" meets a mark.
    QTest::newRow("two leading marks")
        << QByteArrayList{mark + mark + "a", mark + "a", "a"} << QList<std::uint32_t>{2, 1, 0}
        << QList<qsizetype>{3, 2, 1};
    QTest::newRow("mark alone") << QByteArrayList{mark, "z"} << QList<std::uint32_t>{1, 0}
                                << QList<qsizetype>{1, 1};
    // "ab" precedes "a"+mark+"b" because their second characters are "b" and the mark; length 3
    // shows an inner mark is kept.
    QTest::newRow("mark inside") << QByteArrayList{"a" + mark + "b", "ab"}
                                 << QList<std::uint32_t>{1, 0} << QList<qsizetype>{3, 2};
    // The invalid byte shows as one character (length 1, or 2 after the mark). Whatever that
    // character is, it sorts after the mark here, so the marked name comes first.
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

// Names that trip a comparison of numbers, in natural order: leading zeros (equal by value,
// so they keep the order they came in), digits against letters, numbers past 64 bits, and
// digits of another script (Arabic-Indic twelve). The C locale keeps the order of ASCII's
// codes for the other characters, which come after every number.
void LocaleOrderTest::naturalOrderComparesNumbersByValue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("sorted");
    // A byte sort would put "Holiday-10" before "Holiday-2". Natural order gives 1, 2, 10, 11, and
    // the lower-case "holiday-11" lands last by its number, with case ignored.
    const QByteArrayList holidays{"Holiday-10", "Holiday-2", "Holiday-1", "holiday-11"};
    const QByteArrayList holidaysSorted{"Holiday-1", "Holiday-2", "Holiday-10", "holiday-11"};
    // Equal values keep their input order: "a010" comes before "a10", and "a9" before "a09".
    // "a18446744073709551616" is 2^64, one past the largest 64-bit unsigned value. It comes in
    // before "a18446744073709551615" but must come out after it, so numbers clipped to 64 bits
    // would tie and fail. "x9y9" and "x9y10" are decided by their second number.
    const QByteArrayList tricky{"a010",
                                "a10",
                                "a9",
                                "a09",
                                "a9b",
                                "a9a",
                                "ab",
                                "a 9",
                                "a18446744073709551616",
                                "a18446744073709551615",
                                "a99999999999999999999999",
                                "a\xd9\xa1\xd9\xa2",
                                "a11",
                                "x9y10",
                                "x9y9",
                                "x10y1"};
    for (const char* locale : {"en_US", "de_DE", "C"}) {
        QTest::addRow("Holiday %s", locale)
            << QString::fromLatin1(locale) << holidays << holidaysSorted;
    }
    // In en_US "a 9" comes first, its space sorting ahead of digits. The Arabic-Indic name lands
    // between "a11" and the 20-digit numbers, by its value.
    QTest::newRow("tricky en_US") << QStringLiteral("en_US") << tricky
                                  << QByteArrayList{"a 9",
                                                    "a9",
                                                    "a09",
                                                    "a9a",
                                                    "a9b",
                                                    "a010",
                                                    "a10",
                                                    "a11",
                                                    "a\xd9\xa1\xd9\xa2",
                                                    "a18446744073709551615",
                                                    "a18446744073709551616",
                                                    "a99999999999999999999999",
                                                    "ab",
                                                    "x9y9",
                                                    "x9y10",
                                                    "x10y1"};
    // C differs from en_US only in "a 9", which moves after every number to just before "ab".
    QTest::newRow("tricky C") << QStringLiteral("C") << tricky
                              << QByteArrayList{"a9",
                                                "a09",
                                                "a9a",
                                                "a9b",
                                                "a010",
                                                "a10",
                                                "a11",
                                                "a\xd9\xa1\xd9\xa2",
                                                "a18446744073709551615",
                                                "a18446744073709551616",
                                                "a99999999999999999999999",
                                                "a 9",
                                                "ab",
                                                "x9y9",
                                                "x9y10",
                                                "x10y1"};
    // '_' is code 95, between upper case (65–90) and lower case (97–122), so "_1" before "A3"
    // means letters compare in lower case. "b2" before "B10" is decided by 2 < 10.
    QTest::newRow("C: _ before letters, case ignored")
        << QStringLiteral("C") << QByteArrayList{"b2", "_1", "B10", "A3"}
        << QByteArrayList{"_1", "A3", "b2", "B10"};
}

void LocaleOrderTest::naturalOrderComparesNumbersByValue() {
    QFETCH(QString, locale);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, sorted);
    tondril::NameList list;
    for (const QByteArray& name : names) {
        list.append(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    }
    QByteArrayList ordered;
    for (const std::uint32_t index :
         tondril::localeOrder(list, QLocale(locale), tondril::NameOrder::natural)) {
        ordered.append(names[index]);
    }
    QCOMPARE(ordered, sorted);
}

QTEST_MAIN(LocaleOrderTest)
#include "locale_order_test.moc"
