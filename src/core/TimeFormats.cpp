/*
 * Removes the time-zone field and the brackets, commas or spaces around it from the locale's long
 * time format, leaving quoted literal text untouched.
 */
#include "core/TimeFormats.h"

#include <QRegularExpression>

QString LongTimeFormatWithoutZone(const QLocale &locale)
{
    // "t" is the zone; some locales write it "(t)", "[t]" or ", t".
    static const QRegularExpression zone(QStringLiteral("[,\\s]*[(\\[]?t+[)\\]]?"));
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    QString plain;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            // Unquoted text is flushed, zone removed, only when a quote opens, so the pattern
            // never reaches into a literal; the quote marks themselves are copied so the format
            // still parses.
            if (!quoted) {
                out += plain.remove(zone);
                plain.clear();
            }
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else {
            plain += c;
        }
    }
    out += plain.remove(zone);
    return out.trimmed();
}
