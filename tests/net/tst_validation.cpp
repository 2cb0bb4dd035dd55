// HTML validation against a small HTTP server on 127.0.0.1 that answers like a
// validation service: the upload as one multipart field with the base name and the
// saved bytes, the answers and failures the dialog reports, Cancel, the report window
// that runs no script of the answer and shows answers of any size, and the Document
// command on an unsaved page.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "shell/DocumentList.h"
#include "design/ValidationReport.h"
#include "sitetools/W3CValidatorForm.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace
{

// One request as the server saw it.
struct SeenRequest {
    // Taken from the request line, the first word before the first space.
    QByteArray method;
    QByteArray path;
    // The whole head up to the blank line, request line included, so a case can search it as plain
    // text.
    QByteArray headers;
    QByteArray body;
};

// Answers every request in the way its mode says.
class FakeValidator : public QObject
{
public:
    // "ok" serves okPage; "slow" reads the request and never answers; "cut" sends part of a body
    // and hangs up; "empty" and "text" are 200 answers with no body or plain text; any other value
    // is read as a status code, e.g. "404".
    QString mode = QStringLiteral("ok");
    QByteArray okPage;
    QList<SeenRequest> requests;
    // Set once a complete request has arrived in "slow" mode, so a case knows the dialog is now
    // waiting on the transfer.
    bool holding = false;

    bool listen()
    {
        // Connected before listening so no connection is missed; the loop drains every pending
        // connection, since one signal may stand for several.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // No port is given, so any free loopback port is taken; port() reports which one.
        return m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    // Collects the bytes of one connection until the head and the body that Content-Length
    // promises have both arrived, records the request, then answers.
    void serve(QTcpSocket *socket)
    {
        // One buffer per connection, owned by the disconnect handler below, which frees it when
        // the client or the server hangs up.
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            // Deferred because the socket is still emitting the signal that runs this handler.
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            // The head ends at the first blank line; until it arrives there is nothing to parse.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            qsizetype length = 0;
            // Lines are split on '\n' only, so each keeps its '\r', which trimmed() removes.
            for (const QByteArray &line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // The head, the four separator bytes and the body must all be present: with the
            // separator at 200 and a length of 120, at least 324 bytes.
            if (buffer->size() < end + 4 + length)
                return;
            SeenRequest seen;
            // "POST /nu/ HTTP/1.1" splits into method and path; value() gives an empty array if a
            // word is missing.
            const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
            seen.method = first.value(0);
            seen.path = first.value(1);
            seen.headers = head;
            seen.body = buffer->mid(end + 4, length);
            requests.append(seen);
            answer(socket);
        });
    }

    // Writes the reply the mode asks for and closes the connection, except in "slow" mode, which
    // keeps the socket open with no reply.
    void answer(QTcpSocket *socket)
    {
        if (mode == QLatin1String("slow")) {
            holding = true;
            return;
        }
        if (mode == QLatin1String("cut")) {
            // Promises 5000 bytes but sends a few before closing, so the client sees the
            // connection lost mid-answer.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\n\r\n<html><body>part");
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body = okPage;
        QByteArray type = "text/html; charset=utf-8";
        if (mode == QLatin1String("empty")) {
            body.clear();
        } else if (mode == QLatin1String("text")) {
            body = "1 error: unclosed element p\n";
            type = "text/plain";
        } else if (mode != QLatin1String("ok")) {
            // The reason phrase is always "Failed", so the wording the dialog shows for 404 or 500
            // comes from the number alone.
            status = mode.toInt();
            reason = "Failed";
            body = "<html><body>failure page</body></html>";
        }
        // The length always matches the body, so the client reads the whole answer before the
        // close.
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
                      "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                      body);
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

// Assumes a single part: everything before the first blank line of the body, its opening boundary
// line included, is taken as that part's header.
QByteArray partHeader(const QByteArray &body)
{
    return body.left(body.indexOf("\r\n\r\n"));
}

// The content runs from after the first blank line to the last "\r\n--", where the closing
// boundary starts, so the trailing line break belongs to the boundary and not to the file.
QByteArray partContent(const QByteArray &body)
{
    const qsizetype start = body.indexOf("\r\n\r\n") + 4;
    const qsizetype end = body.lastIndexOf("\r\n--");
    return body.mid(start, end - start);
}

} // namespace

class TestValidation : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serviceAddress_data();
    void serviceAddress();
    void answers_data();
    void answers();
    void answerProblems_data();
    void answerProblems();
    void cancelDuringTransfer();
    void answerThatCannotBeWritten();
    void reportRunsNoScript();
    void largeAnswerShown();
    void unsavedPageAsksFirst();

private:
    // Path of the page written for each case; m_pageBytes holds its exact bytes to compare with
    // what was uploaded.
    QString m_page;
    QByteArray m_pageBytes;
    // Pre-filled with "earlier answer" so a case can tell whether a run replaced it.
    QString m_answer;
};

void TestValidation::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestValidation::init()
{
    // If the fixture could not set up, the rest of the preparation would act on nothing.
    startCase();
    if (QTest::currentTestFailed())
        return;
    // The page carries non-ASCII bytes so the upload check shows they are sent unchanged.
    m_pageBytes = QByteArrayLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>caf\xc3\xa9</p>"
                                    "</body></html>\n");
    // The space in the name tests that the multipart filename carries the base name as it is.
    m_page = writeTestFile(QStringLiteral("my page.html"), m_pageBytes);
    QVERIFY(!m_page.isEmpty());
    m_answer = m_files->filePath(QStringLiteral("~validate.html"));
    QFile old(m_answer);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier answer");
    old.close();
    Validation::SetTransferTimeout(0);
}

void TestValidation::cleanup()
{
    // Deletes any timers of that name left directly under the application, so one from a failed
    // case cannot fire into the next.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    // reportRunsNoScript installs an opener that appends to a local list by reference; it must not
    // outlive that case.
    ValidationReport::setLinkOpener(nullptr);
    endCase();
}

void TestValidation::serviceAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("field");
    QTest::newRow("default Nu checker") << Validation::DefaultAddress << "https://validator.w3.org/nu/"
                                        << "file";
    // An address with no scheme is given https.
    QTest::newRow("no scheme is https") << "validator.example.org/nu/"
                                        << "https://validator.example.org/nu/"
                                        << "file";
    // A path ending in /check uses the other upload field name.
    QTest::newRow("classic check") << "http://127.0.0.1:8888/check"
                                   << "http://127.0.0.1:8888/check"
                                   << "uploaded_file";
    // Only web schemes are accepted; any other gives an empty URL.
    QTest::newRow("other scheme") << "ftp://example.org/check"
                                  << ""
                                  << "";
    QTest::newRow("file scheme") << "file:///etc/passwd"
                                 << ""
                                 << "";
}

