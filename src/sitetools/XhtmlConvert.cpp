#include "sitetools/XhtmlConvert.h"

#include "authoring/HTMLUtils.h"
#include "core/CharsetDeclaration.h"
#include "core/HtmlTokenizer.h"
#include "core/TagCase.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "sitetools/CdataMarkers.h"

#include <QFile>
#include <QFileInfo>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace XhtmlConvert
{

namespace
{
constexpr char OptionsFileName[] = "XHTML.tdy";

Bool TIDY_CALL collectMessage(TidyMessage message)
{
    auto *messages = static_cast<QList<Message> *>(tidyGetAppData(tidyGetMessageDoc(message)));
    if (messages) {
        Message m;
        m.level = int(tidyGetMessageLevel(message));
        m.line = qMax(0, tidyGetMessageLine(message));
        m.column = qMax(0, tidyGetMessageColumn(message));
        m.text = QString::fromUtf8(tidyGetMessage(message));
        messages->append(m);
    }
    return no; // nothing goes to libtidy's own error output
}

// An option libtidy does not know: listed, and taken as handled so the file goes on loading.
Bool TIDY_CALL unknownOption(TidyDoc doc, ctmbstr option, ctmbstr value)
{
    if (auto *messages = static_cast<QList<Message> *>(tidyGetAppData(doc))) {
        Message m;
        m.level = TidyConfig;
        m.text = QStringLiteral("unknown option: %1").arg(QString::fromUtf8(option));
        messages->append(m);
    }
    (void)value;
    return yes;
}

// The line break that follows `at` in the text, or an empty string.
QString lineBreakAt(const QString &text, qsizetype at)
{
    if (text.mid(at, 2) == QLatin1String("\r\n"))
        return QStringLiteral("\r\n");
    if (at < text.size() && (text.at(at) == QLatin1Char('\n') || text.at(at) == QLatin1Char('\r')))
        return text.mid(at, 1);
    return QString();
}

// Text that reads as a charset declaration (a <meta charset> or Content-Type element).
bool declaresCharset(const QString &element)
{
    return !TextCodec::declaredCharset(element.toUtf8()).isEmpty();
}

// libtidy takes text in the head as the start of the body, and a charset declaration after
// that text goes into the body with it, where nothing reads it: the page would lose the
// charset it is saved in. The declaration goes back to the start of the head (where a
// broken page leaves libtidy's head without its start tag, after the html start tag, which
// begins the head as well), as the element libtidy moved or, where there is none, as a new
// one of the doctype's kind.
QString restoreCharsetDeclaration(const QString &text, const QString &charset)
{
    qsizetype headTagEnd = -1;
    qsizetype htmlTagEnd = -1;
    bool inBody = false;
    bool html5 = true; // no doctype, or one without a public or system identifier
    HtmlToken moved;
    moved.start = -1;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        if (token.type == HtmlToken::Doctype && headTagEnd < 0) {
            const QString doctype = text.mid(token.start, token.length());
            html5 = !doctype.contains(QLatin1String("PUBLIC"), Qt::CaseInsensitive) &&
                    !doctype.contains(QLatin1String("SYSTEM"), Qt::CaseInsensitive);
        } else if (token.type == HtmlToken::StartTag) {
            if (token.name == QLatin1String("head") && headTagEnd < 0 && !inBody) {
                headTagEnd = token.end;
            } else if (token.name == QLatin1String("html") && htmlTagEnd < 0 && !inBody) {
                htmlTagEnd = token.end;
            } else if (token.name == QLatin1String("body")) {
                inBody = true;
            } else if (inBody && token.name == QLatin1String("meta") &&
                       declaresCharset(text.mid(token.start, token.length()))) {
                moved = token;
                break;
            }
        }
    }
    const qsizetype at = headTagEnd >= 0 ? headTagEnd : htmlTagEnd;
    if (at < 0)
        return text; // a page without a head (body-only output) has no place for it

    QString out = text;
    QString element;
    if (moved.start >= 0) {
        element = text.mid(moved.start, moved.length());
        // The element goes with its line when it stood on a line of its own.
        qsizetype from = moved.start;
        while (from > 0 && (text.at(from - 1) == QLatin1Char(' ') || text.at(from - 1) == QLatin1Char('\t')))
            --from;
        const QString after = lineBreakAt(text, moved.end);
        const bool ownLine = !after.isEmpty() && (from == 0 || !lineBreakAt(text, from - 1).isEmpty());
        if (ownLine)
            out.remove(from, moved.end + after.size() - from);
        else
            out.remove(moved.start, moved.length());
    } else if (html5) {
        element = QStringLiteral("<meta charset=\"%1\" />").arg(charset);
    } else {
        element = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\" />").arg(charset);
    }
    // On a line of its own, indented as the line after the start tag.
    const QString lineBreak = lineBreakAt(out, at);
    qsizetype indentEnd = at + lineBreak.size();
    while (indentEnd < out.size() && (out.at(indentEnd) == QLatin1Char(' ') || out.at(indentEnd) == QLatin1Char('\t')))
        ++indentEnd;
    const QString indent =
        lineBreak.isEmpty() ? QString() : out.mid(at + lineBreak.size(), indentEnd - at - lineBreak.size());
    out.insert(at, lineBreak + indent + element);
    return out;
}

// The page's document type declaration, the first one that is markup (not text in a
// script or a comment), replaced by XHTML 1.0 Strict's; a page without one gets none.
QString declareXhtmlStrict(const QString &text)
{
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        if (token.type == HtmlToken::Doctype && token.closed)
            return QString(text).replace(token.start, token.length(), XhtmlStrictDoctype());
    }
    return text;
}

