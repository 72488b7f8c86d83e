/*
 * Reads a locale's short time format into TimeSettings. Quoted literals are blanked first. The
 * first h or H then gives whether the hour has a leading zero and what character follows it. An a
 * or A gives the twelve-hour clock and whether its marker comes before the hour. Anything not
 * found keeps TimeSettings' defaults.
 */
#include "app/shared/locale_time_settings.hpp"

#include "app/shared/byte_text.hpp"

#include <QRegularExpression>

namespace tondril {
namespace {

// The format without its quoted literal text, which holds no fields.
QString fieldsOf(const QString& format) {
    QString fields;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == '\'') {
            quoted = !quoted;
        } else {
            // A quoted letter would otherwise be read as a field. For example, "H'h'mm" becomes "H
            // mm": the quotes are dropped and the quoted h is blanked.
            fields += quoted ? QChar(' ') : c;
        }
    }
    return fields;
}

} // namespace

TimeSettings timeSettingsOf(const QLocale& locale) {
    TimeSettings settings;
    const QString format = fieldsOf(locale.timeFormat(QLocale::ShortFormat));
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hour < 0) {
        return settings; // nothing to read: the defaults stand
    }
    qsizetype afterHour = hour;
    while (afterHour < format.size() && format[afterHour].toLower() == 'h') {
        ++afterHour;
    }
    // Case is ignored here, so "HH" counts 2 and gives a leading zero, while "h" counts 1 and
    // gives none.
    settings.leadingZero = afterHour - hour >= 2;
    if (afterHour < format.size() && !format[afterHour].isLetter()) {
        settings.separator = bytesOf(QString(format[afterHour]));
    }
    const qsizetype marker = format.indexOf(QRegularExpression(QStringLiteral("[aA]")));
    settings.twelveHour = marker >= 0;
    settings.markerFirst = marker >= 0 && marker < hour;
    if (!locale.amText().isEmpty()) {
        settings.amText = bytesOf(locale.amText());
    }
    if (!locale.pmText().isEmpty()) {
        settings.pmText = bytesOf(locale.pmText());
    }
    return settings;
}

} // namespace tondril
