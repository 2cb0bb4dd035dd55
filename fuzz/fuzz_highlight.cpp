// Highlighting scripts (the editor's colour schemes): a script that is read,
// written and read again keeps every setting, and a written change reads back.

#include "FuzzSupport.h"

#include "shell/ParserScriptEdit.h"

namespace
{

// Colours compare as the editor uses them: 8 bits a channel, no alpha. A script may
// write "#RRRGGGBBB" or "#AARRGGBB"; the writer keeps "#RRGGBB".
bool sameColour(const QColor &a, const QColor &b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a.rgb() == b.rgb());
}

bool sameStyle(const ParserScriptEdit::Style &a, const ParserScriptEdit::Style &b)
{
    return sameColour(a.colour, b.colour) && a.bold == b.bold && a.italic == b.italic;
}

void checkSame(const ParserScriptEdit &a, const ParserScriptEdit &b, const char *when)
{
    const QString w = QString::fromLatin1(when);
    FUZZ_CHECK(a.lexerName() == b.lexerName(), w + QStringLiteral(": lexer"));
    FUZZ_CHECK(a.font() == b.font(), w + QStringLiteral(": font ") + a.font() + QStringLiteral(" / ") + b.font());
    FUZZ_CHECK(a.fontSize() == b.fontSize(), w + QStringLiteral(": font size"));
    FUZZ_CHECK(sameColour(a.paper(), b.paper()), w + QStringLiteral(": paper"));
    FUZZ_CHECK(a.styles().size() == b.styles().size(), w + QStringLiteral(": style count"));
    for (auto it = a.styles().cbegin(); it != a.styles().cend(); ++it)
        FUZZ_CHECK(b.styles().contains(it.key()) && sameStyle(it.value(), b.styles().value(it.key())),
                   w + QStringLiteral(": style %1").arg(it.key()));
    FUZZ_CHECK(a.embeddedCssColours().size() == b.embeddedCssColours().size(), w + QStringLiteral(": style sheets"));
    for (auto it = a.embeddedCssColours().cbegin(); it != a.embeddedCssColours().cend(); ++it)
        FUZZ_CHECK(sameColour(it.value(), b.embeddedCssColours().value(it.key())),
                   w + QStringLiteral(": style sheet colour ") + it.key());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    ParserScriptEdit script;
    script.setText(QString::fromUtf8(input));
    const QString written = script.text();
    ParserScriptEdit again;
    again.setText(written);
    checkSame(script, again, "read, written, read");
    FUZZ_CHECK(again.text() == written, QStringLiteral("the written script changed"));

    // A change made from the input's last bytes is written and reads back.
    const uchar a = input.isEmpty() ? 0 : uchar(input.at(input.size() - 1));
    const uchar b = input.size() < 2 ? 0 : uchar(input.at(input.size() - 2));
    const int number = a % 64;
    ParserScriptEdit::Style style;
    style.colour = QColor(a, b, a ^ b);
    style.bold = b & 1;
    style.italic = b & 2;
    again.setStyle(number, style);
    again.setFontSize(1 + b % 40);
    const QStringList parts = ParserScriptEdit::embeddedCssParts();
    if (!parts.isEmpty())
        again.setEmbeddedCss(parts.at(a % parts.size()), QColor(b, a, b));
    ParserScriptEdit changed;
    changed.setText(again.text());
    checkSame(again, changed, "changed, written, read");
    return 0;
}
