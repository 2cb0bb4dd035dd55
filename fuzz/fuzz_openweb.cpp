// Open From Web: a fetched body (the input after its first line, which is the
// Content-Type header) is decoded as the page is opened, and saved to disk in the
// encoding it was read with. Bytes that decode faithfully go back as the same bytes,
// and the page "Save to Disk" writes reads back as the text it was given.

#include "FuzzSupport.h"

#include "core/TextCodec.h"
#include "core/WebPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? QByteArray() : input.left(newline);
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);
    const WebPage::DecodedBody decoded = WebPage::decodeBody(body, contentType);
    // The name it was read under resolves to itself: what read it writes it.
    FUZZ_CHECK(TextCodec::encodingForLabel(decoded.encoding) == decoded.encoding,
               QStringLiteral("read as \"%1\", a name that means another encoding").arg(decoded.encoding));

    QString text;
    const TextCodec::TextFile file = TextCodec::TextFile::fromBytes(body, &text);
    if (file.isFaithful() && TextCodec::findUnencodable(decoded.text, decoded.encoding, 1).isEmpty())
        FUZZ_CHECK(TextCodec::encodeText(decoded.text, decoded.encoding, decoded.bom) == body,
                   QStringLiteral("the body in %1 does not go back as its own bytes").arg(decoded.encoding));

    // What "Save to Disk" writes.
    const QString saved = WebPage::savedPageText(decoded.text);
    if (!TextCodec::findUnencodable(saved, decoded.encoding, 1).isEmpty())
        return 0;
    const QByteArray bytes = TextCodec::encodeText(saved, decoded.encoding, decoded.bom);
    QString again;
    // Read back in its own encoding (a byte-order mark would read as a character here).
    if (!decoded.bom && TextCodec::decodeWith(bytes, decoded.encoding, &again))
        FUZZ_CHECK(again == saved, QStringLiteral("the saved page in %1 reads back differently").arg(decoded.encoding));
    return 0;
}
