/*
 * String and byte rules for pages fetched over the web, with no network use of their own.
 * checkAddress and completeAddress both start from afterScheme, which accepts only http and https;
 * checkAddress also passes the rest through hostAndPath, so a query or fragment never decides the
 * file type. decodeBody reads the header charset through contentTypeCharset but lets it win only
 * over bytes that carry no byte-order mark and are not valid UTF-8. savedPageText prepares decoded
 * text for writing to a file.
 */
#include "core/WebPage.h"

#include "core/HtmlTokenizer.h"
#include "core/MaskUtils.h"
#include "core/TextCodec.h"

#include <QRegularExpression>

namespace WebPage
{

namespace
{

// The part after "http://" or "https://", or a null string for other addresses.
QString afterScheme(const QString &address)
{
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")})
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return address.mid(scheme.size());
    return QString();
}

// Host and path only: a query or a fragment cut off.
QString hostAndPath(const QString &rest)
{
    // Cuts at whichever of "?" or "#" comes first: "host/a.gif?x#y" gives "host/a.gif".
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return end < 0 ? rest : rest.left(end);
}

bool hasBom(const QByteArray &bytes)
{
    // The UTF-8 mark or either UTF-16 mark; any of them makes decodeBody skip the header charset.
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

QString refusedMasks()
{
    return QStringLiteral("*.gif;*.jpeg;*.png;*.bmp;*.class;*.zip;*.exe");
}

AddressCheck checkAddress(const QString &address)
{
    // The file type is read from the path alone, so "?name=logo.gif" is no picture.
    QString rest = afterScheme(address);
    if (rest.isNull()) {
        const qsizetype scheme = address.indexOf(QStringLiteral("://"));
        rest = scheme >= 0 ? address.mid(scheme + 3) : address;
    }
    const QString path = hostAndPath(rest);
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!fileName.isEmpty() && MatchesMaskList(fileName, refusedMasks()))
            return AddressCheck::NotText;
    }
    const QString after = afterScheme(address);
    if (after.isNull())
        return AddressCheck::NoScheme;
    if (after.trimmed().isEmpty())
        return AddressCheck::NoAddress;
    return AddressCheck::Ok;
}

QString completeAddress(const QString &address)
{
    // "http://host" and "http://host/" name the same page, so the slash is safe there; after a
    // path it is not: "/download" and "/download/" may be different pages.
    const QString rest = afterScheme(address);
    if (rest.isNull() || rest.size() <= 1 || rest.contains(QLatin1Char('/')))
        return address;
    if (rest.contains(QLatin1Char('?')) || rest.contains(QLatin1Char('#')) || rest.contains(QLatin1Char('.')))
        return address;
    return address + QLatin1Char('/');
}

QString contentTypeCharset(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        // The parameter name is compared trimmed and lower-cased; a part with no "=", or nothing
        // before it, is skipped, and the first charset parameter wins.
        if (eq <= 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // Quotes are stripped only when both ends match, so charset="UTF-8" yields "utf-8"; a
        // mismatched pair is kept in the value.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromLatin1(value).trimmed().toLower();
    }
    return QString();
}

DecodedBody decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    DecodedBody out;
    const QString charset = contentTypeCharset(contentType);
    // The header charset is tried only on bytes with no mark that are not valid UTF-8, and only if
    // decodeWith accepts it; otherwise TextFile::fromBytes decides, and its encoding and mark are
    // reported.
    if (!charset.isEmpty() && !hasBom(body) && !TextCodec::isValidUtf8(body) &&
        TextCodec::decodeWith(body, charset, &out.text)) {
        out.encoding = TextCodec::encodingForLabel(charset);
        return out;
    }
    const TextCodec::TextFile file = TextCodec::TextFile::fromBytes(body, &out.text);
    out.encoding = file.format().encoding;
    out.bom = file.format().bom;
    return out;
}

QString savedPageText(const QString &body)
{
    bool hasHtml = false;
    HtmlTokenizer tokens(body);
    HtmlToken token;
    while (!hasHtml && tokens.next(token))
        hasHtml = token.type == HtmlToken::StartTag && token.name == QLatin1String("html");
    const QString text = hasHtml ? body : QStringLiteral("<html>\n") + body;
    return TextCodec::normalizeLineBreaks(text, TextCodec::LineBreak::CRLF);
}

} // namespace WebPage