void TestValidation::serviceAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QFETCH(QString, field);
    const QUrl service = Validation::ServiceUrl(address);
    QCOMPARE(service.toString(), url);
    // The field name is only asked for an address that was accepted.
    if (!url.isEmpty())
        QCOMPARE(Validation::UploadFieldName(service), field);
}

void TestValidation::answers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("path");
    // True when the dialog accepts and the answer file is replaced; the status column is the text
    // the dialog shows at the end.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("status");
    QTest::newRow("Nu checker, 200") << "ok"
                                     << "/nu/" << true << "Done";
    QTest::newRow("classic check, 200") << "ok"
                                        << "/check" << true << "Done";
    QTest::newRow("404") << "404"
                         << "/nu/" << false << "HTTP Error #404: Document not found";
    QTest::newRow("500") << "500"
                         << "/nu/" << false << "HTTP Error #500: CGI script failed";
    QTest::newRow("503") << "503"
                         << "/nu/" << false << "HTTP Error #503";
    QTest::newRow("closed mid-answer") << "cut"
                                       << "/nu/" << false << "Connection with remote host lost";
    QTest::newRow("closed port") << "closed"
                                 << "/nu/" << false << "Remote host Unreachable";
    // An answer with status 200 still fails when it has no body or is not a page.
    QTest::newRow("empty 200") << "empty"
                               << "/nu/" << false << "The validation service sent an empty answer.";
    QTest::newRow("plain text 200")
        << "text"
        << "/nu/" << false
        << "The validation service's answer is not a web page (text/plain), so there is no report to show.";
}

