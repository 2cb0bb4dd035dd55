#include "sitetools/XhtmlConvert.h"

#include "core/CharsetDeclaration.h"
#include "core/TagCase.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"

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

Result Convert(const QString &text, const QString &optionsFile)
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

    const QByteArray input = text.toUtf8();
    const int parsed = tidyParseString(tidy.doc, input.constData());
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

    QString lowered;
    if (ConvertTagCase(true, true, lowered, cleaned))
        cleaned = lowered;

    // The page keeps the charset it declares: the document is saved in that encoding.
    const QString declared = TextCodec::declaredCharset(input);
    if (!declared.isEmpty())
        cleaned = CharsetDeclaration::apply(cleaned, CharsetDeclaration::edits(cleaned, declared));

    result.converted = true;
    result.text = cleaned;
    return result;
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
