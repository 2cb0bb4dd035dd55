// The long time format without its zone, as the page header and Insert Date/Time use it:
// the zone goes with the brackets or comma that set it off, in every locale Qt knows.

#include "TestSupport.h"

#include "core/TimeFormats.h"

#include <QDateTime>

// Checks LongTimeFormatWithoutZone in two ways: against the exact format expected for a few chosen
// locales, and across every locale Qt knows by looking at the text a formatted time shows. Each
// row of the fixed table names a locale and the full format string expected. The sweep does not
// compare format strings. It formats one fixed time and requires that no zone text, empty bracket
// pair, outer blank or trailing comma remains.
class TestTimeFormats : public QObject
{
    Q_OBJECT

private slots:
    void zoneLeftOut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("C: zone after a blank") << "C" << "HH:mm:ss";
        QTest::newRow("de_DE") << "de_DE" << "HH:mm:ss";
        QTest::newRow("ca_ES: zone in brackets") << "ca_ES" << "H:mm:ss";
        QTest::newRow("be_BY: zone after a comma") << "be_BY" << "HH:mm:ss";
        QTest::newRow("zh_HK: zone in square brackets") << "zh_HK" << "APh:mm:ss";
        QTest::newRow("my_MM: zone first") << "my_MM" << "HH:mm:ss";
        // These two rows check that quoted literal text in the pattern, before or after the time,
        // survives the removal of the zone.
        QTest::newRow("nds_DE: quoted text kept") << "nds_DE" << "'Klock' H.mm:ss";
        QTest::newRow("bg_BG: text after the time kept") << "bg_BG" << "H:mm:ss 'ч'.";
    }
    void zoneLeftOut()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QCOMPARE(LongTimeFormatWithoutZone(QLocale(locale)), format);
    }

    void noLocaleShowsTheZone()
    {
        const QTime time(14, 7, 9);
        int checked = 0;
        for (const QLocale &locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString format = LongTimeFormatWithoutZone(locale);
            const QString shown = locale.toString(time, format);
            // The pattern "t" alone gives just this locale's zone text for the time, which must
            // then be absent from the shown string; a locale that shows no zone passes.
            const QString zone = locale.toString(time, QStringLiteral("t"));
            QVERIFY2(!format.isEmpty(), qPrintable(locale.name()));
            QVERIFY2(zone.isEmpty() || !shown.contains(zone), qPrintable(locale.name() + QLatin1Char(' ') + shown));
            // An empty pair left behind means the zone was removed but the brackets that held it
            // were not.
            for (const char *leftover : {"()", "[]"})
                QVERIFY2(!shown.contains(QLatin1String(leftover)), qPrintable(locale.name() + QLatin1Char(' ') + shown));
            // A blank at either end or a trailing comma would be the separator that set the zone
            // off.
            QVERIFY2(shown == shown.trimmed() && !shown.endsWith(QLatin1Char(',')),
                     qPrintable(locale.name() + QLatin1Char(' ') + shown));
            ++checked;
        }
        // Guards against matchingLocales returning almost nothing, which would let the loop pass
        // without checking anything.
        QVERIFY(checked > 100);
    }
};

TESSALINE_TEST_MAIN(TestTimeFormats, QCoreApplication)
#include "tst_timeformats.moc"