void TestValidation::answerProblems_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("problem");
    const QString empty = "The validation service sent an empty answer.";
    // An empty problem means the answer is accepted as a report.
    QTest::newRow("page") << QByteArray("<!DOCTYPE html><p>fine") << "text/html; charset=utf-8"
                          << "";
    QTest::newRow("XHTML") << QByteArray("<?xml version=\"1.0\"?><html/>") << "application/xhtml+xml"
                           << "";
    // Accepted although no type is given, because the bytes look like markup.
    QTest::newRow("markup without a type") << QByteArray("\xEF\xBB\xBF \n<html></html>") << ""
                                           << "";
    QTest::newRow("nothing") << QByteArray() << "text/html" << empty;
    QTest::newRow("blanks only") << QByteArray(" \r\n\t") << "text/html" << empty;
    QTest::newRow("JSON") << QByteArray("{\"messages\":[]}") << "application/json"
                          << "The validation service's answer is not a web page (application/json), so there is no "
                             "report to show.";
    QTest::newRow("text without a type") << QByteArray("1 error") << ""
                                         << "The validation service's answer is not a web page (no type given), so "
                                            "there is no report to show.";
    // The explicit length is needed because the literal holds a NUL byte, which would otherwise
    // end it after three bytes; the stated type does not save bytes that are not markup.
    QTest::newRow("binary said to be a page")
        << QByteArray("\x1f\x8b\x08\0<html>", 9) << "text/html"
        << "The validation service's answer is not a web page (text/html), so there is no report to show.";
}

void TestValidation::answerProblems()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, type);
    QFETCH(QString, problem);
    // Checked directly, without any transfer.
    QCOMPARE(Validation::AnswerProblem(answer, type), problem);
}

void TestValidation::answers()
{
    QFETCH(QString, mode);
    QFETCH(QString, path);
    QFETCH(bool, saved);
    QFETCH(QString, status);

    FakeValidator server;
    server.mode = mode;
    server.okPage = "<html><head><title>report</title></head><body>No errors</body></html>";
    quint16 port = 0;
    if (mode == QLatin1String("closed")) {
        // The probe only finds a free port and closes when this block ends, so the address names a
        // port nothing listens on.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    } else {
        QVERIFY(server.listen());
        port = server.port();
    }
    IniFile(AppPaths::programFolder() + QStringLiteral("/mallow.ini"))
        .writeString(QStringLiteral("Validator"), QStringLiteral("Address"),
                     QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));

    // Driven without exec(): a loopback answer can come before a watcher would see the dialog.
    TfrmW3CValidator form;
    form.setPageFile(m_page);
    form.setAnswerFile(m_answer);
    form.setValidatorAddress(Validation::ConfiguredAddress());
    QCOMPARE(form.windowTitle(), QStringLiteral("W3C HTML Validator"));
    QSignalSpy done(&form, &QDialog::finished);
    form.show();
    // Success closes the dialog; failure keeps it open with Cancel renamed Close, so either ends
    // the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() || form.btnCancel->text() == QLatin1String("Close"), 20000);
    QCOMPARE(form.status(), status);
    if (saved) {
        // On success the dialog closes itself as accepted with the bar full.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.ProgressBar1->value(), 100);
    } else {
        QVERIFY(done.isEmpty());
        QVERIFY(form.isVisible());
        // On failure only the Close click ends the dialog, and as rejected.
        form.btnCancel->click();
        QCOMPARE(done.size(), 1);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    QFile answer(m_answer);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    // Only a successful run replaces the answer file; every failure leaves the earlier content.
    QCOMPARE(answer.readAll(), saved ? server.okPage : QByteArray("earlier answer"));

    // Nothing listened, so there is no request to inspect.
    if (mode == QLatin1String("closed"))
        return;
    QCOMPARE(server.requests.size(), 1);
    const SeenRequest &seen = server.requests.first();
    QCOMPARE(seen.method, QByteArray("POST"));
    QCOMPARE(seen.path, path.toLatin1());
    QVERIFY(seen.headers.contains("User-Agent: Tessaline HTML Editor"));
    QVERIFY(seen.headers.contains("multipart/form-data; boundary="));
    // Exactly one part, named by the address, with the base name and the saved bytes.
    QCOMPARE(seen.body.count("Content-Disposition:"), 1);
    // The field name follows the address path, as in serviceAddress.
    const QByteArray field = path == QLatin1String("/check") ? "uploaded_file" : "file";
    QVERIFY2(partHeader(seen.body).contains("name=\"" + field + "\"; filename=\"my page.html\""),
             partHeader(seen.body).constData());
    // Only the base name is sent, never the folder it sits in.
    QVERIFY(!seen.body.contains(m_files->path().toUtf8()));
    QCOMPARE(partContent(seen.body), m_pageBytes);
}

