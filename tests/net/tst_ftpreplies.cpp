// What the FTP client reports comes from the connection it holds, not from what a
// server's replies claim: a scripted server on loopback says anything it likes.

#include "TestSupport.h"

#include "sitetools/CurlFtpTransport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace
{

// A control connection that answers each command from a script; a command without an
// answer there is refused as not implemented.
class ScriptedFtpServer : public QObject
{
public:
    explicit ScriptedFtpServer(QHash<QByteArray, QByteArray> answers) : m_answers(std::move(answers))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                socket->write("220 Scripted server\r\n");
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    int port() const { return m_server.serverPort(); }
    QList<QByteArray> commands; // as received, arguments included

private:
    void answer(QTcpSocket *socket)
    {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine().trimmed();
            commands << line;
            const QByteArray verb = line.left(line.indexOf(' ')).toUpper();
            socket->write(m_answers.value(verb, "502 Not implemented") + "\r\n");
            if (verb == "QUIT")
                socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
};

} // namespace

class TestFtpReplies : public QObject
{
    Q_OBJECT

private slots:
    void replyTextDoesNotMakeASessionEncrypted_data();
    void replyTextDoesNotMakeASessionEncrypted();
};

void TestFtpReplies::replyTextDoesNotMakeASessionEncrypted_data()
{
    QTest::addColumn<QByteArray>("passAnswer");
    QTest::newRow("234 to PASS") << QByteArray("234 Proceed with negotiation.");
    QTest::newRow("230 to PASS") << QByteArray("230 Logged in.");
}

// The server refuses AUTH, so USER and PASS go in clear; whatever it then answers, the
// session is a plain one.
void TestFtpReplies::replyTextDoesNotMakeASessionEncrypted()
{
    QFETCH(QByteArray, passAnswer);
    ScriptedFtpServer server({{"AUTH", "530 Not here."},
                              {"USER", "331 Password please."},
                              {"PASS", passAnswer},
                              {"PWD", "257 \"/\" is the current folder."},
                              {"TYPE", "200 Type set."},
                              {"CWD", "250 Folder changed."},
                              {"QUIT", "221 Bye."}});
    QVERIFY(server.listen());
    CurlFtpTransport transport;
    FtpConnection connection;
    connection.host = QStringLiteral("127.0.0.1");
    connection.port = server.port();
    connection.userName = QStringLiteral("webmaster");
    connection.password = QStringLiteral("secret");
    connection.allowPlain = true;
    transport.setConnection(connection);
    QSignalSpy finished(&transport, &FtpTransport::finished);
    transport.login();
    QVERIFY(finished.wait(20000));
    const FtpReply reply = finished.takeFirst().at(0).value<FtpReply>();
    QVERIFY2(reply.ok, qPrintable(reply.message + QLatin1Char('\n') + reply.detail));
    QVERIFY(server.commands.contains("PASS secret")); // sent in clear, as the server saw it
    QVERIFY(!reply.encrypted);
}

TESSALINE_TEST_MAIN(TestFtpReplies, QCoreApplication)
#include "tst_ftpreplies.moc"
