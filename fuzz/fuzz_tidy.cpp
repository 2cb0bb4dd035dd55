// The tidy bridge (XHTML conversion through libtidy, and the Code Cleaner's
// reading of tidy's output and log): whatever the page, a conversion either
// gives a page with lower-case tags that keeps the charset it declares (when
// the declared value is a charset's name at all), or
// says it did not convert; the log shown is the log, with its explanation.

#include "FuzzSupport.h"

#include "core/CharsetDeclaration.h"
#include "core/HtmlTokenizer.h"
#include "core/TextCodec.h"
#include "sitetools/TidyOptions.h"
#include "sitetools/XhtmlConvert.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    const QString page = QString::fromUtf8(input);
    // The options the program ships.
    static const QString options = QStringLiteral(TESSALINE_SOURCE_DIR "/data/XHTML.tdy");

    const XhtmlConvert::Result result = XhtmlConvert::Convert(page, options);
    if (result.converted) {
        FUZZ_CHECK(!result.text.isEmpty(), QStringLiteral("converted to nothing"));
        for (const HtmlToken &token : HtmlTokenizer::tokenize(result.text))
            if (token.type == HtmlToken::StartTag || token.type == HtmlToken::EndTag) {
                const QString written = result.text.mid(token.start, token.length());
                // The case conversion leaves a tag holding server code ("<?", "<%") as
                // written, as that code is no markup (libtidy writes such pieces of a broken
                // page into attribute names).
                if (written.contains(QLatin1String("<?")) || written.contains(QLatin1String("<%")))
                    continue;
                // So is a name holding a letter whose lower case has another length (U+0130
                // becomes "i" and a combining dot): no element has such a name.
                const qsizetype nameStart = token.type == HtmlToken::EndTag ? 2 : 1;
                if (written.mid(nameStart, token.name.size()).compare(token.name, Qt::CaseInsensitive) != 0)
                    continue;
                FUZZ_CHECK(written.left(token.name.size() + 2).toLower() == written.left(token.name.size() + 2),
                           QStringLiteral("tag left in upper case: ") + written.left(40));
            }
        // The declaration of the text converted (bytes that are no UTF-8 became U+FFFD there,
        // which can end or lengthen a name the raw bytes spell otherwise).
        const QString declared = TextCodec::declaredCharset(page.toUtf8());
        if (CharsetDeclaration::isCharsetName(declared))
            FUZZ_CHECK(TextCodec::declaredCharset(result.text.toUtf8()) == declared,
                       QStringLiteral("declared charset %1 became %2")
                           .arg(declared, TextCodec::declaredCharset(result.text.toUtf8())));
    }
    for (const XhtmlConvert::Message &message : result.messages)
        FUZZ_CHECK(message.line >= 0 && message.column >= 0, message.text);

    const QString log = CodeCleaner::LogForDisplay(page);
    if (!log.isEmpty()) {
        const QStringList lines = log.split(QStringLiteral("\r\n"));
        FUZZ_CHECK(lines.size() >= 4 && lines.at(2).isEmpty(), QStringLiteral("log without its explanation"));
        FUZZ_CHECK(std::any_of(lines.cbegin() + 3, lines.cend(), CodeCleaner::IsDiagnosticLine),
                   QStringLiteral("log shown without a diagnostic"));
    }
    for (const auto encoding :
         {CodeCleaner::Encoding::UTF8, CodeCleaner::Encoding::Latin1, CodeCleaner::Encoding::Raw}) {
        const QString cleaned = CodeCleaner::DecodeCleanedText(input, encoding);
        if (encoding == CodeCleaner::Encoding::Latin1)
            FUZZ_CHECK(cleaned.size() == input.size(), QStringLiteral("Latin-1 text lost characters"));
        else if (TextCodec::isValidUtf8(input))
            FUZZ_CHECK(cleaned.toUtf8() == input, QStringLiteral("UTF-8 text changed"));
    }
    return 0;
}
