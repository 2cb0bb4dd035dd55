// Test in Browser with a changed page, read back by the browser engine: every address of the
// copy the browser gets resolves as the same address in the page itself (links to the page's
// own parts, its queries, forms sent to it, pictures beside it, a page with a base of its own,
// a folder whose name looks like a character reference), and the copy goes with the document.

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "UrlCatcher.h"
#include "WebProbes.h"

#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWebEngineView>

using namespace WebProbes;

namespace
{

// Every address the page resolves, as the engine resolves it, and whether its pictures came.
const QString addressesProbe = QStringLiteral(
    "JSON.stringify({url: document.URL,"
    " links: Array.from(document.querySelectorAll('a[href]'), function(e){ return e.id + ' ' + e.href; }),"
    " forms: Array.from(document.forms, function(f){ return f.id + ' ' + f.action; }),"
    " pictures: Array.from(document.images, function(i){ return i.id + ' ' + i.src; }),"
    " shown: Array.from(document.images, function(i){ return i.complete && i.naturalWidth > 0; })})");

// Every element carries an id, so each probe entry reads "id address" and the comparison below
// splits it at the first blank. The two img elements are why the copy must report exactly two
// shown pictures. The body closes html but never opens it, because the test puts the doctype, html
// and head in front.
const QString pageBody = QStringLiteral("<body>\n<p><a id=\"top\" name=\"top\"></a>Edited here.</p>\n"
                                        "<a id=\"fragment\" href=\"#top\">top</a>\n"
                                        "<a id=\"empty\" href=\"\">this page</a>\n"
                                        "<a id=\"query\" href=\"?x=1\">query</a>\n"
                                        "<a id=\"sub\" href=\"sub/a.html\">sub</a>\n"
                                        "<a id=\"up\" href=\"../up.html#part\">up</a>\n"
                                        "<form id=\"self\" action=\"\"></form>\n"
                                        "<form id=\"ask\" action=\"?y=2\"></form>\n"
                                        "<img id=\"pic\" src=\"pic.png\">\n"
                                        "<img id=\"subpic\" src=\"sub/pic.png\">\n"
                                        "</body>\n</html>\n");

} // namespace

// startCase, endCase, makeWindow, m_files, m_prompts and findProgramFolder are not declared here,
// so they come from MainWindowFixture.
class TestBrowserCopy : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A new window is made in init for each data row and destroyed in cleanup before endCase runs.
    std::unique_ptr<TfrmTSEditor> m_window;

    // Returns true only when the file opens and every byte is written, so a short write also
    // counts as a failure.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Writes a solid 20×10 picture, and QImage takes the format from the path's suffix; its
    // nonzero width lets the probe's naturalWidth check tell that it loaded.
    static bool writePicture(const QString &path)
    {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        return picture.save(path);
    }

    // The page's addresses as the engine resolves them when it shows the file.
    static QJsonObject addressesOf(const QString &file)
    {
        // The view is local to this call, so the page and the copy are each shown in a view of
        // their own.
        QWebEngineView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(file));
        // A load that times out or reports failure gives an empty object, and the caller's isEmpty
        // checks turn that into a failed test.
        if (!loaded.wait(TestSupport::SlowMachineWaitMs) || !loaded.first().first().toBool())
            return {};
        QJsonObject result;
        // The pictures are beside the page: they arrive with the load, or shortly after.
        const bool allShown = QTest::qWaitFor(
            [&] {
                // The result is evaluated again on every poll, so on a timeout the function still
                // returns the last answer it read.
                result = QJsonDocument::fromJson(evaluate(&view, addressesProbe).toString().toUtf8()).object();
                const QJsonArray shown = result.value(QStringLiteral("shown")).toArray();
                // An empty list counts as not ready; with pageBody this waits until both pictures
                // are complete and have a width.
                return !shown.isEmpty() &&
                       std::all_of(shown.begin(), shown.end(), [](const QJsonValue &v) { return v.toBool(); });
            },
            TestSupport::SlowMachineWaitMs);
        // A timeout only warns here. The test itself checks "shown" for the copy, so a missing
        // picture in the copy still fails, while one missing from the page does not.
        if (!allShown)
            qWarning("Not every picture of %s arrived.", qPrintable(file));
        return result;
    }

