// Colour text, the new-page header and the Flash markup: the exact characters matter,
// as they land in the user's pages and are read back by the page-properties dialog.

#include "TestSupport.h"

#include "authoring/HTMLUtils.h"
#include "shell/ColorValue.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

// Allows ColorValue to be used as a QTest data column and read with QFETCH.
Q_DECLARE_METATYPE(ColorValue)

class TestHtmlUtils : public QObject
{
    Q_OBJECT

private slots:
    void colorToHtml_data()
    {
        QTest::addColumn<ColorValue>("color");
        QTest::addColumn<QString>("text");
        // A ColorValue keeps red in the low byte, green in the next byte and blue in the third.
        // ColorToHTML writes them as upper-case #RRGGBB.
        QTest::newRow("black") << ColorValue(0) << "#000000";
        QTest::newRow("white") << ColorValues::White << "#FFFFFF";
        QTest::newRow("pure red is the low byte") << RGBToColor(0xFF, 0, 0) << "#FF0000";
        QTest::newRow("blue is the third byte") << ColorValue(0xFF0000) << "#0000FF";
        // 0x563412 holds red 0x12, green 0x34 and blue 0x56, so it is written "#123456".
        QTest::newRow("channels in markup order") << ColorValue(0x563412) << "#123456";
        QTest::newRow("upper-case digits") << RGBToColor(0xAB, 0xCD, 0xEF) << "#ABCDEF";
        // ColorValues::None comes out as "#FFFFFF".
        QTest::newRow("no colour is not a system colour") << ColorValues::None << "#FFFFFF";
    }
    void colorToHtml()
    {
        QFETCH(ColorValue, color);
        QFETCH(QString, text);
        QCOMPARE(ColorToHTML(color), text);
    }

    // System colours are looked up in the application palette: BtnFace in the Button role and
    // WindowText in the Text role. The saved palette is set back at the end for the slots that
    // follow.
    void systemColoursComeFromThePalette()
    {
        const QPalette saved = QGuiApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
        palette.setColor(QPalette::Text, QColor(0x01, 0x02, 0x03));
        QGuiApplication::setPalette(palette);
        QCOMPARE(ColorToHTML(ColorValues::BtnFace), QStringLiteral("#123456"));
        QCOMPARE(ColorToHTML(ColorValues::WindowText), QStringLiteral("#010203"));
        QCOMPARE(ColorToRGB(ColorValues::BtnFace), RGBToColor(0x12, 0x34, 0x56));
        // The palette colour is looked up first, then 51 (0x33) is added to each channel: 0x12,
        // 0x34 and 0x56 become 0x45, 0x67 and 0x89.
        QCOMPARE(ShiftColorToHTML(ColorValues::BtnFace, 51), QStringLiteral("#456789"));
        QCOMPARE(ColorValueToQColor(ColorValues::BtnFace), QColor(0x12, 0x34, 0x56));
        QGuiApplication::setPalette(saved);
    }

    void qcolorRoundTrip()
    {
        QCOMPARE(QColorToColorValue(QColor(0x80, 0x10, 0xF0)), RGBToColor(0x80, 0x10, 0xF0));
        QCOMPARE(ColorValueToQColor(RGBToColor(0x80, 0x10, 0xF0)), QColor(0x80, 0x10, 0xF0));
        // None and an invalid QColor convert to each other in both directions.
        QVERIFY(!ColorValueToQColor(ColorValues::None).isValid());
        QCOMPARE(QColorToColorValue(QColor()), ColorValues::None);
    }

