/*
 * Resolves the values a page refers to into local file paths, or leaves them as written, and works
 * out the data of the weight and dependencies reports. GetDependencies supplies the page's list of
 * values, and uniqueDependencies decodes, resolves and de-duplicates them, keyed by local path or,
 * for non-local values, by the written text. ComputeDocWeight sums the sizes of the files that
 * exist. ComputeDocDependencies lists the background, the items (minus the background) and the
 * a-href links, and builds the same lines into copyText with CRLF line ends.
 */
#include "sitetools/DocReports.h"

#include "core/CharacterEntities.h"
#include "core/HTMLParser.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

const char *const DependencyErrorText = "An error occurred while getting dependencies!";
const char *const DocDepCaption = "Document Dependencies";

namespace
{

const QString kNotFound = QStringLiteral(" (File Not Found)");

bool hasScheme(const QString &value)
{
    // A scheme is a letter, then letters, digits, "+", "-" or ".", then ":"; a
    // single letter is not taken for one, so "c:" stays a name.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(value).hasMatch();
}

QString folderOf(const QString &pagePath)
{
    return QFileInfo(pagePath).absolutePath();
}

// An attribute value as the browser reads it: "a.php?x=1&amp;y=2" names "a.php?x=1&y=2".
QString attributeValue(const QString &written)
{
    return DecodeCharacterReferences(written, ReferencePlace::AttributeValue);
}

QString lineFor(const ResolvedReference &ref)
{
    if (ref.isLocal() && QFileInfo(ref.localPath).isFile())
        return ref.display;
    return ref.display + kNotFound;
}

} // namespace

ResolvedReference ResolvePageReference(const QString &value, const QString &folder)
{
    ResolvedReference ref;
    ref.written = value;
    ref.display = value;
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return ref;
    // A "file:" value returns here whether or not it converts; when it does not, localPath stays
    // empty and the value is shown as written.
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(trimmed);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            ref.localPath = QDir::cleanPath(url.toLocalFile());
            ref.display = ref.localPath;
        }
        return ref;
    }
    if (hasScheme(trimmed) || trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('/')) ||
        trimmed.startsWith(QLatin1Char('\\')))
        return ref;

    QString path = trimmed;
    // The query or fragment is cut before percent-decoding, so an escaped "%3F" stays part of the
    // name. For example, "img%20a.png?v=2" resolves to "img a.png".
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    if (path.isEmpty())
        return ref; // "#top" or "?q": the page itself, no file of its own
    path = QUrl::fromPercentEncoding(path.toUtf8());
    // cleanPath resolves "." and ".." after joining, so "../x.png" names a file in the parent of
    // the page's folder.
    ref.localPath = QDir::cleanPath(QDir(folder).absolutePath() + QLatin1Char('/') + path);
    ref.display = ref.localPath;
    return ref;
}

