// Page bytes to text and back: a text saved unchanged is written as the very
// bytes that were read, whatever they were; an edited text is encoded in the
// file's own encoding and decodes to what was written, when that encoding can
// hold it.

#include "FuzzSupport.h"

#include "core/TextCodec.h"

using namespace TextCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    QString text;
    const TextFile file = TextFile::fromBytes(bytes, &text);
    FUZZ_CHECK(file.isUnchanged(text), QStringLiteral("a text just read counts as edited"));
    FUZZ_CHECK(file.encode(text) == bytes,
               QStringLiteral("unchanged text is not written back byte for byte (%1)").arg(file.format().encoding));

    // The same text with its line breaks made uniform is still unchanged.
    const QString lf = normalizeLineBreaks(text, LineBreak::LF);
    FUZZ_CHECK(file.isUnchanged(lf), QStringLiteral("line-break style alone counts as an edit"));

    // An edit: the encoded text reads back as that text, in the same encoding.
    const QString edited = text + QStringLiteral("<p>x</p>");
    if (file.isFaithful() && !file.looksBinary() && file.unencodable(edited).isEmpty()) {
        const QByteArray written = file.encode(edited);
        QString again;
        const TextFile reread = TextFile::fromBytes(written, &again);
        if (reread.format().encoding == file.format().encoding) {
            const QString expected = normalizeLineBreaks(edited, LineBreak::LF);
            FUZZ_CHECK(normalizeLineBreaks(again, LineBreak::LF) == expected,
                       QStringLiteral("an edited text in %1 reads back differently").arg(file.format().encoding));
        }
    }
    return 0;
}
