/*
 * Drives UploadSession through scripted FTP exchanges and checks the requests it makes, its end
 * state, the files it reports as sent, its summary text and its progress signals.
 * ScriptedTransport records each request as a "verb argument" string and answers it on a later
 * event-loop turn. By default it answers with success, or with a failure the test scripted, and a
 * request it holds stays unanswered until cancel(). Each session test builds a transport, gives it
 * to the session with the session as its Qt parent, sets files and folder, calls start() and,
 * except where it ends at once or is cancelled, waits for ended. The three temporary files are
 * written once and shared by every test, and the static helpers completionText, progressText and
 * remoteNameFor are checked directly as pure functions.
 */
#include "TestSupport.h"

#include "sitetools/UploadSession.h"

#include <QTemporaryDir>
#include <QTimer>

// Answers every request on the next turn of the event loop, as a real client would:
// with success, or with the reply scripted for that request. Requests listed as held
// get no answer until cancel().
class ScriptedTransport : public FtpTransport
{
public:
    // Every request in the order made; tests compare this against expected lists such as "login",
    // "cwd web", "quit".
    QStringList calls;
    // Keys must equal a calls entry exactly; a request with no key here is answered with success.
    QHash<QString, FtpReply> replies; // request -> its reply, used once
    // A request listed here gets progress(1) and no finished signal until cancel() answers it.
    QStringList held;

    void setConnection(const FtpConnection &) override {}
    void login() override { request(QStringLiteral("login")); }
    void changeFolder(const QString &folder) override { request(QStringLiteral("cwd ") + folder); }
    void makeFolder(const QString &folder) override { request(QStringLiteral("mkd ") + folder); }
    // The local size is kept so the deferred answer can report the whole file as progress; the
    // remote folder argument is ignored.
    void store(const QString &localPath, const QString &, const QString &remoteName) override
    {
        m_storing = QFileInfo(localPath).size();
        request(QStringLiteral("stor ") + remoteName);
    }
    void rename(const QString &, const QString &from, const QString &to) override
    {
        request(QStringLiteral("rename ") + from + QStringLiteral(" ") + to);
    }
    void remove(const QString &, const QString &name) override { request(QStringLiteral("dele ") + name); }
    void quit() override { request(QStringLiteral("quit")); }
    // Sets a flag that turns every later request into a cancelled answer, and answers a held
    // request, if one is waiting, with a cancelled reply on the next event-loop turn.
    void cancel() override
    {
        m_cancelled = true;
        if (m_pending) {
            m_pending = false;
            FtpReply reply;
            reply.cancelled = true;
            QTimer::singleShot(0, this, [this, reply] { emit finished(reply); });
        }
    }

private:
    // Records the call, then either holds it or queues its answer.
    void request(const QString &call)
    {
        calls.append(call);
        if (held.contains(call)) {
            m_pending = true;
            emit progress(1);
            return;
        }
        // A scripted reply answers once; the same request made again succeeds.
        const bool scripted = replies.contains(call);
        // take() removes the scripted reply, so repeating the request falls to success; an
        // unscripted call takes a default FtpReply, which is then marked ok.
        FtpReply reply = replies.take(call);
        if (!scripted)
            reply.ok = true;
        // After cancel() any reply, scripted or not, is replaced by this cancelled one, and no
        // bytes are reported for it.
        if (m_cancelled)
            reply = FtpReply{false, 0, {}, true, false};
        // A store sends its bytes, also when the server refuses them afterwards.
        const bool storing = call.startsWith(QLatin1String("stor ")) && !reply.cancelled;
        const qint64 size = m_storing;
        // A zero-delay timer means the answer never arrives inside the call that made the request.
        QTimer::singleShot(0, this, [this, reply, storing, size] {
            if (storing)
                emit progress(size);
            emit finished(reply);
        });
    }

    // Set while a held request awaits cancel(); only one held request can be pending at a time.
    bool m_pending = false;
    // Set by cancel() and never cleared.
    bool m_cancelled = false;
    qint64 m_storing = 0;
};

// Lets the state enum travel in a QTest data column, as machine_data needs.
Q_DECLARE_METATYPE(UploadSession::State)

class TestUploadSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Sizes 300 bytes, 18 bytes of HTML on two lines, and 0 bytes.
    QStringList m_files; // A, B, C

    // Replies built here get only a code and message; request() marks unscripted replies ok but
    // leaves scripted ones as built.
    static FtpReply failure(int code, const QString &message)
    {
        FtpReply reply;
        reply.code = code;
        reply.message = message;
        return reply;
    }

    // Returns the path even if the file could not be opened.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_files = {write("A.bin", QByteArray(300, 'a')), write("B.html", "<p>b</p>\n<p>b</p>\n"), write("C.txt", {})};
    }

    void machine_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("failing"); // "request=code message"
        QTest::addColumn<QList<bool>>("answers"); // to "create the folder?"
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<UploadSession::State>("expectedState");
        QTest::addColumn<int>("expectedSent");
        QTest::addColumn<QString>("errorPart");

        // Each file is stored under a temporary ".tessaline-upload" name and renamed once
        // complete, in the order C, B, A, the reverse of the list.
        const QStringList allFiles = {"stor C.txt.tessaline-upload",  "rename C.txt.tessaline-upload C.txt",
                                      "stor B.html.tessaline-upload", "rename B.html.tessaline-upload B.html",
                                      "stor A.bin.tessaline-upload",  "rename A.bin.tessaline-upload A.bin"};
        using S = UploadSession::State;
        QTest::newRow("last file first") << "web" << QStringList() << QList<bool>()
                                         << (QStringList{"login", "cwd web"} + allFiles + QStringList{"quit"})
                                         << S::Done << 3 << QString();
        // An unset folder still sends "cwd " with an empty argument.
        QTest::newRow("empty folder asks for the current one")
            << "" << QStringList() << QList<bool>() << (QStringList{"login", "cwd "} + allFiles + QStringList{"quit"})
            << S::Done << 3 << QString();
        // 550 on cwd makes the session ask once; yes sends mkd and then cwd again, which succeeds
        // because the scripted reply was used up.
        QTest::newRow("missing folder, yes")
            << "web" << QStringList{"cwd web=550 No such directory."} << QList<bool>{true}
            << (QStringList{"login", "cwd web", "mkd web", "cwd web"} + allFiles + QStringList{"quit"}) << S::Done << 3
            << QString();
        // No ends the session with quit and state Stopped, with nothing sent and no error.
        QTest::newRow("missing folder, no")
            << "web" << QStringList{"cwd web=550 No such directory."} << QList<bool>{false}
            << QStringList{"login", "cwd web", "quit"} << S::Stopped << 0 << QString();
        // When mkd also fails the session fails, and the summary names the remote folder.
        QTest::newRow("folder under a missing parent")
            << "a/b" << QStringList{"cwd a/b=550 No such directory.", "mkd a/b=550 No such directory."}
            << QList<bool>{true} << QStringList{"login", "cwd a/b", "mkd a/b", "quit"} << S::Failed << 0
            << "Error 550 No such directory.\n\nRemote folder: a/b";
        // A refused store on the first file stops the whole upload with nothing sent, and the
        // summary names that local file.
        QTest::newRow("no write rights") << "web"
                                         << QStringList{"stor C.txt.tessaline-upload=550 Not enough privileges."}
                                         << QList<bool>()
                                         << QStringList{"login", "cwd web", "stor C.txt.tessaline-upload", "quit"}
                                         << S::Failed << 0
                                         << "Error 550 Not enough privileges.\n\nFile: " + m_files.at(2);
        // C is stored and renamed before B fails, so exactly one file counts as sent.
        QTest::newRow("quota on the second file")
            << "web" << QStringList{"stor B.html.tessaline-upload=552 Quota exceeded."} << QList<bool>()
            << QStringList{"login",
                           "cwd web",
                           "stor C.txt.tessaline-upload",
                           "rename C.txt.tessaline-upload C.txt",
                           "stor B.html.tessaline-upload",
                           "quit"}
            << S::Failed << 1 << "Error 552 Quota exceeded.";
        // When the rename fails the session deletes the temporary copy, stores C under its final
        // name, and then carries on with B and A, still ending Done.
        QTest::newRow("rename refused") << "web"
                                        << QStringList{"rename C.txt.tessaline-upload C.txt=550 Not enough privileges."}
                                        << QList<bool>()
                                        << (QStringList{"login", "cwd web", "stor C.txt.tessaline-upload",
                                                        "rename C.txt.tessaline-upload C.txt",
                                                        "dele C.txt.tessaline-upload", "stor C.txt"} +
                                            allFiles.mid(2) + QStringList{"quit"})
                                        << S::Done << 3 << QString();
        // A failed login skips cwd but still sends quit.
        QTest::newRow("wrong password") << "web" << QStringList{"login=530 Login incorrect."} << QList<bool>()
                                        << QStringList{"login", "quit"} << S::Failed << 0
                                        << "Error 530 Login incorrect.";
        // A cwd failure with a code other than 550 asks nothing, since the answers list is empty
        // and asked must stay 0.
        QTest::newRow("other CWD failure")
            << "web" << QStringList{"cwd web=501 Bad argument."} << QList<bool>()
            << QStringList{"login", "cwd web", "quit"} << S::Failed << 0 << "Error 501 Bad argument.";
    }
    void machine()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, failing);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, expectedCalls);
        QFETCH(UploadSession::State, expectedState);
        QFETCH(int, expectedSent);
        QFETCH(QString, errorPart);

        auto *transport = new ScriptedTransport;
        // Each rule splits at its first '=': "cwd web=550 No such directory." gives the key "cwd
        // web", code 550 and the message "550 No such directory.".
        for (const QString &rule : std::as_const(failing)) {
            const QString request = rule.section(QLatin1Char('='), 0, 0);
            const QString reply = rule.section(QLatin1Char('='), 1);
            transport->replies.insert(request, failure(reply.section(' ', 0, 0).toInt(), reply));
        }
        UploadSession session(transport);
        // With the session as parent, Qt deletes the transport along with the session.
        transport->setParent(&session);
        session.setFiles(m_files);
        session.setRemoteFolder(folder);
        int asked = 0;
        // Each question takes the next answer; value() gives false once the list runs out, and
        // asked lets the test check that exactly as many questions came as answers were given.
        session.setAskCreateFolder([&] { return answers.value(asked++); });
        QSignalSpy ended(&session, &UploadSession::ended);
        QList<qint64> offsets;
        // Each file start appends -1, and the next totalProgress replaces it with the overall
        // count sent so far, so offsets records where each file began.
        connect(&session, &UploadSession::fileStarted, this, [&] { offsets.append(-1); });
        connect(&session, &UploadSession::totalProgress, this, [&](qint64 sent, qint64) {
            if (!offsets.isEmpty() && offsets.last() == -1)
                offsets.last() = sent;
        });
        session.start();
        QVERIFY(ended.wait(5000));
        QCOMPARE(transport->calls, expectedCalls);
        QCOMPARE(session.state(), expectedState);
        QCOMPARE(asked, int(answers.size()));
        QCOMPARE(session.sentFiles().size(), expectedSent);
        if (errorPart.isEmpty()) {
            QVERIFY(session.errorText().isEmpty());
        } else {
            // On failure the error must appear in the summary, and the completion line must not.
            QVERIFY2(session.summaryText().contains(errorPart), qPrintable(session.summaryText()));
            QVERIFY(!session.summaryText().contains("Transfer Completed."));
        }
        if (expectedState == UploadSession::State::Done) {
            QCOMPARE(session.summaryText(), QStringLiteral("Transfer Completed."));
            // The overall offset when each file starts: nothing, then C (empty), then C and B.
            QCOMPARE(offsets, (QList<qint64>{0, 0, QFileInfo(m_files.at(1)).size()}));
        }
    }

    // A fails last in the sending order, so C and B were sent, and the summary lists them in that
    // order after the error and the failing file.
    void failureNamesTheFilesSent()
    {
        auto *transport = new ScriptedTransport;
        transport->replies.insert("stor A.bin.tessaline-upload", failure(552, "552 Quota exceeded."));
        UploadSession session(transport);
        transport->setParent(&session);
        session.setFiles(m_files);
        session.setRemoteFolder("web");
        QSignalSpy ended(&session, &UploadSession::ended);
        session.start();
        QVERIFY(ended.wait(5000));
        QCOMPARE(session.sentFiles(), (QStringList{m_files.at(2), m_files.at(1)}));
        QCOMPARE(session.summaryText(), "Error 552 Quota exceeded.\n\nFile: " + m_files.at(0) + "\n\nFiles sent:\n" +
                                            m_files.at(2) + "\n" + m_files.at(1));
    }

    // What stays on the server after a failure is named with its place; the bars show
    // only what arrived.
    void leftOversAreNamed_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("failing"); // the request that fails
        QTest::addColumn<bool>("partialLeft");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("notSaid");
        // Expected when the transport reports that a partial copy remains which the session could
        // not remove.
        const QString copyLeft = "An incomplete copy is left on the server as \"B.html.tessaline-upload\" in the "
                                 "folder \"web\" on ftp.example.com: the server refused to delete it.";
        // B's store gets a 426 reply; with partialLeft false the summary must not speak of
        // anything left on the server.
        QTest::newRow("transfer broke off, copy removed")
            << "web"
            << "stor B.html.tessaline-upload" << false << "Error 426 Failure reading network stream.\n\nFile: "
            << "left on the server";
        QTest::newRow("transfer broke off, copy left")
            << "web"
            << "stor B.html.tessaline-upload" << true << copyLeft << "whole file";
        // An unset folder is named as the login folder.
        QTest::newRow("login folder") << ""
                                      << "stor B.html.tessaline-upload" << true
                                      << "as \"B.html.tessaline-upload\" in the login folder on ftp.example.com"
                                      << "whole file";
        // The store succeeds here, but rename gets 550 and the delete gets the scripted 426, so
        // the whole file remains under its temporary name.
        QTest::newRow("rename and delete refused")
            << "web"
            << "dele B.html.tessaline-upload" << false
            << "Error The server refused to rename the file to \"B.html\" and to delete it.\n\nFile: " + m_files.at(1) +
                   "\n\nThe whole file is left on the server as \"B.html.tessaline-upload\" in the "
                   "folder \"web\" on ftp.example.com."
            << "incomplete copy";
    }
    void leftOversAreNamed()
    {
        QFETCH(QString, folder);
        QFETCH(QString, failing);
        QFETCH(bool, partialLeft);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);

        auto *transport = new ScriptedTransport;
        // One reply serves every row, inserted under whichever request the row names; detail
        // supplies the "Server's reply" line the summary ends with.
        FtpReply refused = failure(426, "426 Failure reading network stream.");
        refused.partialLeft = partialLeft;
        refused.detail = "Server's reply: 426 Failure reading network stream.";
        transport->replies.insert(failing, refused);
        // For the delete row the rename must fail first; otherwise the session would never send a
        // delete.
        if (failing.startsWith("dele "))
            transport->replies.insert("rename B.html.tessaline-upload B.html", failure(550, "550 Not allowed."));
        UploadSession session(transport);
        transport->setParent(&session);
        FtpConnection connection;
        connection.host = "ftp.example.com";
        session.setConnection(connection);
        // With this order only B's failure remains, so A is the one file counted as sent.
        session.setFiles({m_files.at(1), m_files.at(0)}); // A (300 bytes) first, then B
        session.setRemoteFolder(folder);
        QSignalSpy fileBar(&session, &UploadSession::fileProgress);
        QSignalSpy totalBar(&session, &UploadSession::totalProgress);
        QSignalSpy ended(&session, &UploadSession::ended);
        session.start();
        QVERIFY(ended.wait(5000));
        QCOMPARE(session.state(), UploadSession::State::Failed);
        const QString text = session.summaryText();
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY2(!text.contains(notSaid), qPrintable(text));
        QVERIFY2(text.endsWith("Server's reply: 426 Failure reading network stream.\n\nFiles sent:\n" + m_files.at(0)),
                 qPrintable(text));
        // B went out whole, yet did not arrive under its name: its bar is empty again, and
        // the overall bar holds A alone.
        QVERIFY(fileBar.contains(QList<QVariant>{QFileInfo(m_files.at(1)).size()}));
        QCOMPARE(fileBar.last().at(0).toLongLong(), 0);
        QCOMPARE(totalBar.last().at(0).toLongLong(), 300);
        // The total keeps B's size: 300 + 18 = 318, while only the sent count drops back.
        QCOMPARE(totalBar.last().at(1).toLongLong(), 300 + QFileInfo(m_files.at(1)).size());
    }

    // With no files, start() ends before returning, so ended is counted without waiting, and the
    // transport gets no request at all, not even login.
    void emptyListOpensNoConnection()
    {
        auto *transport = new ScriptedTransport;
        UploadSession session(transport);
        transport->setParent(&session);
        QSignalSpy ended(&session, &UploadSession::ended);
        session.start();
        QCOMPARE(ended.size(), 1);
        QVERIFY(transport->calls.isEmpty());
        QCOMPARE(session.state(), UploadSession::State::Done);
    }

    void cancelDuringTransfer()
    {
        auto *transport = new ScriptedTransport;
        // Holding B's store leaves the session mid-transfer after C has been stored and renamed.
        transport->held = {"stor B.html.tessaline-upload"};
        UploadSession session(transport);
        transport->setParent(&session);
        session.setFiles(m_files);
        session.setRemoteFolder("web");
        QSignalSpy ended(&session, &UploadSession::ended);
        QSignalSpy progress(&session, &UploadSession::fileProgress);
        session.start();
        // QTRY_VERIFY runs the event loop until the held request has been made.
        QTRY_VERIFY(transport->calls.contains("stor B.html.tessaline-upload"));
        session.cancel();
        // Ended at once, without waiting for the transport's answer.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(session.state(), UploadSession::State::Cancelled);
        // Lets the cancelled answer that cancel() queued arrive; the session must not emit ended a
        // second time.
        QTest::qWait(0);
        QCOMPARE(ended.size(), 1);
        QVERIFY(session.errorText().isEmpty());
        QCOMPARE(session.sentFiles(), QStringList{m_files.at(2)});
        // The summary names what was sent, from its first line.
        QCOMPARE(session.summaryText(), "Files sent:\n" + m_files.at(2));
        // No request after the cancel: no rename of the half-sent file, no quit round.
        QCOMPARE(transport->calls.last(), QStringLiteral("stor B.html.tessaline-upload"));
    }

    // Only B is HTML: its 18 bytes shrink to the 16 of "<p>b</p><p>b</p>" without line breaks,
    // while A and C are sent as they are.
    void compressionCountsWhatIsSent()
    {
        auto *transport = new ScriptedTransport;
        UploadSession session(transport);
        transport->setParent(&session);
        session.setFiles(m_files);
        session.setCompress(true);
        QSignalSpy started(&session, &UploadSession::fileStarted);
        QSignalSpy total(&session, &UploadSession::totalProgress);
        QSignalSpy ended(&session, &UploadSession::ended);
        session.start();
        QVERIFY(ended.wait(5000));
        QCOMPARE(session.state(), UploadSession::State::Done);
        const qint64 original = QFileInfo(m_files.at(1)).size();
        QCOMPARE(session.uncompressedBytes(), original);
        QCOMPARE(session.compressedBytes(), qint64(QByteArray("<p>b</p><p>b</p>").size()));
        QCOMPARE(started.at(1).at(0).toString(), m_files.at(1) + " (Compressed)");
        QCOMPARE(started.at(0).at(0).toString(), m_files.at(2));
        // The overall bar ends full at the bytes really sent.
        const QList<QVariant> last = total.last();
        QCOMPARE(last.at(0).toLongLong(), last.at(1).toLongLong());
        // 300 for A + 16 for B + 0 for C = 316.
        QCOMPARE(last.at(1).toLongLong(), 300 + session.compressedBytes());
        QVERIFY(session.summaryText().startsWith("Transfer Completed.\n\nTotal Bytes of Original HTML: \t\t\t"));
    }

    // The byte lines and savings appear only when compression is on and some HTML was counted.
    void completion_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<qint64>("uncompressed");
        QTest::addColumn<qint64>("compressed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("off") << false << qint64(1000) << qint64(700) << "Transfer Completed.";
        QTest::newRow("no html") << true << qint64(0) << qint64(0) << "Transfer Completed.";
        // (1000 - 700) / 1000 gives 30%; the next rows give 30 / 150 = 20% and 10 / 50 = 20%.
        QTest::newRow("1000 to 700")
            << true << qint64(1000) << qint64(700)
            << "Transfer Completed.\n\nTotal Bytes of Original HTML: \t\t\t1000\nTotal Bytes of Compressed HTML "
               "Uploaded: \t700\n\n30% savings in file size for HTML files.";
        QTest::newRow("150 to 120") << true << qint64(150) << qint64(120)
                                    << "Transfer Completed.\n\nTotal Bytes of Original HTML: \t\t\t150\nTotal Bytes "
                                       "of Compressed HTML Uploaded: \t120\n\n20% savings in file size for HTML files.";
        QTest::newRow("under 100 bytes")
            << true << qint64(50) << qint64(40)
            << "Transfer Completed.\n\nTotal Bytes of Original HTML: \t\t\t50\nTotal Bytes "
               "of Compressed HTML Uploaded: \t40\n\n20% savings in file size for HTML "
               "files.";
        // Counts beyond 32 bits must print whole; 3000000000 of 6000000000 saved gives 50%.
        QTest::newRow("past 4 GiB") << true << qint64(6000000000) << qint64(3000000000)
                                    << "Transfer Completed.\n\nTotal Bytes of Original HTML: \t\t\t6000000000\nTotal "
                                       "Bytes of Compressed HTML Uploaded: \t3000000000\n\n50% savings in file size "
                                       "for HTML files.";
    }
    void completion()
    {
        QFETCH(bool, compress);
        QFETCH(qint64, uncompressed);
        QFETCH(qint64, compressed);
        QFETCH(QString, expected);
        QCOMPARE(UploadSession::completionText(compress, uncompressed, compressed), expected);
    }

    // The phase is cut after its first "..." and the count follows with " bytes", so "Connected to
    // h... (encrypted)" becomes "Connected to h... 1 bytes".
    void progressText_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("transferring") << "Transferring..." << qint64(8192) << "Transferring... 8192 bytes";
        QTest::newRow("cut after the first dots")
            << "Connected to h... (encrypted)" << qint64(1) << "Connected to h... 1 bytes";
        QTest::newRow("no dots") << "Sending" << qint64(5000000000) << "Sending 5000000000 bytes";
    }
    void progressText()
    {
        QFETCH(QString, phase);
        QFETCH(qint64, sent);
        QFETCH(QString, expected);
        QCOMPARE(UploadSession::progressText(phase, sent), expected);
    }

    // The remote name is the path's file name with blanks and signs kept; a tab or line break
    // refuses it with an empty name.
    void remoteNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/site/index.html"
                               << "index.html";
        QTest::newRow("blanks and signs kept") << QStringLiteral("/site/ä b#?%.html") << QStringLiteral("ä b#?%.html");
        QTest::newRow("tab refused") << "/site/a\tb.html"
                                     << "";
        QTest::newRow("line break refused") << "/site/a\nRNTO x"
                                            << "";
    }
    void remoteNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QString reason;
        QCOMPARE(UploadSession::remoteNameFor(path, &reason), expected);
        // A reason is given exactly when the name is refused.
        QCOMPARE(reason.isEmpty(), !expected.isEmpty());
    }

    // The session still logs in and sends "cwd " for the unset folder, then fails on the name
    // before any store and quits.
    void controlCharacterEndsTheUpload()
    {
        auto *transport = new ScriptedTransport;
        UploadSession session(transport);
        transport->setParent(&session);
        session.setFiles({m_dir.filePath("bad\x01name.html")});
        QSignalSpy ended(&session, &UploadSession::ended);
        session.start();
        QVERIFY(ended.wait(5000));
        QCOMPARE(session.state(), UploadSession::State::Failed);
        QCOMPARE(transport->calls, (QStringList{"login", "cwd ", "quit"}));
        QVERIFY(session.errorText().contains("control characters"));
    }
};

TESSALINE_TEST_MAIN(TestUploadSession, QCoreApplication)
#include "tst_uploadsession.moc"
