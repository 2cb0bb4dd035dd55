// Charset declarations rewritten for a save in another encoding: the first line of
// the input names the charset (as a save would), the rest is the page. The edits are
// in order and apart, and after them the page declares that charset, or declares
// nothing a reader follows, as before. Rewritten once, a page needs no second rewrite,
// unless the tokenizer read a "<name" as text (an attribute quote that never closes):
// what follows it then depends on quotes written later, a value the rewrite changed
// among them (corpus: quoted-markup-as-value.html).

#include "FuzzSupport.h"

#include "core/CharsetDeclaration.h"
#include "core/HtmlTokenizer.h"
#include "core/TextCodec.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0)
        return 0;
    const QString charset = QString::fromLatin1(input.left(newline)).trimmed();
    if (!CharsetDeclaration::isCharsetName(charset))
        return 0;
    const QString page = TextCodec::decodeUtf8(input.mid(newline + 1));
    const QList<CharsetDeclaration::Edit> edits = CharsetDeclaration::edits(page, charset);
    qsizetype end = 0;
    for (const CharsetDeclaration::Edit &e : edits) {
        FUZZ_CHECK(e.position >= end && e.length >= 0 && e.position + e.length <= page.size(),
                   QStringLiteral("edit at %1 out of order or out of the text").arg(e.position));
        end = e.position + e.length;
    }
    const QString written = CharsetDeclaration::apply(page, edits);
    static const QRegularExpression tagStart(QStringLiteral("<[A-Za-z/!?]"));
    for (const HtmlToken &token : HtmlTokenizer::tokenize(page))
        if (token.type == HtmlToken::Text && !token.rawText && page.mid(token.start, token.length()).contains(tagStart))
            return 0;
    // The page's first declaration, as the codec reads it, names the charset now.
    const QString declared = TextCodec::declaredCharset(written.toUtf8());
    if (!declared.isEmpty() && CharsetDeclaration::isCharsetName(declared))
        FUZZ_CHECK(declared.compare(charset, Qt::CaseInsensitive) == 0,
                   QStringLiteral("the page still declares %1, not %2").arg(declared, charset));
    FUZZ_CHECK(CharsetDeclaration::edits(written, charset).isEmpty(), QStringLiteral("a second rewrite edits again"));
    return 0;
}
