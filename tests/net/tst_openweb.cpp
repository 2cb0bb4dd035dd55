// File > Open From Web against a web server and a proxy the test starts on loopback (small
// Python programs in the test data): opening, saving, the failures that must not open
// anything, the proxy's credentials and stopping a fetch.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/OpenWebForm.h"
#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/RecentFiles.h"
#include "shell/SynMemo.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>

namespace
{

// One of the Python programs of the test data, serving on a port of its own choosing.
class PythonServer
{
public:
    ~PythonServer()
    {
        // The process is killed and waited for, so the server and its port are gone before the
        // next case starts.
        m_process.kill();
        m_process.waitForFinished();
    }

    bool start(const QString &script, const QStringList &arguments, const QString &logFile)
    {
        m_log = logFile;
        // The scripts sit under the web folder of TESSALINE_TEST_DATA. The log file is the first
        // argument after the script and any extra arguments follow.
        const QString path = qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/web/") + script;
        m_process.start(QStringLiteral("python3"), QStringList{path, logFile} + arguments);
        if (!m_process.waitForStarted())
            return false;
        // The program prints its port as its first line. This waits for a whole line and gives up
        // after 20 s without output.
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000))
                return false;
        // toInt() gives 0 for anything that is not a number, so a bad first line fails the > 0
        // check.
        m_port = m_process.readLine().trimmed().toInt();
        return m_port > 0;
    }

    int port() const { return m_port; }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + path;
    }
    // Every request the program logged: its path and headers.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }

private:
    QProcess m_process;
    QString m_log;
    int m_port = 0;
};