QString ReportNumberText(double value)
{
    // The value is first formatted with ten decimals, then truncated to two. For example, 0.0999
    // gives "0.0999000000", which becomes "0.09", and 1536/1024 gives "1.50" and then "1.5".
    QString text = QString::number(value, 'f', 10);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        text.truncate(point + 3);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value such as -0.001 truncates to "-0.", then "-0", which is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

namespace
{

// The page's dependency values resolved, each file (or address) once, in page order.
QList<ResolvedReference> uniqueDependencies(const QString &list, const QString &folder)
{
    QList<ResolvedReference> refs;
    QSet<QString> seen;
    for (const QString &written : ParserListValues(list)) {
        const QString value = attributeValue(written);
        if (value.trimmed().isEmpty())
            continue;
        const ResolvedReference ref = ResolvePageReference(value, folder);
        // Keying local files by their clean path makes "a.png" and "./a.png" count once; other
        // values are compared as written.
        const QString key = ref.isLocal() ? ref.localPath : ref.written;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        refs.append(ref);
    }
    return refs;
}

} // namespace

DocWeight ComputeDocWeight(const QString &pagePath)
{
    DocWeight weight;
    QString list;
    // When the page cannot be read, ok stays false and no rows or sizes are filled.
    if (!GetDependencies(pagePath, list))
        return weight;
    weight.ok = true;
    for (const ResolvedReference &ref : uniqueDependencies(list, folderOf(pagePath))) {
        const QFileInfo info(ref.localPath);
        QString size = QStringLiteral("Unknown");
        if (ref.isLocal() && info.isFile()) {
            weight.dependencyBytes += info.size();
            // A KB is 1024 bytes, so 1536 bytes shows "1.5 KB". A missing or non-local file shows
            // "Unknown" and adds nothing to dependencyBytes.
            size = ReportNumberText(double(info.size()) / 1024) + QStringLiteral(" KB");
        }
        weight.rows.append({ref.display, size});
    }
    // The page's own size is kept apart from its dependencies; totalBytes adds the two.
    weight.documentBytes = QFileInfo(pagePath).size();
    return weight;
}

DocDependencies ComputeDocDependencies(const QString &pagePath)
{
    DocDependencies deps;
    const QString folder = folderOf(pagePath);
    deps.copyText = QLatin1String(DocDepCaption) + QStringLiteral(" for ") + pagePath + kCrLf + kCrLf;

    // The background is read before GetDependencies, so its line is in copyText even when ok ends
    // up false.
    const QString backgroundValue = attributeValue(GetBodyBackground(pagePath));
    ResolvedReference background;
    if (backgroundValue.trimmed().isEmpty()) {
        deps.background = QStringLiteral("(No Background)");
    } else {
        background = ResolvePageReference(backgroundValue, folder);
        deps.background = lineFor(background);
    }
    deps.copyText += QStringLiteral("Background Image") + kCrLf + QStringLiteral("  ") + deps.background + kCrLf;

    QString list;
    if (!GetDependencies(pagePath, list))
        return deps;
    deps.ok = true;

    deps.copyText += kCrLf + QStringLiteral("Document Items") + kCrLf;
    // The key is built the same way as in uniqueDependencies so the background is not listed again
    // among the items. With no background the key is empty and nothing is skipped.
    const QString backgroundKey = background.isLocal() ? background.localPath : background.written;
    for (const ResolvedReference &ref : uniqueDependencies(list, folder)) {
        const QString key = ref.isLocal() ? ref.localPath : ref.written;
        if (!backgroundKey.isEmpty() && key == backgroundKey)
            continue;
        deps.items.append(lineFor(ref));
        deps.copyText += QStringLiteral("  ") + deps.items.constLast() + kCrLf;
    }

    deps.copyText += kCrLf + QStringLiteral("External Links") + kCrLf;
    const TextCodec::ReadResult page = TextCodec::readFile(pagePath);
    // The page's own path is cleaned and made absolute so that it compares equal to a resolved
    // localPath.
    const QString ownPath = QDir::cleanPath(QFileInfo(pagePath).absoluteFilePath());
    for (const QString &written :
         ParserListValues(GetTagAttribute(page.text, QStringLiteral("a"), QStringLiteral("href")))) {
        const QString href = attributeValue(written);
        // An empty target, a bare anchor and a bare query name no other file.
        if (href.trimmed().isEmpty() || href.trimmed().startsWith(QLatin1Char('#')) ||
            href.trimmed().startsWith(QLatin1Char('?')))
            continue;
        const ResolvedReference ref = ResolvePageReference(href, folder);
        if (ref.isLocal() && ref.localPath == ownPath)
            continue; // an anchor of this same page
        QString line = ref.display;
        if (ref.isLocal()) {
            // Keep the query and the anchor, which name a place in the file.
            const qsizetype rest = href.trimmed().indexOf(QRegularExpression(QStringLiteral("[?#]")));
            if (rest >= 0)
                line += href.trimmed().mid(rest);
        }
        deps.links.append(line);
        deps.copyText += QStringLiteral("  ") + line + kCrLf;
    }
    return deps;
}
