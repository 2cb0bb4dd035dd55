// The reader of an FTP control connection, fed as libcurl's debug callback feeds it: a
// transcript of commands we sent ("> " ahead) and the server's bytes, the latter once a
// line at a time as libcurl hands them over and once a byte at a time, with the same
// outcome.

#include "TestSupport.h"

#include "sitetools/CurlFtpTransport.h"
#include "sitetools/FtpReplyLines.h"

namespace
{

// Two ways to hand the server's bytes to the reader. Where a test checks both, it expects the same
// answer from each, so the reader must carry a part-line from one call into the next.
enum class Feed { Lines, Bytes };

// Replays a transcript into a fresh FtpReplyLines. An entry starting "> " is a command we sent: it
// goes to commandSent without the marker and with CRLF added, as it would go on the wire. Every
// other entry is server bytes: whole for Feed::Lines, or one byte per call for Feed::Bytes. The
// same encrypted flag goes with every call, so the whole transcript counts as over TLS or as
// plain.
FtpReplyLines readTranscript(const QByteArrayList &transcript, Feed feed, bool encrypted = false)
{
    FtpReplyLines lines;
    for (const QByteArray &entry : transcript) {
        if (entry.startsWith("> ")) {
            // mid(2) drops the marker, so "> STOR a" reaches the reader as "STOR a\r\n".
            lines.commandSent(entry.mid(2) + "\r\n", encrypted);
            continue;
        }
        if (feed == Feed::Lines) {
            lines.replyReceived(entry, encrypted);
            continue;
        }
        // One-byte pieces split CRLF pairs and multi-byte UTF-8 sequences across calls; the three
        // bytes of the line-separator row arrive in three calls.
        for (qsizetype i = 0; i < entry.size(); ++i)
            lines.replyReceived(entry.mid(i, 1), encrypted);
    }
    return lines;
}

} // namespace

class TestFtpReplyLines : public QObject
{
    Q_OBJECT

private slots:
    void lastReply_data();
    void lastReply();
    void storeOpened_data();
    void storeOpened();
    void lastReplyCode_data();
    void lastReplyCode();
    void encryptedOnlyFromTheConnection();
    void detailNamesTheServersReplyToARefusal();
    void storeFailureMessages_data();
    void storeFailureMessages();
};

void TestFtpReplyLines::lastReply_data()
{
    QTest::addColumn<QByteArrayList>("transcript");
    QTest::addColumn<QString>("shown");
    // The expected text for an overlong line: "550 " (4 characters), then MaxShownLength - 4 x's,
    // so the text before the ellipsis is exactly MaxShownLength long, then U+2026. The 1000-byte
    // row and the 1 MiB row must both give this same string.
    const QString cut = QStringLiteral("550 ") + QString(FtpReplyLines::MaxShownLength - 4, QLatin1Char('x')) + QChar(0x2026);
    QTest::newRow("one line") << QByteArrayList{"550 No such file.\r\n"} << QStringLiteral("550 No such file.");
    // The "550-" line only continues the reply; the line shown is the final "550 " line.
    QTest::newRow("multi-line reply") << QByteArrayList{"550-First\r\n", "550 Last\r\n"} << QStringLiteral("550 Last");
    QTest::newRow("two lines in one piece") << QByteArrayList{"226 Done.\r\n550 Refused.\r\n"}
                                            << QStringLiteral("550 Refused.");
    // A line of blanks after a reply does not take its place.
    QTest::newRow("blank line after") << QByteArrayList{"550 Refused.\r\n", "  \r\n"} << QStringLiteral("550 Refused.");
    // The expected text keeps "[31m" but loses the ESC and BEL bytes, so control characters are
    // dropped rather than shown.
    QTest::newRow("terminal escapes") << QByteArrayList{"550 Bad\x1b[31m name\x07\r\n"}
                                      << QStringLiteral("550 Bad [31m name");
    // A CR inside a line, a NUL and U+2028 each come out as one blank.
    QTest::newRow("carriage return inside") << QByteArrayList{"550 one\rtwo\r\n"} << QStringLiteral("550 one two");
    QTest::newRow("NUL inside") << QByteArrayList{QByteArray("550 one\0two\n", 12)} << QStringLiteral("550 one two");
    QTest::newRow("line separator") << QByteArrayList{"550 one\xe2\x80\xa8two\n"} << QStringLiteral("550 one two");
    QTest::newRow("markup stays text") << QByteArrayList{"550 <a href=\"http://x\">here</a>\r\n"}
                                       << QStringLiteral("550 <a href=\"http://x\">here</a>");
    // A byte that is not valid UTF-8 comes out as U+FFFD.
    QTest::newRow("invalid UTF-8") << QByteArrayList{"550 \xff\r\n"} << QStringLiteral("550 \uFFFD");
    QTest::newRow("long line") << QByteArrayList{"550 " + QByteArray(1000, 'x') + "\r\n"} << cut;
    QTest::newRow("huge line") << QByteArrayList{"550 " + QByteArray(1 << 20, 'x') + "\r\n"} << cut;
    // "550 Refu" has no line feed, so it is not yet a reply, and the last complete line stays the
    // one shown.
    QTest::newRow("line without its line feed") << QByteArrayList{"226 Done.\r\n", "550 Refu"}
                                                << QStringLiteral("226 Done.");
}

