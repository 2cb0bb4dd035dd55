// Site-map titles: a page whose title element holds a text (the input's first line,
// written with "&" and "<" as references) is listed under that text, whatever the rest
// of the page (the rest of the input) holds; a page whose title is empty or blank
// (white space alone, no-break spaces too) under its file name, since such a link
// could be neither seen nor clicked.

#include "FuzzSupport.h"

#include "core/TextCodec.h"
#include "sitetools/SiteMapScan.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString title = TextCodec::decodeUtf8(newline < 0 ? input : input.left(newline));
    const QString rest = newline < 0 ? QString() : TextCodec::decodeUtf8(input.mid(newline + 1));
    QString escaped = title;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
    const QString page = QStringLiteral("<html><head><title>") + escaped + QStringLiteral("</title></head>") + rest;
    const QString path = QDir(Fuzz::homeFolder()).filePath(QStringLiteral("page.html"));
    // With a byte-order mark the page reads as UTF-8 whatever its text.
    Fuzz::writeFile(path, QByteArray("\xEF\xBB\xBF") + page.toUtf8());
    const QString expected = TextCodec::decodeUtf8(title.toUtf8());
    const QString listed = PageLinkText(path, true);
    FUZZ_CHECK(listed == (expected.trimmed().isEmpty() ? QStringLiteral("page.html") : expected),
               QStringLiteral("title \"%1\" listed as \"%2\"").arg(expected, listed));
    FUZZ_CHECK(PageLinkText(path, false) == QStringLiteral("page.html"), QStringLiteral("name without titles"));
    return 0;
}