// The server never answers, so the first click lands mid-transfer; it stops the transfer and turns
// Cancel into Close, and only the second click closes the dialog.
void TestValidation::cancelDuringTransfer()
{
    FakeValidator server;
    server.mode = QStringLiteral("slow");
    QVERIFY(server.listen());
    IniFile(AppPaths::programFolder() + QStringLiteral("/mallow.ini"))
        .writeString(QStringLiteral("Validator"), QStringLiteral("Address"),
                     QStringLiteral("http://127.0.0.1:%1/nu/").arg(server.port()));
    bool closedByClose = false;
    whenModalShown<TfrmW3CValidator>([&](TfrmW3CValidator *form) {
        // Waiting for the request to reach the server makes sure the transfer is under way before
        // Cancel is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(server.holding, 20000);
        QCOMPARE(form->btnCancel->text(), QStringLiteral("Cancel"));
        form->btnCancel->click();
        QCOMPARE(form->status(), QStringLiteral("Connection aborted by user"));
        QCOMPARE(form->btnCancel->text(), QStringLiteral("Close"));
        QVERIFY(form->isVisible());
        form->btnCancel->click();
        closedByClose = !form->isVisible();
    });
    // The run reports failure and the earlier answer stays.
    QVERIFY(!ExecuteW3CValidation(m_page, m_answer));
    QVERIFY(closedByClose);
    QFile answer(m_answer);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(answer.readAll(), QByteArray("earlier answer"));
}

// The server answers well, but the answer is to be saved into a folder that does not exist.
void TestValidation::answerThatCannotBeWritten()
{
    FakeValidator server;
    server.okPage = "<html><body>fine</body></html>";
    QVERIFY(server.listen());
    IniFile(AppPaths::programFolder() + QStringLiteral("/mallow.ini"))
        .writeString(QStringLiteral("Validator"), QStringLiteral("Address"),
                     QStringLiteral("http://127.0.0.1:%1/nu/").arg(server.port()));
    QString shownStatus;
    whenModalShown<TfrmW3CValidator>([&](TfrmW3CValidator *form) {
        QTRY_VERIFY_WITH_TIMEOUT(form->btnCancel->text() == QLatin1String("Close"), 20000);
        shownStatus = form->status();
        form->btnCancel->click();
    });
    QVERIFY(!ExecuteW3CValidation(m_page, m_files->filePath(QStringLiteral("missing/folder/~validate.html"))));
    QVERIFY2(shownStatus.startsWith(QLatin1String("The answer could not be saved: ")), qPrintable(shownStatus));
    // The prefix alone is 31 characters, so a longer status means a reason follows it.
    QVERIFY(shownStatus.size() > 31);
}