void TestFtpReplyLines::lastReply()
{
    QFETCH(QByteArrayList, transcript);
    QFETCH(QString, shown);
    QCOMPARE(readTranscript(transcript, Feed::Lines).lastReply(), shown);
    // Feeding the 1 MiB row one byte at a time would take about a million calls, so byte feeding
    // runs only for transcripts under 100000 bytes. The huge row is checked with whole lines
    // alone.
    if (transcript.join().size() < 100000)
        QCOMPARE(readTranscript(transcript, Feed::Bytes).lastReply(), shown);
}

void TestFtpReplyLines::storeOpened_data()
{
    QTest::addColumn<QByteArrayList>("transcript");
    QTest::addColumn<bool>("opened");
    QTest::newRow("150 to STOR") << QByteArrayList{"> STOR index.html", "150 Opening BINARY connection.\r\n"} << true;
    QTest::newRow("125 to STOR") << QByteArrayList{"> STOR index.html", "125 Data connection open.\r\n"} << true;
    QTest::newRow("multi-line 150") << QByteArrayList{"> STOR a", "150-Opening\r\n", "150 now\r\n"} << true;
    QTest::newRow("blank line ahead") << QByteArrayList{"> STOR a", "\r\n", "150 Opening\r\n"} << true;
    QTest::newRow("refused") << QByteArrayList{"> STOR a", "553 Bad name.\r\n"} << false;
    // "1500" must not read as code 150: the expected outcome requires a reply code of exactly
    // three digits.
    QTest::newRow("1500 is no 150") << QByteArrayList{"> STOR a", "1500 bytes free\r\n"} << false;
    // A 125 inside the greeting comes before any STOR, so it does not count even though a STOR
    // follows later.
    QTest::newRow("125 in the greeting")
        << QByteArrayList{"220-Welcome\r\n", "125 users online\r\n", "220 Ready\r\n", "> STOR a", "550 No.\r\n"} << false;
    QTest::newRow("150 inside a refusal") << QByteArrayList{"> STOR a", "451-Error\r\n", "150 x\r\n", "451 End\r\n"}
                                          << false;
    // Only a preliminary reply to STOR counts; the same 150 after TYPE does not.
    QTest::newRow("150 to another command") << QByteArrayList{"> TYPE I", "150 Odd.\r\n"} << false;
    // A 150 after the STOR's final reply comes too late.
    QTest::newRow("late 150") << QByteArrayList{"> STOR a", "550 No.\r\n", "150 Late.\r\n"} << false;
    // Once another command has gone out, a 150 answers that command, not the STOR.
    QTest::newRow("150 after the next command") << QByteArrayList{"> STOR a", "> NOOP", "150 Odd.\r\n"} << false;
}

void TestFtpReplyLines::storeOpened()
{
    QFETCH(QByteArrayList, transcript);
    QFETCH(bool, opened);
    QCOMPARE(readTranscript(transcript, Feed::Lines).storeOpened(), opened);
    QCOMPARE(readTranscript(transcript, Feed::Bytes).storeOpened(), opened);
}

void TestFtpReplyLines::lastReplyCode_data()
{
    QTest::addColumn<QByteArrayList>("transcript");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");
    // With nothing read, both the code and the count are 0.
    QTest::newRow("none") << QByteArrayList{} << 0 << 0;
    QTest::newRow("one reply") << QByteArrayList{"451 Failure writing to local file.\r\n"} << 451 << 1;
    // The STOR's 150 and the following 451 each count as a reply; the code is the last one's.
    QTest::newRow("after the STOR's 150") << QByteArrayList{"> STOR a", "150 Ok to send data.\r\n", "451 Failure.\r\n"}
                                          << 451 << 2;
    // The two lines of a multi-line reply count as one reply.
    QTest::newRow("multi-line reply") << QByteArrayList{"550-First\r\n", "550 Last\r\n"} << 550 << 1;
    // A code with nothing after it is still a reply.
    QTest::newRow("code alone") << QByteArrayList{"421\r\n"} << 421 << 1;
    // The unfinished "451 Fail" neither counts nor supplies the code, so the 150 stays last.
    QTest::newRow("line without its line feed") << QByteArrayList{"150 Ok\r\n", "451 Fail"} << 150 << 1;
    // A four-digit number at a line's start is no reply at all: both code and count stay 0.
    QTest::newRow("1500 is no code") << QByteArrayList{"1500 bytes free\r\n"} << 0 << 0;
}