    void htmlToColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<ColorValue>("color");
        // A failed read must leave the value as it was, so each failing row expects this marker
        // back.
        const ColorValue untouched = 0x0ABCDE;
        // Every "#" is dropped, then hex pairs are read as red, green and blue: "0080FF" gives red
        // 0x00, green 0x80 and blue 0xFF, which is 0xFF8000.
        QTest::newRow("six digits") << "#0080FF" << true << ColorValue(0xFF8000);
        QTest::newRow("six digits, no number sign") << "0080FF" << true << ColorValue(0xFF8000);
        QTest::newRow("lower-case digits") << "#00ff00" << true << ColorValue(0x00FF00);
        QTest::newRow("every number sign dropped") << "##12#3456" << true << ColorValue(0x563412);
        QTest::newRow("two digits: pure red") << "#FF" << true << ColorValue(0xFF);
        // A single digit makes no full pair, so the result is black and the read still succeeds.
        QTest::newRow("one digit: black") << "F" << true << ColorValue(0);
        // "#1234" gives red 0x12 and green 0x34 with blue left at 0, which is 0x3412.
        QTest::newRow("four digits: red and green") << "#1234" << true << ColorValue(0x3412);
        QTest::newRow("five digits: red and green") << "12345" << true << ColorValue(0x3412);
        // Digits after the sixth are ignored.
        QTest::newRow("eight digits: the first six") << "#11223344" << true << ColorValue(0x332211);
        QTest::newRow("empty") << "" << false << untouched;
        QTest::newRow("lone number sign") << "#" << false << untouched;
        QTest::newRow("colour name") << "white" << false << untouched;
        // The three-digit short form is not expanded; the read fails.
        QTest::newRow("three-digit short form") << "#FFF" << false << untouched;
        QTest::newRow("not a digit among digits") << "#12345G" << false << untouched;
        QTest::newRow("blank inside") << "#12 456" << false << untouched;
        QTest::newRow("sign") << "-12345" << false << untouched;
    }
    void htmlToColor()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(ColorValue, color);
        // Must match the untouched marker from the data function.
        ColorValue value = 0x0ABCDE;
        QCOMPARE(HTMLToColor(text, value), read);
        QCOMPARE(value, color);
    }

    void htmlToColorReadsWhatColorToHtmlWrites()
    {
        for (ColorValue c : {ColorValue(0), ColorValue(0x123456), ColorValue(0xFFFFFF), ColorValue(0x00FF80)}) {
            // Preset to a value that no read returns, so a call that writes nothing fails the
            // comparison.
            ColorValue back = -1;
            QVERIFY(HTMLToColor(ColorToHTML(c), back));
            QCOMPARE(back, c);
        }
    }

    void shiftColor_data()
    {
        QTest::addColumn<ColorValue>("color");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("text");
        // The delta is added to each channel and the result is held within 0 to 255.
        QTest::newRow("lighter, held at 255") << RGBToColor(0xF0, 0xF0, 0xF0) << 51 << "#FFFFFF";
        QTest::newRow("darker, held at 0") << RGBToColor(0x20, 0x20, 0x20) << -51 << "#000000";
        // Adding 0x33 gives 0xB3 and 0x43; 0xF0 + 0x33 is 0x123, which is held at 0xFF.
        QTest::newRow("each channel on its own") << RGBToColor(0x80, 0x10, 0xF0) << 51 << "#B343FF";
        // Subtracting 0x33 gives 0x4D and 0xBD; 0x10 goes below zero and is held at 0.
        QTest::newRow("darker, each channel") << RGBToColor(0x80, 0x10, 0xF0) << -51 << "#4D00BD";
        QTest::newRow("no shift") << RGBToColor(0x12, 0x34, 0x56) << 0 << "#123456";
        // A very large delta still ends at 255 for each channel.
        QTest::newRow("far beyond the range") << RGBToColor(0x80, 0x80, 0x80) << 100000 << "#FFFFFF";
    }
    void shiftColor()
    {
        QFETCH(ColorValue, color);
        QFETCH(int, delta);
        QFETCH(QString, text);
        QCOMPARE(ShiftColorToHTML(color, delta), text);
    }

    void newPageHeader_data()
    {
        QTest::addColumn<bool>("xhtml");
        QTest::addColumn<QString>("doctype");
        QTest::newRow("HTML") << false << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
        QTest::newRow("XHTML") << true
                               << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
    }
    void newPageHeader()
    {
        QFETCH(bool, xhtml);
        QFETCH(QString, doctype);
        // A fixed date and time, so the "Brewed on" line can be predicted.
        const QDateTime brewed(QDate(2005, 3, 4), QTime(5, 6, 7));
        const QString header = NewPageHeader(xhtml, brewed);

        QVERIFY(header.endsWith(QStringLiteral("\r\n")));
        QStringList lines = header.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), 4);
        // Four "\n" in a four-line CR LF text means that no line holds a bare line feed.
        QCOMPARE(header.count(QLatin1Char('\n')), 4); // no stray line feed inside a line
        QCOMPARE(lines.at(0), doctype);
        QCOMPARE(lines.at(1), QStringLiteral("<html>"));
        QCOMPARE(lines.at(2), QStringLiteral("<!--  Created with the Tessaline HTML Editor 2005  -->"));
        // Both comment lines have the form "<!-- " + field + " -->".
        for (int i = 2; i < 4; ++i) {
            QVERIFY2(lines.at(i).startsWith(QStringLiteral("<!-- ")) && lines.at(i).endsWith(QStringLiteral(" -->")),
                     qPrintable(lines.at(i)));
            // Drops "<!-- " (5 characters) and " -->" (4 characters).
            const QString field = lines.at(i).mid(5, lines.at(i).size() - 9);
            // A field of up to 45 characters is padded to exactly 45 and centred. For a
            // 38-character text the 7 blanks go 3 before and 4 after.
            if (field.trimmed().size() <= 45) {
                QCOMPARE(field.size(), 45);
                const int before = int(field.indexOf(field.trimmed()));
                const int after = int(field.size() - before - field.trimmed().size());
                QVERIFY(after == before || after == before + 1);
            }
        }
        // No web address: the program has no site of its own.
        QVERIFY(!lines.at(2).contains(QLatin1String("://")) && !lines.at(3).contains(QLatin1String("://")));
        // Formatted with the system locale's short form, so the check holds in any locale.
        const QString date = QLocale::system().toString(brewed.date(), QLocale::ShortFormat);
        QVERIFY2(lines.at(3).contains(QStringLiteral("Brewed on ") + date + QLatin1Char(' ')), qPrintable(lines.at(3)));
        // Only the digits "6" and "07" are checked, so the hour and separators of the time are
        // left free.
        QVERIFY2(lines.at(3).contains(QStringLiteral("6")) && lines.at(3).contains(QStringLiteral("07")),
                 qPrintable(lines.at(3)));
    }

    void flashObject_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("loop");
        // Only the file name is written, with characters a URL cannot hold percent-encoded: '"'
        // becomes %22 and a blank becomes %20.
        QTest::addColumn<QString>("bareName");     // the movie's address
        // A size holding blanks or quotes is wrapped in quotes, with '"' and '>' escaped; an empty
        // size is written as nothing.
        QTest::addColumn<QString>("heightWritten"); // as the tag writes it
        QTest::addColumn<QString>("widthWritten");
        QTest::newRow("windows path") << "C:\\sites\\movie.swf"
                                      << "200"
                                      << "300" << true << "movie.swf"
                                      << "200"
                                      << "300";
        QTest::newRow("unix path, no loop") << "/home/me/site/intro.swf"
                                            << "50%"
                                            << "" << false << "intro.swf"
                                            << "50%"
                                            << "";
        QTest::newRow("bare name") << "a.swf"
                                   << ""
                                   << "" << false << "a.swf"
                                   << ""
                                   << "";
        // A name a URL cannot hold as it is, and sizes that would end the tag unquoted.
        QTest::newRow("quote and blank in the name, sizes with blanks and quotes")
            << "/m/a\"b c.swf"
            << "1 0"
            << "2\">" << false << "a%22b%20c.swf"
            << "\"1 0\""
            << "\"2&quot;&gt;\"";
    }
    void flashObject()
    {
        QFETCH(QString, file);
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(bool, loop);
        QFETCH(QString, bareName);
        QFETCH(QString, heightWritten);
        QFETCH(QString, widthWritten);
        const QString markup = FlashObjectHTML(file, height, width, loop);
        // The markup is 9 lines joined by CR LF, with nothing after "</OBJECT>".
        const QStringList lines = markup.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 9);
        // Only the start and the end of the download addresses are checked, so the host part is
        // not fixed by the test.
        QVERIFY(lines.at(0).startsWith(
            QStringLiteral("<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://")));
        QVERIFY(lines.at(0).endsWith(QStringLiteral("/flash2/cabs/swflash.cab#version=4,0,0,0\" ID=Untitled WIDTH=") +
                                     widthWritten + QStringLiteral(" HEIGHT=") + heightWritten + QLatin1Char('>')));
        QCOMPARE(lines.at(1), QStringLiteral("<PARAM NAME=movie VALUE=\"") + bareName + QStringLiteral("\">"));
        QCOMPARE(lines.at(2), QStringLiteral("<PARAM NAME=quality VALUE=high>"));
        // The loop flag is written "True"/"False" in the PARAM tag but "true"/"false" in EMBED.
        QCOMPARE(lines.at(3), QStringLiteral("<PARAM NAME=loop VALUE=") +
                                  (loop ? QStringLiteral("True") : QStringLiteral("False")) + QLatin1Char('>'));
        QCOMPARE(lines.at(4), QStringLiteral("<EMBED src=\"") + bareName + QStringLiteral("\" loop=") +
                                  (loop ? QStringLiteral("true") : QStringLiteral("false")) +
                                  QStringLiteral(" quality=high "));
        QCOMPARE(lines.at(5), QStringLiteral("WIDTH=") + widthWritten + QStringLiteral(" HEIGHT=") + heightWritten +
                                  QStringLiteral(" TYPE=\"application/x-shockwave-flash\" "));
        QVERIFY(lines.at(6).startsWith(QStringLiteral("PLUGINSPAGE=\"http://")));
        QVERIFY(
            lines.at(6).endsWith(QStringLiteral("/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash\">")));
        QCOMPARE(lines.at(7), QStringLiteral("</EMBED>"));
        QCOMPARE(lines.at(8), QStringLiteral("</OBJECT>"));
    }
};

// Runs under QGuiApplication because the system colour slot reads and sets the application
// palette.
TESSALINE_TEST_MAIN(TestHtmlUtils, QGuiApplication)
#include "tst_htmlutils.moc"
