// Page bytes to text and back: a text saved unchanged is written as the very
// bytes that were read, whatever they were, also when it comes back from the
// editor's form (UTF-8 with line feeds); an edited text is encoded in the file's
// own encoding and decodes to what was written, when that encoding can hold it,
// also where the edit starts or ends with a line break next to a kept one.

#include "FuzzSupport.h"

#include "core/TextCodec.h"

using namespace TextCodec;

namespace
{

// The edit, written and read again, gives the edited text (line-break kinds aside).
void checkEdit(const TextFile &file, const QString &edited, const char *what)
{
    if (!file.unencodable(edited).isEmpty())
        return;
    const QByteArray written = file.encode(edited);
    QString again;
    const TextFile reread = TextFile::fromBytes(written, &again);
    if (reread.format().encoding != file.format().encoding)
        return; // read back as another encoding: nothing to compare
    FUZZ_CHECK(normalizeLineBreaks(again, LineBreak::LF) == normalizeLineBreaks(edited, LineBreak::LF),
               QStringLiteral("%1 in %2 reads back differently").arg(QLatin1String(what), file.format().encoding));
}

} // namespace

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

    // Opened as the editor opens a page: UTF-8 with line feeds, handed back as text with
    // CR LF. Unchanged, that is the very bytes again.
    QByteArray utf8Lf;
    const TextFile opened = TextFile::fromBytes(bytes, nullptr, &utf8Lf);
    FUZZ_CHECK(opened.format() == file.format(), QStringLiteral("the editor's form reads another format"));
    const QString editorText = normalizeLineBreaks(decodeUtf8(utf8Lf), LineBreak::CRLF);
    FUZZ_CHECK(opened.isUnchanged(editorText),
               QStringLiteral("the editor's copy counts as edited (%1)").arg(file.format().encoding));
    FUZZ_CHECK(opened.encode(editorText) == bytes,
               QStringLiteral("the editor's copy is not written back byte for byte (%1)").arg(file.format().encoding));

    if (!file.isFaithful() || file.looksBinary())
        return 0;
    // Edits: appended, and line breaks typed at the end, at the start and in the middle.
    const qsizetype middle = lf.size() / 2;
    checkEdit(file, text + QStringLiteral("<p>x</p>"), "an appended paragraph");
    checkEdit(file, lf + QStringLiteral("\nd"), "a line break typed at the end");
    checkEdit(file, lf + QStringLiteral("d\r"), "text ending in a line break typed at the end");
    checkEdit(file, QStringLiteral("\nd") + lf, "a line break typed at the start");
    checkEdit(file, lf.left(middle) + QStringLiteral("\n") + lf.mid(middle), "a line break typed in the middle");
    checkEdit(file, lf.left(middle) + lf.mid(middle + 1), "a character deleted in the middle");
    return 0;
}