void TestFtpReplyLines::lastReplyCode()
{
    QFETCH(QByteArrayList, transcript);
    QFETCH(int, code);
    QFETCH(int, count);
    for (const Feed feed : {Feed::Lines, Feed::Bytes}) {
        const FtpReplyLines lines = readTranscript(transcript, feed);
        QCOMPARE(lines.lastReplyCode(), code);
        QCOMPARE(lines.replyCount(), count);
    }
}

// Replies that speak of TLS on a plain connection leave it plain; a line over TLS marks it.
void TestFtpReplyLines::encryptedOnlyFromTheConnection()
{
    const QByteArrayList claims{"> AUTH TLS", "234 Proceed with negotiation.\r\n", "> PBSZ 0",
                                "200 PBSZ=0\r\n", "> PROT P", "200 Protection set to Private\r\n"};
    // A reader that has seen nothing has exchanged nothing.
    QVERIFY(!FtpReplyLines().exchanged());
    const FtpReplyLines plain = readTranscript(claims, Feed::Lines, false);
    QVERIFY(plain.exchanged());
    QVERIFY(!plain.encrypted());
    QVERIFY(readTranscript(claims, Feed::Lines, true).encrypted());

    // A plain reply followed by one command sent over TLS is enough to make encrypted() true.
    FtpReplyLines upgraded;
    upgraded.replyReceived("220 Ready\r\n", false);
    upgraded.commandSent("USER webmaster\r\n", true);
    QVERIFY(upgraded.encrypted());
}

void TestFtpReplyLines::detailNamesTheServersReplyToARefusal()
{
    // With code 550 and libcurl result 25, the detail gives the server's reply line first and
    // libcurl's text on the next line.
    FtpReply refused;
    refused.code = 550;
    CurlFtpTransport::describeFailure(refused, CurlFtpTransport::Request::Store, 25, QStringLiteral("550 Denied."),
                                      QStringLiteral("Upload failed"));
    QVERIFY(!refused.message.isEmpty());
    QCOMPARE(refused.detail, QStringLiteral("Server's reply: 550 Denied.\nFTP client: Upload failed"));

    // A 226 is not a refusal, so the detail leaves the server's line out and holds only libcurl's
    // text.
    FtpReply broken;
    broken.code = 226;
    CurlFtpTransport::describeFailure(broken, CurlFtpTransport::Request::Store, 55, QStringLiteral("226 Done."),
                                      QStringLiteral("Send failure"));
    QCOMPARE(broken.detail, QStringLiteral("FTP client: Send failure"));
}

// A STOR the server could not carry out: what it could not do comes from its reply, also
// when libcurl itself failed sending (55) or found the file short (18).
void TestFtpReplyLines::storeFailureMessages_data()
{
    QTest::addColumn<int>("curlResult");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString cannotWrite = QStringLiteral("The server could not write the file on its side");
    QTest::newRow("451 after a send failure") << 55 << 451 << cannotWrite;
    QTest::newRow("451 after the whole file") << 18 << 451 << cannotWrite;
    QTest::newRow("553") << 25 << 553 << QStringLiteral("The server refused to create the file");
    // With only the STOR's 150 and no final reply, the message comes from libcurl's result 55
    // instead.
    QTest::newRow("send failure without a reply")
        << 55 << 150 << QStringLiteral("The connection to the server broke off while the file was being sent.");
}

void TestFtpReplyLines::storeFailureMessages()
{
    QFETCH(int, curlResult);
    QFETCH(int, code);
    QFETCH(QString, message);
    FtpReply reply;
    reply.code = code;
    // The reply line is built from the code, e.g. 451 gives "451 Reply."; libcurl's text is the
    // same for every row.
    CurlFtpTransport::describeFailure(reply, CurlFtpTransport::Request::Store, curlResult,
                                      QStringLiteral("%1 Reply.").arg(code), QStringLiteral("curl's words"));
    // startsWith lets the message go on past the expected words; on failure the whole message is
    // printed.
    QVERIFY2(reply.message.startsWith(message), qPrintable(reply.message));
    // Only codes from 400 up put the server's reply at the head of the detail; the 150 row has
    // none.
    if (code >= 400)
        QVERIFY(reply.detail.startsWith(QStringLiteral("Server's reply: %1 Reply.\n").arg(code)));
}

TESSALINE_TEST_MAIN(TestFtpReplyLines, QCoreApplication)
#include "tst_ftpreplylines.moc"
