// FTP replies, as libcurl's debug callback hands the control connection to the reader,
// and then as the upload shows them. The input is four bytes of setting and a transcript:
// a line starting "> " is a command we sent, every other byte came from the server.
//   byte 0: the request that fails (login, folder, store, delete of the temporary file,
//           store under the real name); byte 1: libcurl's result; bytes 2-3: the reply
//           code libcurl took; byte 4: bit 0 answers "create the folder?", bit 1 makes
//           the removal of an incomplete file fail, bits 4-7 size the pieces below.
// The server's bytes are read twice, a line per call as libcurl hands them over and in
// pieces of 1 to 16 bytes, with the same outcome. The shown reply is one bounded line of
// text without control characters; a STOR counts as opened only when the first line
// answering it is a 150 or 125; a connection that is not TLS never shows as encrypted,
// whatever the replies say; every failure has a message, and the upload's error shows
// the server's line as it was read.

#include "FuzzSupport.h"

#include "sitetools/CurlFtpTransport.h"
#include "sitetools/FtpReplyLines.h"
#include "sitetools/UploadSession.h"

#include <curl/curl.h>

namespace
{

using Request = CurlFtpTransport::Request;

constexpr qsizetype SettingBytes = 5;

// Takes what the session asks; the run answers each request by hand.
class HandTransport : public FtpTransport
{
public:
    void setConnection(const FtpConnection &) override {}
    void login() override {}
    void changeFolder(const QString &) override {}
    void makeFolder(const QString &) override {}
    void store(const QString &, const QString &, const QString &) override {}
    void rename(const QString &, const QString &, const QString &) override {}
    void remove(const QString &, const QString &) override {}
    void quit() override {}
    void cancel() override {}