private slots:
    void initTestCase() { findProgramFolder(); }

    void init()
    {
        startCase();
        // If startCase recorded a failure, no window is made and the test body does not run.
        if (QTest::currentTestFailed())
            return;
        m_window = makeWindow();
        QVERIFY(m_window);
    }

    void cleanup()
    {
        // The window goes before endCase, so it is torn down while the case is still open.
        m_window.reset();
        endCase();
    }

    void copyResolvesAsThePage_data()
    {
        // folder is a path under m_files; head is put inside the page's head element.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("head");
        QTest::newRow("plain page") << QStringLiteral("site") << QStringLiteral("<title>Page</title>");
        // A base element with no href must not change what relative addresses resolve against.
        QTest::newRow("base with a target only")
            << QStringLiteral("site") << QStringLiteral("<title>Page</title><base target=\"_blank\">");
        QTest::newRow("folder named like a reference")
            << QStringLiteral("R&amp;D") << QStringLiteral("<title>R&amp;D</title>");
        // A blank, a percent sign and a hash in the folder name must all be percent-encoded in a
        // file address, or the copy would resolve to another place.
        QTest::newRow("folder with blanks and percent")
            << QStringLiteral("a b%20c#d") << QStringLiteral("<meta charset=\"utf-8\"><title>Page</title>");
    }

    void copyResolvesAsThePage()
    {
        QFETCH(QString, folder);
        QFETCH(QString, head);
        const QString site = m_files->filePath(folder);
        QVERIFY(QDir().mkpath(site + QStringLiteral("/sub")));
        QVERIFY(writePicture(site + QStringLiteral("/pic.png")));
        QVERIFY(writePicture(site + QStringLiteral("/sub/pic.png")));
        const QString text =
            QStringLiteral("<!DOCTYPE html>\n<html><head>") + head + QStringLiteral("</head>\n") + pageBody;
        const QString page = site + QStringLiteral("/page.html");
        // The file on disk says "Saved" while the editor holds "Edited", so the document counts as
        // modified and the copy can only have come from the editor's text.
        QVERIFY(writeFile(page, QString(text).replace(QStringLiteral("Edited"), QStringLiteral("Saved")).toUtf8()));
        QVERIFY(m_window->documents()->DocumentOpen(page, 0));
        m_window->SynEditor->setText(text);
        QVERIFY(m_window->documents()->DocumentIsModified(-1));
        m_window->UpdateCommandStates();

        UrlCatcher desktop;
        // file addresses passed to QDesktopServices go to the catcher's open slot and not to a
        // real browser. The guard removes the handler on every way out, including an early return
        // from a failed QVERIFY.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        m_window->bars().action(QStringLiteral("miTestDefault"))->trigger();
        // Triggering the action must open exactly one address.
        QCOMPARE(desktop.urls.size(), 1);
        const QString copy = desktop.urls.first().toLocalFile();
        QVERIFY(QFileInfo::exists(copy));

        // The page is read from disk, so it holds the saved text; the copy holds the edited text.
        const QJsonObject inPage = addressesOf(page);
        const QJsonObject inCopy = addressesOf(copy);
        QVERIFY(!inPage.isEmpty());
        QVERIFY(!inCopy.isEmpty());
        const QString pageUrl = inPage.value(QStringLiteral("url")).toString();
        const QString copyUrl = inCopy.value(QStringLiteral("url")).toString();
        // The address the engine gives the copy must lead back to the file the action opened.
        QCOMPARE(QUrl(copyUrl).toLocalFile(), copy);
        for (const QString &kind : {QStringLiteral("links"), QStringLiteral("forms"), QStringLiteral("pictures")}) {
            const QJsonArray fromPage = inPage.value(kind).toArray();
            const QJsonArray fromCopy = inCopy.value(kind).toArray();
            QCOMPARE(fromCopy.size(), fromPage.size());
            QVERIFY(!fromPage.isEmpty());
            for (qsizetype i = 0; i < fromPage.size(); ++i) {
                // An address of the page itself is the copy itself; any other is the same.
                QString expected = fromPage.at(i).toString();
                const qsizetype blank = expected.indexOf(QLatin1Char(' '));
                if (expected.mid(blank + 1).startsWith(pageUrl))
                    expected.replace(blank + 1, pageUrl.size(), copyUrl);
                QCOMPARE(fromCopy.at(i).toString(), expected);
            }
        }
        // Every picture beside the page shows in the copy.
        const QJsonArray shown = inCopy.value(QStringLiteral("shown")).toArray();
        QCOMPARE(shown.size(), 2);
        for (const QJsonValue &value : shown)
            QVERIFY(value.toBool());

        // No is queued as the answer to a prompt during the close.
        m_prompts.queueAnswer(PromptAnswer::No);
        QVERIFY(m_window->documents()->DocumentClose(-1));
        // Closing the document must remove the copy it made.
        QVERIFY(!QFileInfo::exists(copy));
        // No hidden file whose name starts with ".~" may be left in the page's folder.
        QCOMPARE(QDir(site).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden), QStringList());
    }
};

TESSALINE_TEST_MAIN(TestBrowserCopy, QApplication)
#include "tst_browsercopy.moc"
