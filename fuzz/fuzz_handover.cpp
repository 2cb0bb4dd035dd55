// The hand-over block a later start sends to the running instance: a block
// that decodes gives parameters that encode to a block decoding to the same
// list; a malformed block or message is refused, whatever its bytes and
// however the stream splits them.

#include "FuzzSupport.h"

#include "platform/InstanceManager.h"

using namespace InstanceBlock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);

    // The input as a block.
    const std::optional<QStringList> parameters = decode(input);
    if (parameters) {
        FUZZ_CHECK(input.endsWith('\0'), QStringLiteral("accepted a block without its final NUL byte"));
        FUZZ_CHECK(parameters->size() == input.count('\0') - 1, QStringLiteral("parameter count"));
        const std::optional<QStringList> again = decode(encode(*parameters));
        FUZZ_CHECK(again && *again == *parameters, QStringLiteral("encode then decode changed the parameters"));
    } else {
        FUZZ_CHECK(input.isEmpty() || !input.endsWith('\0') ||
                       (input.size() > 1 && input.at(input.size() - 2) != '\0') || input.size() > MaxBlockSize,
                   QStringLiteral("refused a well-formed block"));
    }

    // The input as a stream, split where its first byte says.
    const qsizetype cut = input.isEmpty() ? 0 : qsizetype(uchar(input.at(0))) % (input.size() + 1);
    MessageReader reader;
    reader.feed(QByteArrayView(input).first(cut));
    reader.feed(QByteArrayView(input).sliced(cut));
    const MessageReader::State state = reader.finish();
    if (state == MessageReader::State::Complete) {
        const std::optional<QStringList> body = decode(QByteArrayView(input).sliced(HeaderSize));
        FUZZ_CHECK(body && *body == reader.parameters(), QStringLiteral("the stream and the block disagree"));
    }

    // Parameters taken from the input (split at line breaks) go through a whole message.
    QStringList sent;
    for (const QByteArray &part : input.split('\n'))
        sent += QString::fromUtf8(part).remove(QChar(0));
    const QByteArray message = encodeMessage(sent, 7);
    MessageReader receiver;
    FUZZ_CHECK(receiver.feed(message) == MessageReader::State::Complete, QStringLiteral("own message refused"));
    FUZZ_CHECK(receiver.data() == 7, QStringLiteral("data word"));
    FUZZ_CHECK(receiver.parameters() == sent, QStringLiteral("parameters changed on the way"));
    return 0;
}
