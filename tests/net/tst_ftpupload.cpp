// Uploads against real FTP servers on 127.0.0.1 with the real libcurl client, the real
// upload dialog and, run by with-keyring.sh, a real desktop keyring: Debian's vsftpd for
// plain and TLS transfers of every size and for Cancel, pyftpdlib where a test needs what
// vsftpd cannot do (a password check, permissions per command, a disk that fills up).

#include "FtpTestServer.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "VsftpdTestServer.h"

#include "app/UploadCommands.h"
#include "core/HTMLCompressor.h"
#include "platform/Keyring.h"
#include "platform/RegistryStore.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/SettingsKeys.h"
#include "sitetools/ServerConfigForm.h"
#include "sitetools/ServerProfiles.h"
#include "sitetools/UploadFileForm.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

using namespace ServerProfiles;

// Each pyftpdlib test starts its server through startServer and keeps it in m_server until
// cleanup; the vsftpd tests start theirs as locals. Profiles and passwords go through the real
// profile store and keyring, and MainWindowFixture records every message and input prompt in
// m_prompts.
class TestFtpUpload : public QObject, public MainWindowFixture
{
    Q_OBJECT

    FtpTestServer::Options m_options;
    // Kept here, not in a test's locals, so cleanup can stop the server even after a failed check.
    // m_options holds the options it was started with, so addProfile logs in with the same user
    // and password.
    std::unique_ptr<FtpTestServer> m_server;

    // Replaces any server already running. The options are stored before start() is called, so
    // m_options matches the server even if starting fails.
    bool startServer(const FtpTestServer::Options &options = FtpTestServer::Options())
    {
        m_options = options;
        m_server = std::make_unique<FtpTestServer>();
        return m_server->start(options);
    }

    // A profile for a server on 127.0.0.1, its password in the keyring (none for a null one).
    static void saveProfile(const QString &name, const QString &user, int port, const QStringList &folders,
                            bool allowPlain, const QString &password)
    {
        // The port is stored as text in the profile, so the number is converted here.
        ServerProfile profile;
        profile.name = name;
        profile.userName = user;
        profile.host = QStringLiteral("127.0.0.1");
        profile.port = QString::number(port);
        profile.allowPlain = allowPlain;
        profile.folders = folders;
        QVERIFY(SaveProfile(profile));
        // Null, not merely empty, means the profile is left with no password at all: any stored
        // one is deleted. missingPasswordIsAskedFor relies on this, and a non-null empty string
        // would be written instead.
        if (password.isNull())
            DeletePassword(name);
        else
            QCOMPARE(WritePassword(name, password), PasswordWrite::Stored);
    }

    // A profile for the running pyftpdlib server.
    void addProfile(const QString &name, const QStringList &folders, bool allowPlain = true,
                    const QString &password = QString())
    {
        // Null and empty both fall back to the server's own password, so only a real string
        // overrides it. For example, server_data's "wrong password" row passes "wrong", while
        // every other row passes "secret".
        saveProfile(name, m_options.user, m_server->port(), folders, allowPlain,
                    password.isEmpty() ? m_options.password : password);
    }

    // A profile for a vsftpd: anonymous, any password.
    static void addVsftpdProfile(const QString &name, const VsftpdTestServer &server, bool allowPlain)
    {
        // The vsftpd servers allow anonymous login and take any password; every vsftpd test
        // uploads into the folder "web".
        saveProfile(name, QStringLiteral("anonymous"), server.port(), {QStringLiteral("web")}, allowPlain,
                    QStringLiteral("tester@example.org"));
    }

    // Runs the upload dialog to its end; returns the dialog's session state. inspect sees
    // the dialog as it stands then.
    UploadSession::State upload(const QStringList &files, const QString &profile, const QString &folder,
                                const QString &caFile = QString(),
                                const std::function<void(TfrmUploadFile &)> &inspect = {})
    {
        // The dialog is a local shown without exec(), so qWaitFor below runs the event loop that
        // drives the upload.
        TfrmUploadFile form;
        form.setFiles(files);
        form.setProfile(profile);
        form.setRemoteFolder(folder);
        form.setCertificateFile(caFile);
        form.show();
        // Finished, or closed before it began (no password given).
        if (!QTest::qWaitFor([&] { return form.session()->finished() || !form.isVisible(); }, 60000))
            return UploadSession::State::Idle;
        // inspect runs while the form still exists, so it can read the progress bars and session
        // after the end.
        if (inspect)
            inspect(form);
        // A dialog closed before the upload began leaves the session Idle; the declined row of
        // missingPasswordIsAskedFor expects exactly that.
        return form.session()->state();
    }