    void answer(const FtpReply &reply) { emit finished(reply); }
};

struct TranscriptLine {
    bool command = false;
    QByteArray bytes; // with its line feed, where it had one
};

QList<TranscriptLine> transcriptOf(const QByteArray &input)
{
    QList<TranscriptLine> lines;
    qsizetype start = 0;
    while (start < input.size()) {
        qsizetype end = input.indexOf('\n', start);
        end = end < 0 ? input.size() : end + 1;
        const QByteArray line = input.mid(start, end - start);
        lines.append({line.startsWith("> "), line.startsWith("> ") ? line.mid(2) : line});
        start = end;
    }
    return lines;
}

// The server's bytes a line per call, as libcurl hands them over; commands in between.
FtpReplyLines readByLines(const QList<TranscriptLine> &transcript)
{
    FtpReplyLines reader;
    for (const TranscriptLine &line : transcript) {
        if (line.command)
            reader.commandSent(line.bytes, false);
        else
            reader.replyReceived(line.bytes, false);
    }
    return reader;
}

// The same in pieces of `piece` bytes, across the server's line ends.
FtpReplyLines readByPieces(const QList<TranscriptLine> &transcript, qsizetype piece)
{
    FtpReplyLines reader;
    QByteArray received;
    const auto flush = [&] {
        for (qsizetype i = 0; i < received.size(); i += piece)
            reader.replyReceived(QByteArrayView(received).sliced(i, qMin(piece, received.size() - i)), false);
        received.clear();
    };
    for (const TranscriptLine &line : transcript) {
        if (line.command) {
            flush();
            reader.commandSent(line.bytes, false);
        } else {
            received += line.bytes;
        }
    }
    flush();
    return reader;
}

bool isShownAsOneLine(const QString &text)
{
    if (text.size() > FtpReplyLines::MaxShownLength + 1 || text != text.trimmed())
        return false;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

// How the first line answering each STOR starts: whether any is a 150 or 125 by its
// digits ("150..."), and whether one is one for certain ("150 " or "150-").
void storeAnswers(const QList<TranscriptLine> &transcript, bool *anyMayOpen, bool *oneOpens)
{
    *anyMayOpen = *oneOpens = false;
    for (qsizetype i = 0; i < transcript.size(); ++i) {
        if (!transcript[i].command || !transcript[i].bytes.startsWith("STOR "))
            continue;
        for (qsizetype j = i + 1; j < transcript.size() && !transcript[j].command; ++j) {
            const QByteArray &line = transcript[j].bytes;
            if (!line.endsWith('\n'))
                break; // not a whole line yet
            if (line.trimmed().isEmpty())
                continue;
            const QByteArray head = line.left(4);
            *anyMayOpen = *anyMayOpen || head.startsWith("150") || head.startsWith("125");
            *oneOpens = *oneOpens || head == "150 " || head == "150-" || head == "125 " || head == "125-";
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    if (input.size() < SettingBytes)
        return 0;
    const int failingStep = uchar(input[0]) % 5;
    const int curlResult = 1 + uchar(input[1]) % 99;
    const int replyCode = ((uchar(input[2]) << 8) | uchar(input[3])) % 1000;
    const bool createFolder = input[4] & 1;
    const bool removalFails = input[4] & 2;
    const qsizetype piece = 1 + (uchar(input[4]) >> 4);
    const QList<TranscriptLine> transcript = transcriptOf(input.mid(SettingBytes));

    // The reader.
    const FtpReplyLines reader = readByLines(transcript);
    const FtpReplyLines pieces = readByPieces(transcript, piece);
    const QString shown = reader.lastReply();
    FUZZ_CHECK(pieces.lastReply() == shown && pieces.storeOpened() == reader.storeOpened(),
               QStringLiteral("pieces of %1 bytes read \"%2\", lines \"%3\"").arg(piece).arg(pieces.lastReply(), shown));
    FUZZ_CHECK(isShownAsOneLine(shown), QStringLiteral("shown: \"%1\"").arg(shown));
    bool anyMayOpen = false, oneOpens = false;
    storeAnswers(transcript, &anyMayOpen, &oneOpens);
    FUZZ_CHECK(!reader.storeOpened() || anyMayOpen, QStringLiteral("a STOR counted as opened without a 150 or 125"));
    FUZZ_CHECK(reader.storeOpened() || !oneOpens, QStringLiteral("a 150 or 125 to a STOR was missed"));
    FUZZ_CHECK(!reader.encrypted() && !pieces.encrypted(), QStringLiteral("reply text made the connection encrypted"));

    // The upload that meets a failure at the chosen request, with the replies as the
    // transport builds them.
    HandTransport transport;
    UploadSession session(&transport);
    QStringList phases;
    QObject::connect(&session, &UploadSession::phaseChanged, [&phases](const QString &text) { phases << text; });
    FtpConnection connection;
    connection.host = QStringLiteral("ftp.example.com");
    session.setConnection(connection);
    session.setFiles({QStringLiteral("/nonexistent/index.html")});
    session.setRemoteFolder(QStringLiteral("www"));
    session.setAskCreateFolder([createFolder] { return createFolder; });

    FtpReply ok;
    ok.ok = true;
    const auto failed = [&](Request request) {
        FtpReply reply;
        reply.code = replyCode;
        CurlFtpTransport::describeFailure(reply, request, curlResult, shown,
                                          QString::fromUtf8(curl_easy_strerror(CURLcode(curlResult))));
        FUZZ_CHECK(!reply.message.isEmpty(),
                   QStringLiteral("no message for result %1, code %2").arg(curlResult).arg(replyCode));
        if (request == Request::Store)
            reply.partialLeft = reader.storeOpened() && removalFails;
        return reply;
    };

    session.start();
    FtpReply login = ok;
    login.encrypted = reader.encrypted();
    FtpReply lastFailure;
    if (failingStep == 0) {
        transport.answer(lastFailure = failed(Request::Login));
    } else {
        transport.answer(login);
        if (failingStep == 1) {
            transport.answer(lastFailure = failed(Request::ChangeFolder));
            if (session.state() == UploadSession::State::MakingFolder)
                transport.answer(lastFailure = failed(Request::MakeFolder));
        } else {
            transport.answer(ok); // into the folder
            if (failingStep == 2) {
                transport.answer(lastFailure = failed(Request::Store));
            } else {
                transport.answer(ok);                       // stored under the temporary name
                transport.answer(failed(Request::Rename)); // refused
                if (failingStep == 3) {
                    transport.answer(lastFailure = failed(Request::Remove));
                } else {
                    transport.answer(ok); // temporary name removed
                    transport.answer(lastFailure = failed(Request::Store));
                }
            }
        }
    }
    FUZZ_CHECK(session.state() == UploadSession::State::Quitting, QStringLiteral("the upload did not end"));
    transport.answer(ok); // to the goodbye
    FUZZ_CHECK(!session.encrypted() && !phases.join(QLatin1Char('\n')).contains(QLatin1String("(encrypted)")),
               QStringLiteral("a plain connection shown as encrypted"));

    const QString summary = session.summaryText();
    if (session.state() == UploadSession::State::Stopped) {
        FUZZ_CHECK(failingStep == 1 && replyCode == 550 && !createFolder, QStringLiteral("stopped without a No"));
        return 0;
    }
    FUZZ_CHECK(session.state() == UploadSession::State::Failed, QStringLiteral("a failure that did not fail"));
    FUZZ_CHECK(summary.startsWith(QStringLiteral("Error ")) && summary.size() > 6,
               QStringLiteral("summary: \"%1\"").arg(summary));
    if (replyCode >= 400 && !shown.isEmpty()) {
        // The server's line stands on its own, the FTP client's words on the next.
        const QString serverLine = QStringLiteral("\nServer's reply: ") + shown + QStringLiteral("\nFTP client: ");
        FUZZ_CHECK(summary.contains(serverLine), QStringLiteral("summary lacks the server's line: \"%1\"").arg(summary));
    }
    if (failingStep != 3) // the session names the refused rename and removal itself
        FUZZ_CHECK(summary.contains(lastFailure.message), QStringLiteral("summary lacks the message: \"%1\"").arg(summary));
    return 0;
}