struct TidyDocument {
    TidyDoc doc = tidyCreate();
    TidyBuffer output{};
    TidyDocument() { tidyBufInit(&output); }
    ~TidyDocument()
    {
        tidyBufFree(&output);
        tidyRelease(doc);
    }
    TidyDocument(const TidyDocument &) = delete;
    TidyDocument &operator=(const TidyDocument &) = delete;
};
} // namespace

QString OptionsFile()
{
    const QString own = AppPaths::programFolder() + QLatin1Char('/') + QLatin1String(OptionsFileName);
    if (QFileInfo(own).isFile())
        return own;
    const QString shipped = AppPaths::dataFolder() + QLatin1Char('/') + QLatin1String(OptionsFileName);
    if (QFileInfo(shipped).isFile())
        return shipped;
    return QString();
}

Result Convert(const QString &text, const QString &optionsFile, const QString &fileName)
{
    Result result;
    TidyDocument tidy;
    tidySetAppData(tidy.doc, &result.messages);
    tidySetMessageCallback(tidy.doc, collectMessage);
    tidySetConfigCallback(tidy.doc, unknownOption);
    if (!optionsFile.isEmpty())
        tidyLoadConfig(tidy.doc, QFile::encodeName(optionsFile).constData());
    // The text is handed over and read back as UTF-8, whatever the options file says.
    tidySetCharEncoding(tidy.doc, "utf8");
    tidyOptSetBool(tidy.doc, TidyWriteBack, no);
    result.tabSize = int(tidyOptGetInt(tidy.doc, TidyTabSize));

    // The whole text, NUL characters too: read as a C string it would end at the first one,
    // and the rest of the page would be lost.
    QByteArray input = text.toUtf8();
    TidyBuffer source{};
    tidyBufInit(&source);
    tidyBufAttach(&source, reinterpret_cast<byte *>(input.data()), uint(input.size()));
    const int parsed = tidyParseBuffer(tidy.doc, &source);
    tidyBufDetach(&source);
    if (parsed < 0)
        return result;
    if (tidyCleanAndRepair(tidy.doc) < 0)
        return result;
    // Errors hold back the output unless the options force it; that is the user's choice.
    tidyRunDiagnostics(tidy.doc);
    if (tidySaveBuffer(tidy.doc, &tidy.output) < 0 || !tidy.output.bp)
        return result;
    QString cleaned = QString::fromUtf8(reinterpret_cast<const char *>(tidy.output.bp), int(tidy.output.size));
    if (cleaned.isEmpty())
        return result;

    // The page keeps the charset it declares: the document is saved in that encoding.
    // A value that is no charset name (broken markup such as a quote that never closes) is
    // no declaration any reader follows, and is not written into the page.
    const QString declared = TextCodec::declaredCharset(input);
    const bool keepsCharset = CharsetDeclaration::isCharsetName(declared);
    if (keepsCharset) {
        if (TextCodec::declaredCharset(cleaned.toUtf8()).isEmpty())
            cleaned = restoreCharsetDeclaration(cleaned, declared);
        cleaned = CharsetDeclaration::apply(cleaned, CharsetDeclaration::edits(cleaned, declared));
    }

    // After the charset's value, so that the case is converted on the tags as they stand in
    // the result (a changed charset value can change what reads as a tag on a broken page).
    QString lowered;
    if (ConvertTagCase(true, true, lowered, cleaned))
        cleaned = lowered;
    // Whatever document type libtidy chose, the result declares XHTML 1.0 Strict.
    cleaned = declareXhtmlStrict(cleaned);
    cleaned = CdataMarkers::Mend(cleaned, CdataMarkers::ReadAsXml(fileName, text));

    if (keepsCharset && TextCodec::declaredCharset(cleaned.toUtf8()) != declared) {
        // The rewrites can take the declaration out of a reader's sight: where libtidy left it
        // after markup that ends the head, a reader looks only in the first 1024 bytes, and
        // the longer document type declaration can push it past them. It is declared again
        // at the start of the head.
        cleaned = restoreCharsetDeclaration(cleaned, declared);
        // Where the declaration has no place a reader finds (libtidy writes "<?xml ?>" as an
        // "<?xml>" that never closes, and all after it reads as server code), the converted
        // page would be saved in an encoding it does not name: it is not given at all.
        if (TextCodec::declaredCharset(cleaned.toUtf8()) != declared) {
            Message m;
            m.level = TidyError;
            m.text = QStringLiteral("The converted page would no longer declare its character set (%1), "
                                    "so it is not used.")
                         .arg(declared);
            result.messages.append(m);
            return result;
        }
    }

    result.converted = true;
    result.text = cleaned;
    return result;
}

int CharacterColumn(const QString &line, int tidyColumn, int tabSize)
{
    // libtidy reads a tab as blanks up to the next tab stop and counts each blank.
    int column = 1;
    int characters = 0;
    while (characters < line.size() && column < tidyColumn) {
        if (line.at(characters) == QLatin1Char('\t') && tabSize > 0)
            column += tabSize - (column - 1) % tabSize;
        else
            ++column;
        ++characters;
    }
    return characters + 1;
}

int ImageIndexForLevel(int level)
{
    switch (level) {
    case TidyInfo:
        return 0;
    case TidyWarning:
    case TidyAccess:
        return 1;
    case TidyConfig:
        return 4;
    case TidyError:
    case TidyBadDocument:
        return 2;
    case TidyFatal:
        return 3;
    default:
        return 0;
    }
}

} // namespace XhtmlConvert
