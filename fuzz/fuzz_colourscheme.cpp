// Colour schemes: a scheme file that reads is written and read again to the
// same colours; and a page's own colour scheme (title, body colours and
// picture) written back into the page reads again as written, or, where the
// title element holds the body tag so that the two changes would overlap, the
// page is left exactly as it was.

#include "FuzzSupport.h"

#include "core/HtmlTokenizer.h"
#include "sitetools/DocPropText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace DocProps;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QDir home(Fuzz::homeFolder());

    // The scheme file.
    const QString path = home.filePath(QStringLiteral("fuzz.scm"));
    Fuzz::writeFile(path, input);
    BodyColors colors;
    FUZZ_CHECK(ReadSchemeFile(path, colors), QStringLiteral("an existing scheme file does not read"));
    const QString copy = home.filePath(QStringLiteral("copy.scm"));
    QString error;
    FUZZ_CHECK(WriteSchemeFile(copy, colors, &error), error);
    BodyColors again;
    FUZZ_CHECK(ReadSchemeFile(copy, again) && again == colors, QStringLiteral("scheme changed on the way"));

    // The page. A "<name" the tokenizer read as text (an attribute quote that never
    // closes) makes what follows depend on quotes written later; such pages are left out.
    const QString page = QString::fromUtf8(input);
    static const QRegularExpression tagStart(QStringLiteral("<[A-Za-z/!?]"));
    for (const HtmlToken &token : HtmlTokenizer::tokenize(page))
        if (token.type == HtmlToken::Text && !token.rawText && page.mid(token.start, token.length()).contains(tagStart))
            return 0;
    const PageProps props = ReadPageProps(page);
    PageEdit edit;
    edit.title = props.title + QStringLiteral(" <&>");
    // Markup holds plain RGB colours: the scheme's colours without their high byte.
    edit.colors = {colors.background & 0xFFFFFF, colors.text & 0xFFFFFF, colors.link & 0xFFFFFF,
                   colors.visited & 0xFFFFFF};
    edit.background = props.background + QStringLiteral("a\"b&c.png");
    edit.set.fill(true);
    bool bodyFound = false;
    const QString written = WritePageProps(page, edit, &bodyFound);
    if (PlanWritePageProps(page, edit).overlapping) {
        FUZZ_CHECK(written == page, QStringLiteral("overlapping changes were written"));
        return 0;
    }
    FUZZ_CHECK(bodyFound == props.hasBody, QStringLiteral("the body was found once only"));
    const PageProps read = ReadPageProps(written);
    FUZZ_CHECK(read.hasTitle == props.hasTitle && read.hasBody == props.hasBody,
               QStringLiteral("title or body appeared or went"));
    if (props.hasTitle)
        FUZZ_CHECK(read.title == edit.title, QStringLiteral("title \"%1\" read as \"%2\"").arg(edit.title, read.title));
    if (props.hasBody) {
        FUZZ_CHECK(read.colors == edit.colors, QStringLiteral("body colours changed"));
        FUZZ_CHECK(read.hasBackground && read.background == edit.background,
                   QStringLiteral("picture \"%1\" read as \"%2\"").arg(edit.background, read.background));
    }
    return 0;
}