    // Bytes that differ from file to file and are no run of one value.
    static QByteArray fileBytes(int size, int seed)
    {
        // Uninitialized is enough, because the loop overwrites every byte.
        QByteArray bytes(size, Qt::Uninitialized);
        // The seed is multiplied before the first step, so seeds one apart, such as size+1 and
        // size+2 in vsftpdSizes, give sequences that do not just shift into each other.
        quint32 state = quint32(seed) * 2654435761u + 1;
        for (int i = 0; i < size; ++i) {
            state = state * 1664525u + 1013904223u;
            // Only the top 8 bits of the 32-bit state become each byte; the state advances once
            // per byte.
            bytes[i] = char(state >> 24);
        }
        return bytes;
    }

    // Only the text of each message is kept, in the order the messages were shown.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest &request : m_prompts.messages())
            texts << request.text;
        return texts;
    }

private slots:
    // Q_INIT_RESOURCE and findProgramFolder run once for the whole case, before any test.
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
        // Run by with-keyring.sh: the keyring must answer, else nothing below tests it.
        const Keyring::Result probe = Keyring::write(QStringLiteral("probe"), QStringLiteral("x"));
        // A keyring that cannot store stops the whole case here, rather than letting each password
        // test fail on its own.
        QVERIFY2(probe.status == Keyring::Status::Ok, qPrintable(probe.message));
        // The probe entry is removed again, so it never shows among the profiles' passwords.
        Keyring::remove(QStringLiteral("probe"));
    }

    void init()
    {
        startCase();
        // Compression starts off in every test; only lastFileFirstAndCompressed turns it on.
        SettingsKeys::CompressOnUpload.write(IniFileName, false);
    }

    void cleanup()
    {
        // The pyftpdlib server is stopped before endCase tears down the case's folders.
        m_server.reset();
        endCase();
    }

    // Three files: a binary that must arrive byte for byte, an HTML page that is compressed on the
    // way, and an empty file.
    void lastFileFirstAndCompressed()
    {
        QVERIFY(startServer());
        QVERIFY(QDir(m_server->root()).mkpath("web"));
        addProfile("Site", {"web"});
        SettingsKeys::CompressOnUpload.write(IniFileName, true);
        // No runs of one value: i*7 + i/256 wraps to a byte. For example, i=1 gives 7, i=37 gives
        // 259, which wraps to 3, and i=256 gives 1793, which wraps to 1.
        QByteArray binary(70000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7 + i / 256);
        const QByteArray page = "<html>\r\n<body>\r\n  <p>Hello\r\n  <b>world</b></p>\r\n</body>\r\n</html>\r\n";
        const QStringList files = {writeTestFile("A.png", binary), writeTestFile("B.htm", page),
                                   writeTestFile("C.txt", {})};
        // The files arrive under their own names, although each is sent under a temporary one (see
        // the STOR list below).
        QCOMPARE(upload(files, "Site", "web"), UploadSession::State::Done);
        QCOMPARE(m_server->files("web"), (QStringList{"A.png", "B.htm", "C.txt"}));
        QCOMPARE(m_server->bytes("web/A.png"), binary);
        QVERIFY(m_server->bytes("web/C.txt").isEmpty());
        // The expected bytes come from the same forUpload compressor run on the same page, so the
        // test follows the compressor's output rather than fixing it here.
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        compressor.LoadFromBytes(page);
        compressor.Compress();
        QCOMPARE(m_server->bytes("web/B.htm"), compressor.bytes());
        QStringList stored;
        for (const QString &command : m_server->commands())
            if (command.startsWith("STOR "))
                stored << command;
        // Files go last first, each stored as "<name>.tessaline-upload" before taking its final
        // name.
        QCOMPARE(stored, (QStringList{"STOR C.txt.tessaline-upload", "STOR B.htm.tessaline-upload",
                                      "STOR A.png.tessaline-upload"}));
        // The single message is the completion text, built from the page's size before and after
        // compression, which names the saving for HTML files.
        QCOMPARE(m_prompts.messages().size(), 1);
        const QString expected = UploadSession::completionText(true, page.size(), compressor.bytes().size());
        QCOMPARE(m_prompts.messages().at(0).text, expected);
        QVERIFY(expected.contains("% savings in file size for HTML files."));
    }

    // Each row runs one upload of a 12-byte page against pyftpdlib. perm is the server's
    // permission string; the rows that refuse one operation drop letters from the full "elradfmw".
    void server_data()
    {
        QTest::addColumn<QString>("perm");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<UploadSession::State>("state");
        QTest::addColumn<QStringList>("arrived");      // in the folder afterwards
        QTest::addColumn<QStringList>("messageParts"); // one message each, in order
        QTest::addColumn<int>("mkdCount");
        QTest::addColumn<int>("fullAfter");       // the server's disk is full after so many bytes
        QTest::addColumn<QString>("lastMessage"); // more the last message says

        using S = UploadSession::State;
        // The question asked when the profile's folder is not on the server; PromptAnswer values
        // queued per row answer it.
        const QString ask = "Host Directory Does not exist. Do you want to create it?";
        // Yes creates the folder with a single MKD, and the page arrives.
        QTest::newRow("missing folder, yes")
            << "elradfmw"
            << "web" << false << "secret" << QList<PromptAnswer>{PromptAnswer::Yes} << S::Done
            << QStringList{"page.html"} << QStringList{ask, "Transfer Completed."} << 1 << 0 << "";
        // No stops the upload (Stopped, not Failed), and no folder is created.
        QTest::newRow("missing folder, no") << "elradfmw"
                                            << "web" << false << "secret" << QList<PromptAnswer>{PromptAnswer::No}
                                            << S::Stopped << QStringList() << QStringList{ask} << 0 << 0 << "";
        // Without write rights, STOR is refused with 550.
        QTest::newRow("no write rights") << "elr"
                                         << "web" << true << "secret" << QList<PromptAnswer>() << S::Failed
                                         << QStringList() << QStringList{"Error The server refused to store the file"}
                                         << 0 << 0 << "Server's reply: 550 ";
        // One MKD for "missing/web" fails because its parent is absent; the message names the
        // remote folder.
        QTest::newRow("folder under a missing parent")
            << "elradfmw"
            << "missing/web" << false << "secret" << QList<PromptAnswer>{PromptAnswer::Yes} << S::Failed
            << QStringList() << QStringList{ask, "Error The server refused to create the remote folder"} << 1 << 0
            << "Remote folder: missing/web";
        // The wrong password is refused at login with 530, so no file is sent.
        QTest::newRow("wrong password") << "elradfmw"
                                        << "web" << true << "wrong" << QList<PromptAnswer>() << S::Failed
                                        << QStringList() << QStringList{"Error The server refused the login"} << 0 << 0
                                        << "Server's reply: 530 ";
        // With the rename refused, the upload still ends Done and the page is found under its own
        // name, with only the completion message.
        QTest::newRow("rename refused") << "elradmw"
                                        << "web" << true << "secret" << QList<PromptAnswer>() << S::Done
                                        << QStringList{"page.html"} << QStringList{"Transfer Completed."} << 0 << 0
                                        << "";
        // With rename and delete both refused, the whole file stays under its temporary name, and
        // the message says where it is.
        QTest::newRow("rename and delete refused")
            << "elramw"
            << "web" << true << "secret" << QList<PromptAnswer>() << S::Failed
            << QStringList{"page.html.tessaline-upload"}
            << QStringList{"Error The server refused to rename the file to \"page.html\" and to delete it."} << 0 << 0
            << "The whole file is left on the server as \"page.html.tessaline-upload\" in the folder \"web\" on "
               "127.0.0.1.";
        // The disk fills after 5 of the page's 12 bytes, so the server breaks off the transfer
        // with 426, and nothing stays in the folder afterwards.
        QTest::newRow("disk full") << "elradfmw"
                                   << "web" << true << "secret" << QList<PromptAnswer>() << S::Failed << QStringList()
                                   << QStringList{"Error The server broke off the transfer of the file."} << 0 << 5
                                   << "Server's reply: 426 ";
        // The same full disk, but the delete is refused, so the incomplete temporary copy stays
        // and the message says so.
        QTest::newRow("disk full, delete refused")
            << "elrafmw"
            << "web" << true << "secret" << QList<PromptAnswer>() << S::Failed
            << QStringList{"page.html.tessaline-upload"}
            << QStringList{"Error The server broke off the transfer of the file."} << 0 << 5
            << "An incomplete copy is left on the server as \"page.html.tessaline-upload\" in the folder \"web\" on "
               "127.0.0.1: the server refused to delete it.";
    }
    void server()
    {
        QFETCH(QString, perm);
        QFETCH(QString, folder);
        QFETCH(bool, folderExists);
        QFETCH(QString, password);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(UploadSession::State, state);
        QFETCH(QStringList, arrived);
        QFETCH(QStringList, messageParts);
        QFETCH(int, mkdCount);
        QFETCH(int, fullAfter);
        QFETCH(QString, lastMessage);

        FtpTestServer::Options options;
        options.perm = perm;
        options.fullAfter = fullAfter;
        // Both perm and fullAfter reach the pyftpdlib server only through these options.
        QVERIFY(startServer(options));
        // When folderExists is false the folder is deliberately absent, so the upload has to ask
        // about creating it.
        if (folderExists)
            QVERIFY(QDir(m_server->root()).mkpath(folder));
        // A row's password replaces the server's one only when it is non-empty.
        addProfile("Site", {folder}, true, password);
        // Answers are queued in order, one per expected question.
        for (PromptAnswer answer : answers)
            m_prompts.queueAnswer(answer);
        const QString page = writeTestFile("page.html", "<p>page</p>\n");
        // Both are set inside inspect, so they hold the bars' values after the upload ended.
        int fileBar = -1;
        bool totalFull = false;
        QCOMPARE(upload({page}, "Site", folder, QString(),
                        [&](TfrmUploadFile &form) {
                            fileBar = form.pbStatus->value();
                            totalFull = form.pbFullStatus->value() == form.pbFullStatus->maximum();
                        }),
                 state);
        QCOMPARE(m_server->files(folder), arrived);
        const QStringList texts = messageTexts();
        // Each message must start with its row's text, in order; an empty lastMessage is contained
        // in any text, so it adds nothing for those rows.
        QCOMPARE(texts.size(), messageParts.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts.at(i).startsWith(messageParts.at(i)), qPrintable(texts.at(i)));
        QVERIFY2(texts.last().contains(lastMessage), qPrintable(texts.last()));
        // Every Failed row also checks the shape of the error message and that the progress bars
        // did not run to the end.
        if (state == UploadSession::State::Failed) {
            // The program's words first, the FTP client's own only as detail.
            QVERIFY2(texts.last().contains("\nFTP client: "), qPrintable(texts.last()));
            // Nothing arrived: the bars do not say otherwise.
            QCOMPARE(fileBar, 0);
            QVERIFY(!totalFull);
        }
        if (state == UploadSession::State::Failed && !folderExists && mkdCount == 0)
            QVERIFY(!texts.last().contains("Transfer Completed."));
        // For rows that restrict the permissions on an existing folder, the error names the local
        // file.
        if (state == UploadSession::State::Failed && folderExists && perm != "elradfmw")
            QVERIFY2(texts.last().contains("File: " + page), qPrintable(texts.last())); // names the file
        // Counts every MKD the server received, whether it succeeded or not.
        int mkd = 0;
        for (const QString &command : m_server->commands())
            mkd += command.startsWith("MKD ") ? 1 : 0;
        QCOMPARE(mkd, mkdCount);
    }

    // Files of the sizes that once broke over TLS (the server's session tickets reached a
    // data connection already closed), three of each, each on a data connection of its own.
    void vsftpdSizes_data()
    {
        // Two modes times four sizes make eight rows; for example "TLS, 600 KiB" uploads three
        // files of 614400 bytes each.
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("size");
        for (const bool tls : {false, true})
            for (const int kibibytes : {1, 200, 600, 6144})
                QTest::addRow("%s, %d KiB", tls ? "TLS" : "plain", kibibytes) << tls << kibibytes * 1024;
    }
    // Each row starts its own vsftpd and uploads three files of the same size in one session.
    void vsftpdSizes()
    {
        QFETCH(bool, tls);
        QFETCH(int, size);
        VsftpdTestServer server;
        VsftpdTestServer::Options options;
        options.tls = tls;
        QVERIFY(server.start(options));
        QVERIFY(server.makeFolder("web"));
        // Plain FTP is allowed only in the plain rows, so a TLS row fails rather than fall back to
        // an unencrypted session.
        addVsftpdProfile("Site", server, !tls);
        QStringList files;
        QHash<QString, QByteArray> sent;
        for (int i = 1; i <= 3; ++i) {
            const QString name = QStringLiteral("file-%1.bin").arg(i);
            // Seeds size+1, size+2 and size+3 give each file its own content, so a mixed-up file
            // would not compare equal.
            sent.insert(name, fileBytes(size, size + i));
            files << writeTestFile(name, sent.value(name));
        }
        bool encrypted = false;
        // The CA file is given only for TLS; without it the server's certificate would not verify
        // (see refusedBeforeTheLogin).
        const UploadSession::State state =
            upload(files, "Site", "web", tls ? server.caFile() : QString(),
                   [&](TfrmUploadFile &form) { encrypted = form.session()->encrypted(); });
        QVERIFY2(state == UploadSession::State::Done, qPrintable(messageTexts().join('\n')));
        QCOMPARE(messageTexts(), QStringList{"Transfer Completed."});
        QCOMPARE(server.files("web"), (QStringList{"file-1.bin", "file-2.bin", "file-3.bin"}));
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            QVERIFY2(server.bytes("web/" + it.key()) == it.value(), qPrintable(it.key()));
        // The session's own flag must agree with how the server was started.
        QCOMPARE(encrypted, tls);
        const QStringList commands = server.commands();
        if (tls) {
            // Encrypted before the password goes, and the files too.
            const qsizetype auth = commands.indexOf(QRegularExpression("^AUTH (TLS|SSL)$"));
            // If no PASS had been sent, indexOf would return -1 and the comparison would fail.
            QVERIFY2(auth >= 0 && auth < commands.indexOf(QRegularExpression("^PASS .*")),
                     qPrintable(commands.join(", ")));
            // PROT P asks for protected data connections, so the file contents are encrypted too,
            // not only the commands.
            QVERIFY(commands.contains("PROT P"));
        } else {
            QVERIFY(!commands.contains("PROT P"));
        }
    }

    // Cancel hands the window back at once, also where the server answers slowly or never.
    void cancelReturnsAtOnce_data()
    {
        // One row cancels while the server is still slowly taking the file; the other cancels
        // while the client waits for a greeting that never comes.
        QTest::addColumn<bool>("throttled");
        QTest::newRow("throttled vsftpd, mid-transfer") << true;
        QTest::newRow("server that never answers") << false;
    }
    void cancelReturnsAtOnce()
    {
        QFETCH(bool, throttled);
        // Both are declared so each outlives the form; only the one for the row is started.
        VsftpdTestServer vsftpd;
        QTcpServer silent;
        QList<QTcpSocket *> held;
        if (throttled) {
            VsftpdTestServer::Options options;
            // The rate limit keeps the 2 MiB file in transfer long enough for the cancel to land
            // mid-transfer.
            options.maxRate = 32768;
            QVERIFY(vsftpd.start(options));
            QVERIFY(vsftpd.makeFolder("web"));
            addVsftpdProfile("Site", vsftpd, true);
        } else {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            // Sockets are accepted and kept open without a greeting or a reply, so the client
            // waits on them.
            connect(&silent, &QTcpServer::newConnection, this, [&] {
                while (QTcpSocket *socket = silent.nextPendingConnection())
                    held << socket; // no greeting, no answer
            });
            // No vsftpd is running here, so the profile is saved directly for the silent server's
            // port.
            saveProfile("Site", "anonymous", silent.serverPort(), {"web"}, true, "tester@example.org");
        }
        auto form = std::make_unique<TfrmUploadFile>();
        form->setFiles({writeTestFile("photo.jpg", fileBytes(2 * 1024 * 1024, 7))});
        form->setProfile("Site");
        form->setRemoteFolder("web");
        form->show();
        if (throttled) {
            // Waits until data is really flowing before cancelling.
            QTRY_VERIFY_WITH_TIMEOUT(form->pbStatus->value() > 0, 30000);
            QVERIFY(form->lblProgress->text().startsWith("Transferring... "));
        } else {
            // In this row the only sign of progress is the accepted connection.
            QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), 20000);
        }
        // The clock spans both the click and the destruction of the form, so teardown must also
        // finish within a second.
        QElapsedTimer clock;
        clock.start();
        form->btnCancel->click();
        // Both are read before the form is destroyed.
        const bool closed = !form->isVisible();
        const UploadSession::State state = form->session()->state();
        form.reset();
        const qint64 took = clock.elapsed();
        QVERIFY2(took < 1000, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY(closed);
        QCOMPARE(state, UploadSession::State::Cancelled);
        // A cancel shows no message.
        QVERIFY(m_prompts.messages().isEmpty());
        if (throttled) {
            // What arrived of the file is removed again, after the window has gone.
            QTRY_VERIFY_WITH_TIMEOUT(vsftpd.files("web").isEmpty(), 20000);
            // The partly sent temporary file is deleted by name, and the folder empties after the
            // form is gone.
            QVERIFY(vsftpd.commands().contains("DELE photo.jpg.tessaline-upload"));
        }
        // held owns the accepted sockets; they are freed only after the form and its connections
        // are gone.
        qDeleteAll(held);
    }

    // Nothing is sent, not even the login, where the connection is not what the profile
    // asks for.
    void refusedBeforeTheLogin_data()
    {
        // In both rows the profile forbids plain FTP, so the upload must stop before USER or PASS
        // is sent.
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("message");
        // The system's certificates do not know the test's own CA.
        QTest::newRow("untrusted certificate") << true << "Error The server's certificate could not be verified";
        QTest::newRow("no TLS, plain FTP not allowed")
            << false << "Error The server offers no encrypted connection (TLS)";
    }
    // Passes no CA file, so the system's certificates are used to check the server.
    void refusedBeforeTheLogin()
    {
        QFETCH(bool, tls);
        QFETCH(QString, message);
        VsftpdTestServer server;
        VsftpdTestServer::Options options;
        options.tls = tls;
        QVERIFY(server.start(options));
        QVERIFY(server.makeFolder("web"));
        // allowPlain is false, so a server without TLS must be refused.
        addVsftpdProfile("Strict", server, false);
        const QString page = writeTestFile("page.html", "x");
        QCOMPARE(upload({page}, "Strict", "web"), UploadSession::State::Failed);
        QCOMPARE(messageTexts().size(), 1);
        QVERIFY2(messageTexts().at(0).startsWith(message), qPrintable(messageTexts().at(0)));
        const QStringList commands = server.commands();
        // AUTH must be the very first command; no USER or PASS may follow.
        QVERIFY2(commands.indexOf(QRegularExpression("^AUTH (TLS|SSL)$")) == 0, qPrintable(commands.join(", ")));
        QVERIFY(commands.indexOf(QRegularExpression("^(USER|PASS) .*")) < 0);
        QVERIFY(server.files("web").isEmpty());
    }

    // vsftpd cannot write the file: it says so ("451 Failure writing to local file."), and
    // that reply, not the reset libcurl meets while still sending a larger file, is what
    // the user reads. A folder it may not write into gets "553 Could not create file.".
    void serverCannotWrite_data()
    {
        // Two ways of failing times two sizes make four rows with the same message, plus one row
        // for a folder vsftpd may not create files in.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reply");
        const QString full = "Error The server could not write the file on its side: its disk may be full";
        const QString failure = "Server's reply: 451 Failure writing to local file.";
        for (const char *how : {"file size limit", "full file system"})
            for (const int kibibytes : {10, 4096})
                QTest::addRow("%s, %d KiB", how, kibibytes) << how << kibibytes * 1024 << full << failure;
        QTest::newRow("folder without write permission")
            << "read-only folder" << 10 * 1024 << "Error The server refused to create the file"
            << "Server's reply: 553 Could not create file.";
    }
    // The 10 KiB and 4 MiB sizes cover a file that fits into a single send as well as one still
    // being sent when the server gives up.
    void serverCannotWrite()
    {
        QFETCH(QString, how);
        QFETCH(int, size);
        QFETCH(QString, message);
        QFETCH(QString, reply);
        VsftpdTestServer server;
        VsftpdTestServer::Options options;
        if (how == "file size limit")
            options.fileSizeLimit = 4096;
        QVERIFY(server.start(options));
        if (how == "full file system") {
            // The small file system needs mount rights; where they are missing, the row is skipped
            // rather than failed.
            if (!server.makeSmallFolder("web", 8))
                QSKIP("A small file system cannot be mounted here (it needs root and mount rights).");
        } else if (how == "read-only folder") {
            QVERIFY(server.makeReadOnlyFolder("web"));
        } else {
            QVERIFY(server.makeFolder("web"));
        }
        addVsftpdProfile("Site", server, true);
        // The size doubles as the seed, so the two sizes get different content.
        const QString page = writeTestFile("page.html", fileBytes(size, size));
        QCOMPARE(upload({page}, "Site", "web"), UploadSession::State::Failed);
        QCOMPARE(messageTexts().size(), 1);
        const QString text = messageTexts().at(0);
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QVERIFY2(text.contains(reply), qPrintable(text));
        // The disk-full wording must not appear; only vsftpd's own reply should be reported.
        QVERIFY2(!text.contains("broke off"), qPrintable(text));
        // Nothing incomplete stays behind.
        QCOMPARE(server.files("web"), QStringList());
    }

    // No password in the keyring (it was locked when the profile was saved): the upload
    // asks rather than log in with an empty one.
    void missingPasswordIsAskedFor_data()
    {
        // given answers the password prompt with the server's password; declined cancels the
        // prompt.
        QTest::addColumn<bool>("given");
        QTest::newRow("given") << true;
        QTest::newRow("declined") << false;
    }
    void missingPasswordIsAskedFor()
    {
        QFETCH(bool, given);
        QVERIFY(startServer());
        QVERIFY(QDir(m_server->root()).mkpath("web"));
        // A null password leaves the keyring empty for "Site", as when the keyring was locked at
        // saving.
        saveProfile("Site", m_options.user, m_server->port(), {"web"}, true, QString());
        QCOMPARE(ReadPassword("Site").status, PasswordStatus::Missing);
        // The queued input answers the prompt the upload shows when the keyring has no password.
        m_prompts.queueInput(given, m_options.password);
        const QString page = writeTestFile("page.html", "<p>asked</p>");
        const UploadSession::State state = upload({page}, "Site", "web");
        // Exactly one prompt, marked secret, naming the profile, the user and the host.
        QCOMPARE(m_prompts.inputs().size(), 1);
        const InputRequest &asked = m_prompts.inputs().at(0);
        QVERIFY(asked.secret);
        QCOMPARE(asked.prompt, QStringLiteral("The desktop keyring holds no password for the server profile \"Site\"."
                                              "\n\nPassword for webmaster on 127.0.0.1:"));
        if (given) {
            QCOMPARE(state, UploadSession::State::Done);
            QCOMPARE(m_server->bytes("web/page.html"), QByteArray("<p>asked</p>"));
        } else {
            // Declining ends the dialog before any connection: the server saw no command at all.
            QCOMPARE(state, UploadSession::State::Idle); // never started
            QVERIFY(m_server->commands().isEmpty());
        }
    }

    // The profiles editor saving a profile whose password the keyring could not give when
    // it was opened: an empty box keeps the stored password.
    void savedPasswordWhenTheKeyringFailedOnOpening_data()
    {
        // The rows show that an empty box keeps the stored password only when it could not be read
        // on opening; once it was read, emptying the box removes it.
        QTest::addColumn<bool>("unknown"); // the keyring failed as the profile was opened
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("expected"); // under the new name afterwards; empty: none
        QTest::newRow("unknown, nothing typed") << true << ""
                                                << "Home"
                                                << "Stored-1";
        QTest::newRow("unknown, nothing typed, renamed") << true << ""
                                                         << "Office"
                                                         << "Stored-1";
        QTest::newRow("unknown, new one typed") << true << "Typed-2"
                                                << "Home"
                                                << "Typed-2";
        QTest::newRow("read, box emptied") << false << ""
                                           << "Home"
                                           << "";
        QTest::newRow("read, renamed") << false << "Stored-1"
                                       << "Office"
                                       << "Stored-1";
    }
    // Each row starts with "Stored-1" under "Home" and saves the profile under newName.
    void savedPasswordWhenTheKeyringFailedOnOpening()
    {
        QFETCH(bool, unknown);
        QFETCH(QString, typed);
        QFETCH(QString, newName);
        QFETCH(QString, expected);
        // Clears any password left under "Office", so the renamed rows start from an empty entry.
        DeletePassword("Office");
        QCOMPARE(WritePassword("Home", "Stored-1"), PasswordWrite::Stored);
        // The arguments are the old name, the new name, the typed text, and whether the keyring
        // failed on opening.
        QCOMPARE(SaveTypedPassword("Home", newName, typed, unknown), PasswordWrite::Stored);
        const Keyring::Result now = Keyring::read(newName);
        // An empty expected value means no entry at all, not an entry holding an empty password.
        QCOMPARE(now.status, expected.isEmpty() ? Keyring::Status::NotFound : Keyring::Status::Ok);
        QCOMPARE(now.secret, expected);
        // After a rename the password lives only under the new name.
        if (newName != "Home")
            QCOMPARE(Keyring::read("Home").status, Keyring::Status::NotFound); // moved, not copied
        DeletePassword(newName);
    }

    // A password stored the older way, scrambled and Base64-encoded in the profile's "Password"
    // value, is moved into the keyring on its first read.
    void oldPasswordMovesIntoTheKeyring()
    {
        ServerProfile profile;
        profile.name = "Old";
        QVERIFY(SaveProfile(profile));
        // The value is written as an older profile would hold it.
        QVERIFY(WriteProfileValue("Old", "Password", EncodeBase64(ScramblePassword("pass"))));
        const PasswordRead read = ReadPassword("Old");
        QCOMPARE(read.status, PasswordStatus::Found);
        QCOMPARE(read.password, QStringLiteral("pass"));
        // The first read removes the old value from the profile, and the password is then in the
        // keyring.
        QVERIFY(!RegistryStore(RegistryStore::CurrentUser).valueExists(profileKey("Old"), "Password"));
        QCOMPARE(Keyring::read("Old").secret, QStringLiteral("pass"));
        // Read again: from the keyring now.
        QCOMPARE(ReadPassword("Old").password, QStringLiteral("pass"));
        DeletePassword("Old");
        QCOMPARE(Keyring::read("Old").status, Keyring::Status::NotFound);
    }

    // Goes end to end through the main window: create a profile in the servers dialog, then upload
    // the open document through the File menu.
    void mainWindowUploadsTheDocument()
    {
        const QString password = "Very-Secret-Password-42";
        FtpTestServer::Options options;
        options.password = password;
        QVERIFY(startServer(options));
        QVERIFY(QDir(m_server->root()).mkpath("pub/web"));
        auto window = makeWindow();
        QVERIFY(window);
        const QByteArray bytes = "<html><body><p>Uploaded from the editor</p></body></html>\n";
        const QString page = writeTestFile("index.html", bytes);
        QVERIFY(window->documents()->DocumentOpen(page));

        // Add or Edit Servers...: a new profile through the editor.
        whenModalShown<TfrmSeverConfig>([&](TfrmSeverConfig *config) {
            // Add starts a new profile with passive mode on and plain FTP off.
            config->btnAdd->click();
            QVERIFY(config->chkPassive->isChecked());
            QVERIFY(!config->chkAllowPlain->isChecked());
            config->chkAllowPlain->setChecked(true); // this server offers no TLS
            QTest::keyClicks(config->txtProfileName, "My/Site");
            // Typed keys are filtered, so "/" never reaches the profile name.
            QCOMPARE(config->txtProfileName->text(), QStringLiteral("MySite")); // "/" refused
            config->txtUserName->setText(m_options.user);
            config->txtPassword->setText(password);
            config->txtHostName->setText("127.0.0.1");
            config->txtPort->setText(QString::number(m_server->port()));
            config->txtAddDir->setText("pub/web");
            config->btnAddDir->click();
            // Apply saves the profile and stores its password in the keyring.
            config->btnApply->click();
            QCOMPARE(config->lvProfiles->count(), 1);
            QCOMPARE(config->lvProfiles->item(0)->text(), QStringLiteral("MySite"));
            config->btnClose->click();
        });
        // The menu command opens the servers dialog modally; the handler above runs while it is
        // shown.
        window->MenuClick(window->bars().action("miServerConfig"));
        // A failed QVERIFY inside the handler returns only from the lambda, so the test checks
        // here whether a failure was recorded.
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(profileNames(), QStringList{"MySite"});
        QCOMPARE(Keyring::read("MySite").secret, password);

        // File > Upload File To Server > MySite > pub/web
        QMenu *servers = window->bars().menu("miUploadToServer");
        QVERIFY(servers);
        // The profile submenus are built when the menu is about to show, so the signal is emitted
        // by hand.
        emit servers->aboutToShow();
        QMenu *profileMenu = nullptr;
        // Profile items are found by their command description, not by their menu text.
        for (QAction *action : servers->actions())
            if (action->menu() && commandDescription(action) == "MySite")
                profileMenu = action->menu();
        QVERIFY(profileMenu);
        // The servers command stays the last item, after the profiles.
        QCOMPARE(servers->actions().last()->objectName(), QStringLiteral("miServerConfig"));
        emit profileMenu->aboutToShow();
        // One item for each folder of the profile; its description joins the profile and the
        // folder with "|".
        QCOMPARE(profileMenu->actions().size(), 1);
        QAction *folderItem = profileMenu->actions().at(0);
        QCOMPARE(commandDescription(folderItem), QStringLiteral("MySite|pub/web"));
        QVERIFY(folderItem->isEnabled());
        // The dialog closes by itself when all went well; one left open after a failure is closed.
        QTimer guard;
        // trigger() does not return while the modal upload dialog is open, so this timer, run by
        // the dialog's event loop every 50 ms, closes a dialog that finished but stayed open.
        guard.setInterval(50);
        connect(&guard, &QTimer::timeout, this, [] {
            auto *form = qobject_cast<TfrmUploadFile *>(QApplication::activeModalWidget());
            if (form && form->session()->finished() && form->isVisible())
                form->reject();
        });
        guard.start();
        // Returns once the upload dialog has closed.
        folderItem->trigger();
        QCOMPARE(messageTexts(), QStringList{"Transfer Completed."});
        // The file is polled for, because the server may still be writing it when the dialog
        // closes.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->bytes("pub/web/index.html"), bytes, 30000);
        QCOMPARE(m_server->files("pub/web"), QStringList{"index.html"});

        // A second opening of the menu shows the same items once.
        emit servers->aboutToShow();
        // The menu is rebuilt on each opening; it must still hold only one profile submenu.
        int profileMenus = 0;
        for (QAction *action : servers->actions())
            profileMenus += action->menu() ? 1 : 0;
        QCOMPARE(profileMenus, 1);

        // The password is in the keyring, in no file of the program folder.
        QCOMPARE(Keyring::read("MySite").secret, password);
        // Every file under the home folder is searched for the password, hidden ones included.
        QDirIterator files(m_home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(password.toUtf8()), qPrintable(file.fileName()));
        }
        // The document is closed while the window is still alive.
        window->documents()->DocumentCloseAll();
    }
};

// QApplication is needed, because the tests show widgets and modal dialogs.
TESSALINE_TEST_MAIN(TestFtpUpload, QApplication)
#include "tst_ftpupload.moc"