void TestValidation::reportRunsNoScript()
{
    const QString picture = m_files->filePath(QStringLiteral("local.png"));
    // An 8 by 8 picture: a naturalWidth of 0 below shows the report did not load the local file.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    // The answer's script would rename the page; one link points at the web, one at a local file.
    const QByteArray answer = "<html><head><title>report</title><script>document.title='ran';</script></head>"
                              "<body><img id='local' src='" +
                              QUrl::fromLocalFile(picture).toEncoded() +
                              "'><a id='web' href='https://validator.example.org/about'>about</a>"
                              "<a id='file' href='" +
                              QUrl::fromLocalFile(picture).toEncoded() + "'>file</a></body></html>";
    QFile file(m_answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(answer);
    file.close();

    QList<QUrl> opened;
    // Records every URL the report hands on instead of opening it.
    ValidationReport::setLinkOpener([&](const QUrl &url) { opened.append(url); });
    QPointer<ValidationReport> report =
        ShowValidationReport(m_answer, QUrl(QStringLiteral("https://validator.example.org/nu/")), nullptr);
    QVERIFY(report);
    QSignalSpy loaded(report->view()->page(), &QWebEnginePage::loadFinished);
    QVERIFY(loaded.wait(30000));
    QCOMPARE(report->view()->page()->title(), QStringLiteral("report"));

    // Our own probe runs apart from the page's scripts.
    QVariant width;
    bool answered = false;
    // Runs in the application world, apart from the page's own scripts, so it answers whether or
    // not those may run.
    report->view()->page()->runJavaScript(QStringLiteral("document.getElementById('local').naturalWidth"),
                                          QWebEngineScript::ApplicationWorld, [&](const QVariant &value) {
                                              width = value;
                                              answered = true;
                                          });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QCOMPARE(width.toInt(), 0);

    answered = false;
    // Clicks both links; only the web link may reach the opener, and the unchanged title shows
    // neither click nor the page's script changed the page.
    report->view()->page()->runJavaScript(
        QStringLiteral("document.getElementById('file').click(); document.getElementById('web').click(); true"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
    QCOMPARE(opened.first(), QUrl(QStringLiteral("https://validator.example.org/about")));
    QCOMPARE(report->view()->page()->title(), QStringLiteral("report"));
    delete report;
}

namespace
{

// An answer as a Nu checker gives it for an old page with many errors: a list item per
// error with its message, place and extract, past 4 MiB in all.
QByteArray longAnswer(int &errors)
{
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Showing results for "
                      "uploaded file my page.html - Nu Html Checker</title><link href=\"style.css\" "
                      "rel=\"stylesheet\"><script>document.title = 'ran';</script></head>\n<body "
                      "class=\"nu-validator\">"
                      "<h1><a id=\"rel\" href=\"about.html\">Nu Html Checker</a></h1><div id=\"results\"><ol>\n";
    errors = 0;
    // Items are added until the page passes 4 MiB plus 4096 bytes, 4198400 bytes; errors counts
    // them.
    while (page.size() < 4 * 1024 * 1024 + 4096) {
        ++errors;
        // Each item's line number equals its index, so the last item's first line equals the
        // count.
        const QByteArray line = QByteArray::number(errors);
        page += "<li class=\"error\"><p><strong>Error</strong>: <span>Element <code>font</code> not allowed as child "
                "of element <code>td</code> in this context. (Suppressing further errors from this subtree.)</span>"
                "</p><p class=\"location\">From line <span class=\"first-line\">" +
                line + "</span>, column <span class=\"first-col\">5</span>; to line <span class=\"last-line\">" + line +
                "</span>, column <span class=\"last-col\">27</span></p><p class=\"extract\"><code>&lt;td&gt;"
                "<b>&lt;font face=\"Arial\" size=\"2\"&gt;</b>Caf\xc3\xa9 menu</code></p></li>\n";
    }
    // The closing paragraph shows the end of the answer was reached.
    page += "</ol></div><p id=\"end\">Document checking completed.</p></body></html>\n";
    return page;
}

} // namespace

// An answer larger than an inline page may be, through the Document command: the whole
// report shows, its relative links point at the service, and no script of it runs.
void TestValidation::largeAnswerShown()
{
    FakeValidator server;
    int errors = 0;
    server.okPage = longAnswer(errors);
    // The page must really be past 4 MiB for the case to mean anything.
    QVERIFY(server.okPage.size() > 4 * 1024 * 1024);
    QVERIFY(server.listen());
    const QString service = QStringLiteral("http://127.0.0.1:%1/nu/").arg(server.port());
    IniFile(AppPaths::programFolder() + QStringLiteral("/mallow.ini"))
        .writeString(QStringLiteral("Validator"), QStringLiteral("Address"), service);
    auto window = makeWindow();
    QVERIFY(window);
    QVERIFY(window->documents()->DocumentOpen(m_page));
    QAction *item = window->bars().action(QStringLiteral("miValidateW3c"));
    // Command states are updated before the trigger so the action reflects the open page.
    window->UpdateCommandStates();
    item->trigger();
    // Any prompt shown here means the run failed; its text is given as the reason.
    QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
    QPointer<ValidationReport> report;
    // The report is a top-level window; the last one found is taken.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<ValidationReport *>(widget))
            report = found;
    QVERIFY(report);
    // No event loop has run since the report was made: its load is still ahead.
    QWebEnginePage *page = report->view()->page();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    QVERIFY(loaded.wait(60000));
    QVERIFY(loaded.first().first().toBool());
    // The page's own script would have renamed it.
    QCOMPARE(page->title(), QStringLiteral("Showing results for uploaded file my page.html - Nu Html Checker"));
    QVariant seen;
    bool answered = false;
    // Five values in one probe: item count, last item's line, end text, resolved link, first
    // extract.
    page->runJavaScript(QStringLiteral("[document.querySelectorAll('li.error').length,"
                                       " document.querySelector('li.error:last-of-type .first-line').textContent,"
                                       " document.getElementById('end').textContent,"
                                       " document.getElementById('rel').href,"
                                       " document.querySelector('li.error .extract code').textContent]"),
                        QWebEngineScript::ApplicationWorld, [&](const QVariant &value) {
                            seen = value;
                            answered = true;
                        });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    const QVariantList values = seen.toList();
    QCOMPARE(values.size(), 5);
    QCOMPARE(values.at(0).toInt(), errors);
    QCOMPARE(values.at(1).toString(), QString::number(errors));
    QCOMPARE(values.at(2).toString(), QStringLiteral("Document checking completed."));
    // A relative link resolves against the service address: about.html under /nu/ becomes the
    // service address plus about.html.
    QCOMPARE(values.at(3).toString(), service + QStringLiteral("about.html"));
    // The extract's non-ASCII bytes must come out as the character named here, so the answer is
    // read with the charset it declares.
    QCOMPARE(values.at(4).toString(), QStringLiteral("<td><font face=\"Arial\" size=\"2\">Caf\u00e9 menu"));
    // The answer file is kept as the service sent it; the report's copy goes with the window.
    QFile answer(AppPaths::tempFolder() + QStringLiteral("/~validate.html"));
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(answer.readAll(), server.okPage);
    // One copy exists while the report is open, and deleting the report removes it.
    const QStringList copies = QDir(AppPaths::tempFolder()).entryList({QStringLiteral("~validate-report-*")});
    QCOMPARE(copies.size(), 1);
    delete report;
    QVERIFY(QDir(AppPaths::tempFolder()).entryList({QStringLiteral("~validate-report-*")}).isEmpty());
    window->documents()->DocumentCloseAll();
}

void TestValidation::unsavedPageAsksFirst()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    QVERIFY(window->documents()->DocumentIsUntitled(-1));
    QAction *item = window->bars().action(QStringLiteral("miValidateW3c"));
    QVERIFY(item);
    window->UpdateCommandStates();
    QVERIFY(item->isEnabled());
    // Queued before the trigger because the question is asked while the command runs.
    m_prompts.queueAnswer(PromptAnswer::No);
    item->trigger();
    QCOMPARE(m_prompts.messages().size(), 1);
    const MessageRequest &asked = m_prompts.messages().first();
    QCOMPARE(asked.caption, QStringLiteral("Document Not Saved"));
    // The message uses \r\n line breaks, and the test pins them.
    QCOMPARE(asked.text, QStringLiteral("The document must be saved before it can be uploaded for validation.\r\n\r\n"
                                        "Would you like to save it now?"));
    QCOMPARE(asked.icon, PromptIcon::Question);
    QCOMPARE(asked.buttons, PromptButtons::YesNo);
    // Answered No: nothing was sent and no dialog stayed open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

TESSALINE_TEST_MAIN(TestValidation, QApplication)
#include "tst_validation.moc"
