// Uploads against a real FTP server (pyftpdlib on 127.0.0.1) with the real libcurl client,
// the real upload dialog and, run by with-keyring.sh, a real desktop keyring.

#include "FtpTestServer.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

using namespace ServerProfiles;

class TestFtpUpload : public QObject, public MainWindowFixture
{
    Q_OBJECT

    FtpTestServer::Options m_options;
    std::unique_ptr<FtpTestServer> m_server;

    bool startServer(const FtpTestServer::Options &options = FtpTestServer::Options())
    {
        m_options = options;
        m_server = std::make_unique<FtpTestServer>();
        return m_server->start(options);
    }

    // A profile for the running server, its password in the keyring.
    void addProfile(const QString &name, const QStringList &folders, bool allowPlain = true,
                    const QString &password = QString())
    {
        ServerProfile profile;
        profile.name = name;
        profile.userName = m_options.user;
        profile.host = QStringLiteral("127.0.0.1");
        profile.port = QString::number(m_server->port());
        profile.allowPlain = allowPlain;
        profile.folders = folders;
        QVERIFY(SaveProfile(profile));
        QCOMPARE(WritePassword(name, password.isEmpty() ? m_options.password : password), PasswordWrite::Stored);
    }

    // Runs the upload dialog to its end; returns the dialog's session state.
    UploadSession::State upload(const QStringList &files, const QString &profile, const QString &folder,
                                const QString &caFile = QString())
    {
        TfrmUploadFile form;
        form.setFiles(files);
        form.setProfile(profile);
        form.setRemoteFolder(folder);
        form.setCertificateFile(caFile);
        form.show();
        if (!QTest::qWaitFor([&] { return form.session()->finished(); }, 60000))
            return UploadSession::State::Idle;
        return form.session()->state();
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest &request : m_prompts.messages())
            texts << request.text;
        return texts;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
        // Run by with-keyring.sh: the keyring must answer, else nothing below tests it.
        const Keyring::Result probe = Keyring::write(QStringLiteral("probe"), QStringLiteral("x"));
        QVERIFY2(probe.status == Keyring::Status::Ok, qPrintable(probe.message));
        Keyring::remove(QStringLiteral("probe"));
    }

    void init()
    {
        startCase();
        SettingsKeys::CompressOnUpload.write(IniFileName, false);
    }

    void cleanup()
    {
        m_server.reset();
        endCase();
    }

    void lastFileFirstAndCompressed()
    {
        QVERIFY(startServer());
        QVERIFY(QDir(m_server->root()).mkpath("web"));
        addProfile("Site", {"web"});
        SettingsKeys::CompressOnUpload.write(IniFileName, true);
        QByteArray binary(70000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7 + i / 256);
        const QByteArray page = "<html>\r\n<body>\r\n  <p>Hello\r\n  <b>world</b></p>\r\n</body>\r\n</html>\r\n";
        const QStringList files = {writeTestFile("A.png", binary), writeTestFile("B.htm", page),
                                   writeTestFile("C.txt", {})};
        QCOMPARE(upload(files, "Site", "web"), UploadSession::State::Done);
        QCOMPARE(m_server->files("web"), (QStringList{"A.png", "B.htm", "C.txt"}));
        QCOMPARE(m_server->bytes("web/A.png"), binary);
        QVERIFY(m_server->bytes("web/C.txt").isEmpty());
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        compressor.LoadFromBytes(page);
        compressor.Compress();
        QCOMPARE(m_server->bytes("web/B.htm"), compressor.bytes());
        QStringList stored;
        for (const QString &command : m_server->commands())
            if (command.startsWith("STOR "))
                stored << command;
        QCOMPARE(stored, (QStringList{"STOR C.txt.tessaline-upload", "STOR B.htm.tessaline-upload",
                                      "STOR A.png.tessaline-upload"}));
        QCOMPARE(m_prompts.messages().size(), 1);
        const QString expected = UploadSession::completionText(true, page.size(), compressor.bytes().size());
        QCOMPARE(m_prompts.messages().at(0).text, expected);
        QVERIFY(expected.contains("% savings in file size for HTML files."));
    }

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

        using S = UploadSession::State;
        const QString ask = "Host Directory Does not exist. Do you want to create it?";
        QTest::newRow("missing folder, yes")
            << "elradfmw"
            << "web" << false << "secret" << QList<PromptAnswer>{PromptAnswer::Yes} << S::Done
            << QStringList{"page.html"} << QStringList{ask, "Transfer Completed."} << 1;
        QTest::newRow("missing folder, no") << "elradfmw"
                                            << "web" << false << "secret" << QList<PromptAnswer>{PromptAnswer::No}
                                            << S::Stopped << QStringList() << QStringList{ask} << 0;
        QTest::newRow("no write rights") << "elr"
                                         << "web" << true << "secret" << QList<PromptAnswer>() << S::Failed
                                         << QStringList() << QStringList{"Error 550"} << 0;
        QTest::newRow("folder under a missing parent")
            << "elradfmw"
            << "missing/web" << false << "secret" << QList<PromptAnswer>{PromptAnswer::Yes} << S::Failed
            << QStringList() << QStringList{ask, "Error 550"} << 1;
        QTest::newRow("wrong password") << "elradfmw"
                                        << "web" << true << "wrong" << QList<PromptAnswer>() << S::Failed
                                        << QStringList() << QStringList{"Error 530"} << 0;
        QTest::newRow("rename refused") << "elradmw"
                                        << "web" << true << "secret" << QList<PromptAnswer>() << S::Done
                                        << QStringList{"page.html"} << QStringList{"Transfer Completed."} << 0;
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

        FtpTestServer::Options options;
        options.perm = perm;
        QVERIFY(startServer(options));
        if (folderExists)
            QVERIFY(QDir(m_server->root()).mkpath(folder));
        addProfile("Site", {folder}, true, password);
        for (PromptAnswer answer : answers)
            m_prompts.queueAnswer(answer);
        const QString page = writeTestFile("page.html", "<p>page</p>\n");
        QCOMPARE(upload({page}, "Site", folder), state);
        QCOMPARE(m_server->files(folder), arrived);
        const QStringList texts = messageTexts();
        QCOMPARE(texts.size(), messageParts.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts.at(i).startsWith(messageParts.at(i)), qPrintable(texts.at(i)));
        if (state == UploadSession::State::Failed && !folderExists && mkdCount == 0)
            QVERIFY(!texts.last().contains("Transfer Completed."));
        if (state == UploadSession::State::Failed && perm == "elr")
            QVERIFY2(texts.last().contains(page), qPrintable(texts.last())); // names the file
        int mkd = 0;
        for (const QString &command : m_server->commands())
            mkd += command.startsWith("MKD ") ? 1 : 0;
        QCOMPARE(mkd, mkdCount);
    }

    void cancelInAThrottledTransfer()
    {
        FtpTestServer::Options options;
        options.throttle = 16384;
        QVERIFY(startServer(options));
        QVERIFY(QDir(m_server->root()).mkpath("web"));
        addProfile("Site", {"web"});
        const QString picture = writeTestFile("photo.jpg", QByteArray(400000, 'j'));
        TfrmUploadFile form;
        form.setFiles({picture});
        form.setProfile("Site");
        form.setRemoteFolder("web");
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.pbStatus->value() > 0, 30000);
        QVERIFY(form.lblProgress->text().startsWith("Transferring... "));
        form.btnCancel->click();
        QTRY_VERIFY(form.session()->finished());
        QCOMPARE(form.session()->state(), UploadSession::State::Cancelled);
        QVERIFY(m_prompts.messages().isEmpty());
        QVERIFY(!m_server->files("web").contains("photo.jpg"));
    }

    void tls()
    {
        FtpTestServer::Options options;
        options.tls = true;
        QVERIFY(startServer(options));
        QVERIFY(QDir(m_server->root()).mkpath("web"));
        addProfile("Secure", {"web"}, false);
        const QString page = writeTestFile("page.html", "<p>over TLS</p>");
        TfrmUploadFile form;
        form.setFiles({page});
        form.setProfile("Secure");
        form.setRemoteFolder("web");
        form.setCertificateFile(m_server->caFile());
        QStringList phases;
        connect(form.session(), &UploadSession::phaseChanged, this, [&](const QString &text) { phases << text; });
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.session()->finished(), 60000);
        QVERIFY2(form.session()->state() == UploadSession::State::Done, qPrintable(messageTexts().join('\n')));
        QVERIFY(form.session()->encrypted());
        QVERIFY(phases.contains("Connected to 127.0.0.1... (encrypted)"));
        QCOMPARE(m_server->bytes("web/page.html"), QByteArray("<p>over TLS</p>"));
        const QStringList commands = m_server->commands();
        QVERIFY(commands.indexOf("PROT P") >= 0);
        QVERIFY(commands.indexOf(QRegularExpression("^AUTH (TLS|SSL)$")) < commands.indexOf("PASS ****"));
    }

    void tlsWithAnUntrustedCertificate()
    {
        FtpTestServer::Options options;
        options.tls = true;
        QVERIFY(startServer(options));
        addProfile("Secure", {""}, false);
        const QString page = writeTestFile("page.html", "x");
        // The system's certificates do not know the test's own CA: refused, never sent.
        QCOMPARE(upload({page}, "Secure", ""), UploadSession::State::Failed);
        QVERIFY(!m_server->commands().contains("PASS ****"));
        QVERIFY2(messageTexts().value(0).contains("certificate"), qPrintable(messageTexts().value(0)));
    }

    void plainNotAllowed()
    {
        QVERIFY(startServer());
        addProfile("Strict", {"web"}, false);
        const QString page = writeTestFile("page.html", "x");
        QCOMPARE(upload({page}, "Strict", "web"), UploadSession::State::Failed);
        QCOMPARE(messageTexts().size(), 1);
        QVERIFY2(messageTexts().at(0).startsWith("Error The server offers no encrypted connection (TLS)"),
                 qPrintable(messageTexts().at(0)));
        QVERIFY(!m_server->commands().contains("PASS ****"));
        QVERIFY(!m_server->commands().contains(QStringLiteral("USER ") + m_options.user));
    }

    void oldPasswordMovesIntoTheKeyring()
    {
        ServerProfile profile;
        profile.name = "Old";
        QVERIFY(SaveProfile(profile));
        QVERIFY(WriteProfileValue("Old", "Password", EncodeBase64(ScramblePassword("pass"))));
        const PasswordRead read = ReadPassword("Old");
        QCOMPARE(read.status, PasswordStatus::Found);
        QCOMPARE(read.password, QStringLiteral("pass"));
        QVERIFY(!RegistryStore(RegistryStore::CurrentUser).valueExists(profileKey("Old"), "Password"));
        QCOMPARE(Keyring::read("Old").secret, QStringLiteral("pass"));
        // Read again: from the keyring now.
        QCOMPARE(ReadPassword("Old").password, QStringLiteral("pass"));
        DeletePassword("Old");
        QCOMPARE(Keyring::read("Old").status, Keyring::Status::NotFound);
    }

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
            config->btnAdd->click();
            QVERIFY(config->chkPassive->isChecked());
            QTest::keyClicks(config->txtProfileName, "My/Site");
            QCOMPARE(config->txtProfileName->text(), QStringLiteral("MySite")); // "/" refused
            config->txtUserName->setText(m_options.user);
            config->txtPassword->setText(password);
            config->txtHostName->setText("127.0.0.1");
            config->txtPort->setText(QString::number(m_server->port()));
            config->txtAddDir->setText("pub/web");
            config->btnAddDir->click();
            config->btnApply->click();
            QCOMPARE(config->lvProfiles->count(), 1);
            QCOMPARE(config->lvProfiles->item(0)->text(), QStringLiteral("MySite"));
            config->btnClose->click();
        });
        window->MenuClick(window->bars().action("miServerConfig"));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(profileNames(), QStringList{"MySite"});
        QCOMPARE(Keyring::read("MySite").secret, password);

        // File > Upload File To Server > MySite > pub/web
        QMenu *servers = window->bars().menu("miUploadToServer");
        QVERIFY(servers);
        emit servers->aboutToShow();
        QMenu *profileMenu = nullptr;
        for (QAction *action : servers->actions())
            if (action->menu() && commandDescription(action) == "MySite")
                profileMenu = action->menu();
        QVERIFY(profileMenu);
        QCOMPARE(servers->actions().last()->objectName(), QStringLiteral("miServerConfig"));
        emit profileMenu->aboutToShow();
        QCOMPARE(profileMenu->actions().size(), 1);
        QAction *folderItem = profileMenu->actions().at(0);
        QCOMPARE(commandDescription(folderItem), QStringLiteral("MySite|pub/web"));
        QVERIFY(folderItem->isEnabled());
        // The dialog closes by itself when all went well; one left open after a failure is closed.
        QTimer guard;
        guard.setInterval(50);
        connect(&guard, &QTimer::timeout, this, [] {
            auto *form = qobject_cast<TfrmUploadFile *>(QApplication::activeModalWidget());
            if (form && form->session()->finished() && form->isVisible())
                form->reject();
        });
        guard.start();
        folderItem->trigger();
        QCOMPARE(messageTexts(), QStringList{"Transfer Completed."});
        QTRY_COMPARE_WITH_TIMEOUT(m_server->bytes("pub/web/index.html"), bytes, 30000);
        QCOMPARE(m_server->files("pub/web"), QStringList{"index.html"});

        // A second opening of the menu shows the same items once.
        emit servers->aboutToShow();
        int profileMenus = 0;
        for (QAction *action : servers->actions())
            profileMenus += action->menu() ? 1 : 0;
        QCOMPARE(profileMenus, 1);

        // The password is in the keyring, in no file of the program folder.
        QCOMPARE(Keyring::read("MySite").secret, password);
        QDirIterator files(m_home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(password.toUtf8()), qPrintable(file.fileName()));
        }
        window->documents()->DocumentCloseAll();
    }
};

TESSALINE_TEST_MAIN(TestFtpUpload, QApplication)
#include "tst_ftpupload.moc"
