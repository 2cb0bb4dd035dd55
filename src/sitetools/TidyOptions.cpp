#include "sitetools/TidyOptions.h"

#include <QRegularExpression>

#include <algorithm>

namespace CodeCleaner
{

namespace
{

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString indentValue(Indent indent)
{
    switch (indent) {
    case Indent::Auto:
        return QStringLiteral("auto");
    case Indent::Yes:
        return QStringLiteral("yes");
    case Indent::No:
        break;
    }
    return QStringLiteral("no");
}

// The text always goes to tidy as UTF-8. Telling tidy only "char-encoding" would make
// it read the UTF-8 bytes as that encoding (ASCII turns "é" into "&Atilde;&copy;"), so
// the input is named and the choice sets the output. Raw passes the bytes through.
// tidy cuts characters to one byte when it writes UTF-8 input as ISO-2022, so that
// choice writes UTF-8.
QStringList encodingLines(Encoding encoding)
{
    QString output;
    switch (encoding) {
    case Encoding::Raw:
        return {QStringLiteral("char-encoding: raw")};
    case Encoding::ASCII:
        output = QStringLiteral("ascii");
        break;
    case Encoding::Latin1:
        output = QStringLiteral("latin1");
        break;
    case Encoding::ISO2022:
    case Encoding::UTF8:
        output = QStringLiteral("utf8");
        break;
    }
    return {QStringLiteral("input-encoding: utf8"), QStringLiteral("output-encoding: ") + output};
}

// A number box's text as typed; line breaks would start another option, so none pass.
QString boxText(const QString &text)
{
    QString value = text;
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

} // namespace

QStringList ConfigLines(const Options &o)
{
    QStringList lines{
        QStringLiteral("quiet: yes"),
        QStringLiteral("write-back: yes"),
        QStringLiteral("error-file: error.log"),
        QStringLiteral("show-warnings: yes"),
        QStringLiteral("tidy-mark: no"),
        QStringLiteral("markup: yes"),
        QStringLiteral("omit-optional-tags: ") + yesNo(o.hideEndTags),
        QStringLiteral("word-2000: no"),
        QStringLiteral("logical-emphasis: no"),
        QStringLiteral("drop-empty-paras: no"),
        QStringLiteral("enclose-text: no"),
        QStringLiteral("keep-time: no"),
        // Tabs stay tabs: expanded, they would change what <pre> shows and what a
        // <textarea> sends. tab-size then only counts the columns in tidy's messages.
        QStringLiteral("keep-tabs: yes"),
        // Elements our own dialogs write that tidy does not know (the List dialog's
        // header); unknown, tidy would refuse the whole page.
        QStringLiteral("new-blocklevel-tags: lh"),
        QStringLiteral("wrap: ") + boxText(o.wrap),
        QStringLiteral("wrap-attributes: ") + yesNo(o.wrapAttributes),
        QStringLiteral("wrap-script-literals: ") + yesNo(o.wrapScriptLiterals),
        QStringLiteral("tab-size: ") + boxText(o.tabSize),
        QStringLiteral("indent: ") + indentValue(o.indent),
        QStringLiteral("indent-spaces: ") + boxText(o.indentSpaces),
        QStringLiteral("indent-attributes: ") + yesNo(o.indentAttributes),
        QStringLiteral("doctype: ") + DocTypeName(o.docType),
    };
    lines += encodingLines(o.encoding);
    lines += {
        QStringLiteral("numeric-entities: ") + yesNo(o.numericEntities),
        QStringLiteral("quote-marks: ") + yesNo(o.quoteMarks),
        QStringLiteral("quote-nbsp: ") + yesNo(o.quoteNbsp),
        QStringLiteral("quote-ampersand: ") + yesNo(o.quoteAmpersand),
        QStringLiteral("break-before-br: ") + yesNo(o.breakBeforeBr),
        QStringLiteral("fix-backslash: ") + yesNo(o.fixBackslash),
        QStringLiteral("uppercase-tags: ") + yesNo(o.uppercaseTags),
        QStringLiteral("uppercase-attributes: ") + yesNo(o.uppercaseAttributes),
        QStringLiteral("clean: ") + yesNo(o.clean),
        QStringLiteral("fix-bad-comments: ") + yesNo(o.fixBadComments),
        QStringLiteral("wrap-asp: ") + yesNo(o.wrapAsp),
        QStringLiteral("wrap-jste: ") + yesNo(o.wrapJste),
        QStringLiteral("wrap-php: ") + yesNo(o.wrapPhp),
        QStringLiteral("input-xml: ") + yesNo(o.inputXml),
        QStringLiteral("output-xml: ") + yesNo(o.outputXml),
        QStringLiteral("add-xml-decl: ") + yesNo(o.addXmlDecl),
        QStringLiteral("output-xhtml: ") + yesNo(o.outputXhtml),
    };
    return lines;
}

QString DocTypeName(DocType docType)
{
    switch (docType) {
    case DocType::Auto:
        return QStringLiteral("auto");
    case DocType::Strict:
        return QStringLiteral("strict");
    case DocType::Loose:
        return QStringLiteral("loose");
    case DocType::Omit:
        break;
    }
    return QStringLiteral("omit");
}

DocType DocTypeFromName(const QString &name)
{
    for (DocType docType : {DocType::Omit, DocType::Auto, DocType::Strict, DocType::Loose})
        if (name.trimmed().compare(DocTypeName(docType), Qt::CaseInsensitive) == 0)
            return docType;
    return DocType::Auto;
}

QByteArray ConfigFile(const Options &options)
{
    QByteArray bytes;
    for (const QString &line : ConfigLines(options))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

Encoding EncodingForDocument(const QString &documentEncoding)
{
    const QString name = documentEncoding.trimmed().toLower();
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return Encoding::UTF8;
    if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1") || name == QLatin1String("latin-1") ||
        name == QLatin1String("windows-1252") || name == QLatin1String("cp1252"))
        return Encoding::Latin1;
    return Encoding::ASCII;
}

QString DecodeCleanedText(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Latin1)
        return QString::fromLatin1(bytes);
    // ASCII output is plain ASCII; raw output holds the UTF-8 bytes given to tidy.
    return QString::fromUtf8(bytes);
}

bool IsDiagnosticLine(const QString &line)
{
    static const QRegularExpression diagnostic(QStringLiteral("^line \\d+ column \\d+ - (Warning|Error|Info|Access):"));
    return diagnostic.match(line).hasMatch() ||
           line.startsWith(QLatin1String("This document has errors that must be fixed before"));
}

QString LogForDisplay(const QString &log)
{
    QString text = log;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (std::none_of(lines.cbegin(), lines.cend(), IsDiagnosticLine))
        return QString();
    lines.prepend(QString());
    lines.prepend(
        QStringLiteral("If errors were detected, they will need to be corrected before the document can be cleaned."));
    lines.prepend(QStringLiteral("Errors or warnings were found when cleaning the document!"));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace CodeCleaner