QByteArray readBytes(const QString &path)
{
    // Gives an empty array when the file cannot be opened, so a missing file fails any comparison
    // with non-empty content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool hasHeader(const QJsonObject &request, const QString &name)
{
    // Header names are matched without regard to case, so no spelling of the name gets past the
    // check.
    const QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

class TestOpenWeb : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A fresh server per case, started in init() and destroyed in cleanup() before endCase().
    std::unique_ptr<PythonServer> m_server;

    QString logFile(const QString &name) const { return m_files->filePath(name); }

private slots:
    void initTestCase() { findProgramFolder(); }
    void init()
    {
        startCase();
        // If startCase() failed the case, no server is started.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setPlayAppSounds(false);
        m_server = std::make_unique<PythonServer>();
        QVERIFY(m_server->start(QStringLiteral("webserver.py"), {}, logFile(QStringLiteral("origin.log"))));
    }
    void cleanup()
    {
        m_server.reset();
        endCase();
    }

    void openModeGivesNewDocument()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const QString address = m_server->url(QStringLiteral("/page.html"));
        // The callback runs while the dialog opened from the menu is shown modally. It waits for
        // the fetch to end and the dialog to close, so MenuClick returns only after that.
        whenModalShown<TfrmOpenWeb>([&](TfrmOpenWeb *form) {
            QCOMPARE(form->txtUrl->text(), QStringLiteral("http://"));
            form->txtUrl->setText(address);
            form->btnGet->click();
            QTRY_VERIFY(!form->isVisible());
        });
        window->MenuClick(window->bars().action(QStringLiteral("miOpenFromWeb")));
        QCOMPARE(window->documents()->DocumentCount(), 1);
        // The expected text has é, which shows the page bytes were decoded and not shown raw.
        QVERIFY(window->SynEditor->Text().contains(QStringLiteral("<p>Café fetched</p>")));
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Please Note"));
        // A fetched page is never a file of ours: it is a new, unsaved document.
        QVERIFY(window->documents()->DocumentIsUntitled(-1));
    }

    void saveModeWritesThePage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("saved");
        // The expected bytes are compared exactly, carriage returns included, so the saved file is
        // the response body byte for byte.
        QTest::newRow("page without html tag")
            << "/fragment.html" << QByteArray("<html>\r\n<p>No html tag here</p>\r\nSecond line\r\n");
        const QByteArray page("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head><title>Fetched</title></head>\r\n"
                              "<body><p>Caf\xC3\xA9 fetched</p></body>\r\n</html>\r\n");
        QTest::newRow("page with html tag") << "/page.html" << page;
        QTest::newRow("charset of the response kept")
            << "/latin.html" << QByteArray("<html><body><p>Caf\xE9</p></body></html>\r\n");
        QTest::newRow("address without a slash kept")
            << "/download" << QByteArray("<html><body>the download page</body></html>\r\n");
        QTest::newRow("address with a slash kept")
            << "/download/" << QByteArray("<html><body>the download folder</body></html>\r\n");
        // Expects the same bytes as /page.html, so the redirect is followed to the page.
        QTest::newRow("redirected") << "/to-page.html" << page;
    }
    void saveModeWritesThePage()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, saved);
        auto window = makeWindow();
        QVERIFY(window);
        const QString file = m_files->filePath(QStringLiteral("fetched.html"));
        whenModalShown<TfrmOpenWeb>([&](TfrmOpenWeb *form) {
            form->txtUrl->setText(m_server->url(path));
            form->optSave->setChecked(true);
            // Get stays disabled in save mode until a local file name is typed.
            QVERIFY(!form->btnGet->isEnabled());
            form->txtLocalFile->setText(file);
            QVERIFY(form->btnGet->isEnabled());
            form->btnGet->click();
            QTRY_VERIFY(!form->isVisible());
        });
        window->MenuClick(window->bars().action(QStringLiteral("miOpenFromWeb")));
        QCOMPARE(readBytes(file), saved);
        // The saved file is put at the top of the recent list and opened as the one document,
        // under that file name.
        QCOMPARE(RecentFileList.value(0), file);
        QCOMPARE(window->documents()->DocumentCount(), 1);
        QCOMPARE(window->documents()->DocumentGet(-1)->FileName, file);
    }

    // Each failure says why after "Unable to get document!": the host not found, the
    // server's answer, the time-out.
    void failuresOpenNothing_data()
    {
        // A value beginning with "http" is used whole; any other value is a path on the test's
        // server.
        QTest::addColumn<QString>("path"); // on the test's server, or a whole address
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("403") << "/forbidden.html"
                             << "Get Failed: 403 Forbidden"
                             << "The server answered 403 Forbidden.";
        QTest::newRow("500") << "/broken.html"
                             << "Get Failed: 500 Internal Server Error"
                             << "The server answered 500 Internal Server Error.";
        QTest::newRow("404 with a body") << "/missing.html"
                                         << "Get Failed: 404 Not Found"
                                         << "The server answered 404 Not Found.";
        QTest::newRow("empty body") << "/empty.html"
                                    << "Get Failed: the server sent an empty page"
                                    << "The server sent an empty page.";
        QTest::newRow("redirect loop") << "/loop.html"
                                       << "Get Failed: too many redirects"
                                       << "The server sent the request on too many times.";
        // The row relies on the page being larger than the 256 * 1024 = 262144-byte limit set
        // below.
        QTest::newRow("body past the limit") << "/big/300000.html"
                                             << "Get Failed: the page is larger than 256 KiB"
                                             << "The page is larger than 256 KiB.";
        // The silent server ends by the 1500 ms inactivity time-out set below.
        QTest::newRow("silent server") << "/silent.html"
                                       << "Connection Failed!"
                                       << "The server did not answer in time.";
        // A name under .invalid is never given an address.
        QTest::newRow("unknown host") << "http://no-such-host.invalid/page.html"
                                      << "Invalid Host!"
                                      << "The host \"no-such-host.invalid\" was not found.";
    }
    void failuresOpenNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, status);
        QFETCH(QString, reason);
        const QString file = m_files->filePath(QStringLiteral("kept.html"));
        TfrmOpenWeb form;
        // Small limits, so the cases run quickly: the mechanism is the same as for the
        // real 16 MiB and 30 s.
        form.setBodyLimit(256 * 1024);
        form.setInactivityTimeout(1500);
        form.show();
        // The test tells a whole address from a server path by its "http" prefix.
        form.txtUrl->setText(path.startsWith(QLatin1String("http")) ? path : m_server->url(path));
        form.optSave->setChecked(true);
        form.txtLocalFile->setText(file);
        form.btnGet->click();
        // The fetch runs in the background: right after the click it is still going and Get is
        // disabled.
        QVERIFY(form.fetching());
        QVERIFY(!form.btnGet->isEnabled());
        // 20 s leaves room for the host lookup of the unknown-host row.
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts.messages().size(), 1, 20000);
        QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Unable to get document!\n\n") + reason);
        QCOMPARE(form.lblStatus->text(), status);
        // After a failure the form stays open with both buttons enabled, and neither a file nor a
        // recent entry is made.
        QVERIFY(form.isVisible());
        QVERIFY(!form.fetching());
        QVERIFY(form.btnGet->isEnabled() && form.btnCancel->isEnabled());
        QVERIFY(!QFile::exists(file));
        QVERIFY(!RecentFileList.contains(file));
    }

    // A compressed page that cannot be unpacked says why; one that unpacks to far more than
    // was sent (a decompression bomb) is refused as such. With the real body limit, so the
    // refusal is the unpacking's and not the size limit's.
    void compressedFailuresSayWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("status"); // the start of the status; more must follow a colon
        // Qt gives no reason for either refusal, so the status names both causes.
        QTest::newRow("gzip bomb") << "/bomb.html" << "Get Failed: the compressed page could not be unpacked: ";
        QTest::newRow("damaged gzip") << "/broken-gzip.html"
                                      << "Get Failed: the compressed page could not be unpacked: ";
    }
    void compressedFailuresSayWhy()
    {
        QFETCH(QString, path);
        QFETCH(QString, status);
        const QString file = m_files->filePath(QStringLiteral("kept.html"));
        // No limits are set here, so the real body limit applies.
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(m_server->url(path));
        form.optSave->setChecked(true);
        form.txtLocalFile->setText(file);
        form.btnGet->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts.messages().size(), 1, 30000);
        const QString message = m_prompts.messages().first().text;
        QVERIFY2(message.startsWith(QLatin1String("Unable to get document!\n\nThe compressed page could not be "
                                                  "unpacked: ")),
                 qPrintable(message));
        const QString shown = form.lblStatus->text();
        QVERIFY2(shown.startsWith(status), qPrintable(shown));
        // A status given with a trailing ": " must have some reason after it; any other status
        // must match exactly.
        if (status.endsWith(QLatin1String(": ")))
            QVERIFY2(shown.size() > status.size(), qPrintable(shown));
        else
            QCOMPARE(shown, status);
        QVERIFY(!QFile::exists(file));
    }

    void failureThroughTheWindowOpensNothing()
    {
        auto window = makeWindow();
        QVERIFY(window);
        whenModalShown<TfrmOpenWeb>([&](TfrmOpenWeb *form) {
            form->txtUrl->setText(m_server->url(QStringLiteral("/forbidden.html")));
            form->btnGet->click();
            QTRY_COMPARE(m_prompts.messages().size(), 1);
            // Cancel closes the dialog, so MenuClick returns with nothing opened.
            form->btnCancel->click();
        });
        window->MenuClick(window->bars().action(QStringLiteral("miOpenFromWeb")));
        QCOMPARE(window->documents()->DocumentCount(), 0);
        QCOMPARE(m_prompts.messages().size(), 1); // no "Please Note" after a failure
    }

    void refusedHostAndClosedPort()
    {
        QTcpServer closed;
        // A port the system handed out on loopback and then freed, so a connection to it is
        // refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(QStringLiteral("http://127.0.0.1:") + QString::number(port) +
                             QStringLiteral("/page.html"));
        form.btnGet->click();
        QTRY_COMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(form.lblStatus->text(), QStringLiteral("Connection Failed!"));
        QCOMPARE(m_prompts.messages().first().text,
                 QStringLiteral("Unable to get document!\n\nThe server refused the connection."));
    }

    void refusedAddressesAreNotFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("picture") << "/logo.gif"
                                 << "Only text based files can be opened with this feature.";
        QTest::newRow("ftp") << "ftp"
                             << "URL must start with \"http://\".";
    }
    void refusedAddressesAreNotFetched()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(address == QLatin1String("ftp") ? QStringLiteral("ftp://127.0.0.1/docs")
                                                             : m_server->url(address));
        form.btnGet->click();
        // No QTRY: the refusal is shown within the click, before any request goes out.
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().text, message);
        QVERIFY(!form.fetching());
        QVERIFY(m_server->requests().isEmpty());
    }

    void typedExistingFileIsAskedFor_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("keep") << int(PromptAnswer::No);
        QTest::newRow("replace") << int(PromptAnswer::Yes);
    }
    void typedExistingFileIsAskedFor()
    {
        QFETCH(int, answer);
        const QString file = writeTestFile(QStringLiteral("mine.html"), "my own page");
        QVERIFY(!file.isEmpty());
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(m_server->url(QStringLiteral("/fragment.html")));
        form.optSave->setChecked(true);
        form.txtLocalFile->setText(file);
        // Queued before the click, because the replace prompt is shown inside the click.
        m_prompts.queueAnswer(PromptAnswer(answer));
        form.btnGet->click();
        QCOMPARE(m_prompts.messages().first().text,
                 file + QStringLiteral(" already exists.\n\nDo you want to replace it?"));
        // Answering No stops before any request, and the user's file keeps its content.
        if (PromptAnswer(answer) == PromptAnswer::No) {
            QVERIFY(!form.fetching());
            QVERIFY(m_server->requests().isEmpty());
            QCOMPARE(readBytes(file), QByteArray("my own page"));
            return;
        }
        // Answering Yes fetches and overwrites the file; the dialog ends with SavedToFile.
        QTRY_COMPARE(form.result(), int(TfrmOpenWeb::SavedToFile));
        QVERIFY(readBytes(file).startsWith("<html>\r\n<p>No html tag here"));
    }

    void proxyGetsTheCredentialsTheOriginNone()
    {
        PythonServer proxy;
        // The proxy program is given the user name and password it expects as its extra arguments.
        QVERIFY(proxy.start(QStringLiteral("proxy.py"), {QStringLiteral("ann"), QStringLiteral("s3cret")},
                            logFile(QStringLiteral("proxy.log"))));
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(m_server->url(QStringLiteral("/page.html")));
        form.chkUseProxy->setChecked(true);
        form.txtProxyServer->setText(QStringLiteral("127.0.0.1"));
        form.txtProxyPort->setText(QString::number(proxy.port()));
        form.txtProxyUserName->setText(QStringLiteral("ann"));
        form.txtProxyPassword->setText(QStringLiteral("s3cret"));
        form.btnGet->click();
        // OpenInEditor without a save file, and pageText() holds the decoded page.
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(TfrmOpenWeb::OpenInEditor), 20000);
        QVERIFY(form.pageText().contains(QStringLiteral("Café fetched")));

        const QList<QJsonObject> atProxy = proxy.requests();
        QVERIFY(!atProxy.isEmpty());
        const QJsonObject last = atProxy.last().value(QStringLiteral("headers")).toObject();
        // The proxy must get Basic credentials, which are base64 of "user:password".
        QCOMPARE(last.value(QStringLiteral("Proxy-Authorization")).toString(),
                 QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("ann:s3cret").toBase64()));
        const QList<QJsonObject> atOrigin = m_server->requests();
        // Exactly one request reached the origin, so the proxy forwarded it. That request carries
        // neither credential header.
        QCOMPARE(atOrigin.size(), 1);
        QVERIFY(!hasHeader(atOrigin.first(), QStringLiteral("Authorization")));
        QVERIFY(!hasHeader(atOrigin.first(), QStringLiteral("Proxy-Authorization")));
    }

    void badProxyPortLeavesTheButtons_data()
    {
        QTest::addColumn<QString>("port");
        // Each row fails the 1 to 65535 rule: letters, 0, one past 65535, and nothing at all.
        QTest::newRow("letters") << "http";
        QTest::newRow("zero") << "0";
        QTest::newRow("too big") << "65536";
        QTest::newRow("empty") << "";
    }
    void badProxyPortLeavesTheButtons()
    {
        QFETCH(QString, port);
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(m_server->url(QStringLiteral("/page.html")));
        form.chkUseProxy->setChecked(true);
        form.txtProxyServer->setText(QStringLiteral("127.0.0.1"));
        form.txtProxyPort->setText(port);
        form.btnGet->click();
        QCOMPARE(m_prompts.messages().size(), 1);
        // Checked within the click, before any fetch; the buttons stay usable and the server logs
        // nothing.
        QCOMPARE(m_prompts.messages().first().text, QStringLiteral("The proxy port must be a number from 1 to 65535."));
        QVERIFY(!form.fetching());
        QVERIFY(form.btnGet->isEnabled() && form.btnCancel->isEnabled());
        QVERIFY(m_server->requests().isEmpty());
    }

    void noWayStopsARunningFetch()
    {
        TfrmOpenWeb form;
        form.show();
        form.txtUrl->setText(m_server->url(QStringLiteral("/silent.html")));
        form.btnGet->click();
        // "Connected!" means the connection is up but the silent server has not answered, so the
        // fetch is still running.
        QTRY_COMPARE(form.lblStatus->text(), QStringLiteral("Connected!"));
        QVERIFY(form.fetching());
        QVERIFY(form.btnCancel->isEnabled());
        // Cancel stops the fetch at once, with no QTRY, and closes the dialog as rejected with no
        // message.
        form.btnCancel->click();
        QVERIFY(!form.fetching());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(m_prompts.messages().isEmpty());
    }
};

// QApplication because the cases build widgets and a main window.
TESSALINE_TEST_MAIN(TestOpenWeb, QApplication)
#include "tst_openweb.moc"
