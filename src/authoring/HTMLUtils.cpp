/*
 * Builds markup text: colour values to "#RRGGBB" and back, shifted colours, the opening lines of a
 * new page, and object and embed markup for a movie. Colour text is made by channelsToHTML from
 * three channel values. HTMLToColor reorders the hex pairs into the colour value's order, with
 * blue in the high byte. Generated lines end with kCrLf.
 */
#include "authoring/HTMLUtils.h"

#include "core/DocumentText.h"
#include "core/MarkupEscape.h"
#include "core/PathNames.h"
#include "core/StringUtils.h"
#include "core/TimeFormats.h"

#include <QLocale>

#include <algorithm>

namespace
{

QString hexByte(int value)
{
    // Only the low byte is kept, padded to two upper-case digits: 10 gives "0A", 255 gives "FF",
    // 256 gives "00".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString channelsToHTML(int red, int green, int blue)
{
    return QLatin1Char('#') + hexByte(red) + hexByte(green) + hexByte(blue);
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QString commentLine(const QString &text)
{
    // The text is padded by CenterPad to a width of 45 between the comment marks.
    return QStringLiteral("<!-- ") + CenterPad(text, 45) + QStringLiteral(" -->") + kCrLf;
}

QString fileNameOnly(const QString &path)
{
    // Either separator may end the folder part; with neither, lastIndexOf gives -1 and the whole
    // path is kept.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// A width or height of the Flash markup: as typed while it can stand without quotes
// (a number, "100%"), else quoted and escaped so that it cannot end the tag.
QString flashDimension(const QString &text)
{
    // Example: "100%" and "120" stay bare; "50 px" or "1>2" come back quoted and escaped.
    const bool bare = std::none_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.isSpace() || QStringLiteral("\"'=<>`&").contains(c); });
    return bare ? text : QLatin1Char('"') + EscapeAttributeValue(text) + QLatin1Char('"');
}

} // namespace

QString ColorToHTML(ColorValue color)
{
    return channelsToHTML(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

bool HTMLToColor(const QString &text, ColorValue &color)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Example: "#0080FF" gives digits "0080FF", read below as hex "FF8000", so the value is
    // 0xFF8000 with blue high; "80" gives 0x80, a pure red. Text of only "#" leaves no digits and
    // fails.
    if (digits.isEmpty() || digits.size() == 3 || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return false;
    // Markup writes red, green, blue; the colour value keeps blue in the high byte.
    QString hex;
    // The pairs are appended blue first, then green, then red, so they land from high byte to low;
    // with five digits, only the first four are used.
    if (digits.size() > 5)
        hex += digits.mid(4, 2);
    if (digits.size() > 3)
        hex += digits.mid(2, 2);
    if (digits.size() > 1)
        hex += digits.mid(0, 2);
    bool ok = true;
    const ColorValue value = hex.isEmpty() ? 0 : ColorValue(hex.toUInt(&ok, 16));
    if (!ok)
        return false;
    color = value;
    return true;
}

QString ShiftColorToHTML(ColorValue color, int delta)
{
    // Example: red 250 shifted by +10 is held at 255; a negative delta darkens and stops at 0.
    const auto shift = [delta](int channel) { return std::clamp(channel + delta, 0, 255); };
    return channelsToHTML(shift(ColorRed(color)), shift(ColorGreen(color)), shift(ColorBlue(color)));
}

QString XhtmlStrictDoctype()
{
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
}

QString NewPageHeader(bool xhtml)
{
    return NewPageHeader(xhtml, QDateTime::currentDateTime());
}

QString NewPageHeader(bool xhtml, const QDateTime &brewed)
{
    QString header;
    if (xhtml)
        header = XhtmlStrictDoctype();
    else
        header = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    header += kCrLf;
    header += QStringLiteral("<html>") + kCrLf;
    header += commentLine(QStringLiteral("Created with the Tessaline HTML Editor 2005"));
    // Date and time follow the system locale, and the time is written without its zone.
    const QLocale locale = QLocale::system();
    header += commentLine(QStringLiteral("Brewed on ") + locale.toString(brewed.date(), QLocale::ShortFormat) +
                          QLatin1Char(' ') + locale.toString(brewed.time(), LongTimeFormatWithoutZone(locale)));
    return header;
}

QString FlashObjectHTML(const QString &movieFile, const QString &heightText, const QString &widthText, bool loop)
{
    // The bare file name as a URL relative to the page (percent-encoded, so it cannot end
    // the attribute either).
    const QString file = MakeRelativeURL(fileNameOnly(movieFile), QString());
    const QString width = flashDimension(widthText);
    const QString height = flashDimension(heightText);
    // The object parameter takes "True" or "False"; the embed attribute below takes the same word
    // in lower case.
    const QString loopText = loop ? QStringLiteral("True") : QStringLiteral("False");
    QString out;
    // Width and height appear in both the object tag and the embed tag, each time in the form
    // flashDimension made safe.
    out += QStringLiteral("<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                          "codebase=\"http://download.macromedia.com/flash2/cabs/swflash.cab#version=4,0,0,0\" "
                          "ID=Untitled WIDTH=") +
           width + QStringLiteral(" HEIGHT=") + height + QLatin1Char('>') + kCrLf;
    out += QStringLiteral("<PARAM NAME=movie VALUE=\"") + file + QStringLiteral("\">") + kCrLf;
    out += QStringLiteral("<PARAM NAME=quality VALUE=high>") + kCrLf;
    out += QStringLiteral("<PARAM NAME=loop VALUE=") + loopText + QLatin1Char('>') + kCrLf;
    out += QStringLiteral("<EMBED src=\"") + file + QStringLiteral("\" loop=") + loopText.toLower() +
           QStringLiteral(" quality=high ") + kCrLf;
    out += QStringLiteral("WIDTH=") + width + QStringLiteral(" HEIGHT=") + height +
           QStringLiteral(" TYPE=\"application/x-shockwave-flash\" ") + kCrLf;
    out += QStringLiteral("PLUGINSPAGE=\"http://www.macromedia.com/shockwave/download/index.cgi?"
                          "P1_Prod_Version=ShockwaveFlash\">") +
           kCrLf;
    out += QStringLiteral("</EMBED>") + kCrLf;
    out += QStringLiteral("</OBJECT>");
    return out;
}
