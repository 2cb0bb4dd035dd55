// The upload compressor: its output is never longer than its input (plus a few
// bytes), compressing its output again changes nothing, and what stands inside pre,
// textarea, script and style reaches the output byte for byte (with every pass, the
// tags in a pre may lose double quotes: the pre is compared without them).
//
// The input is used twice: as a whole page, and split at its first NUL byte into
// the content of a protected element and the page around it. The text before
// the element has its "<" removed, so nothing before it can be read as a tag
// or comment that swallows the element.

#include "FuzzSupport.h"

#include "core/HTMLCompressor.h"

#include <array>

namespace
{

// Slack for a pass that rewrites a tag into a longer one; none does today.
constexpr qsizetype Slack = 16;

QByteArray compressed(const QByteArray &page, bool everyPass)
{
    THTMLCompressor compressor = THTMLCompressor::forUpload();
    if (everyPass) {
        compressor.InvCommas = compressor.AllReturns = compressor.Returns = compressor.Spaces = true;
        compressor.SimpleTags = compressor.BlockquoteToUl = compressor.Center = compressor.Webbots = true;
    }
    compressor.LoadFromBytes(page);
    compressor.Compress();
    return compressor.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    for (const bool everyPass : {false, true}) {
        const QByteArray out = compressed(input, everyPass);
        FUZZ_CHECK(out.size() <= input.size() + Slack,
                   QStringLiteral("%1 bytes grew to %2").arg(input.size()).arg(out.size()));
        FUZZ_CHECK(compressed(out, everyPass) == out, QStringLiteral("compressing the output again changes it"));
    }

    static const std::array<QByteArray, 4> names = {"pre", "textarea", "script", "style"};
    const qsizetype split = input.indexOf('\0');
    const QByteArray content = split < 0 ? input : input.left(split);
    QByteArray around = split < 0 ? QByteArray() : input.mid(split + 1);
    const qsizetype middle = around.size() / 2;
    QByteArray before = around.left(middle);
    before.replace('<', "");
    before.replace('\0', "");
    const QByteArray after = around.mid(middle);
    const QByteArray &name = names.at(size % names.size());
    // The content must not end the element early.
    if (content.toLower().contains("</" + name))
        return 0;
    const QByteArray element = "<" + name + ">" + content + "</" + name + ">";
    const QByteArray page = before + element + after;
    for (const bool everyPass : {false, true}) {
        QByteArray out = compressed(page, everyPass);
        QByteArray expected = element;
        if (everyPass && name == "pre") {
            out.replace('"', "");
            expected.replace('"', "");
        }
        FUZZ_CHECK(out.contains(expected), QStringLiteral("the %1 element changed").arg(QString::fromLatin1(name)));
    }
    return 0;
}
