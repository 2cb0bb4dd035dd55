// Pages cleaned by the Code Cleaner with "Output XHTML" and pages converted to XHTML, from
// the main window's commands and saved, then shown by the web engine beside the page they
// came from: the inline style sheets hold the same rules and apply (the hidden paragraph
// stays hidden), the scripts run and the JSON data parses, where the page stays HTML
// (.html) and where it is read as XML (.xhtml). The page of cases and real pages (Debian's
// Python documentation, whose inline style sheet holds a media rule).

#include "CleanerLogCatcher.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "StyleScriptReadings.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "sitetools/TidyForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QWebEngineView>

namespace
{

// The inline style sheets' rules, and what the page of cases shows and runs.
const QString Probe = QStringLiteral(
    "(function () {"
    "  var sheets = Array.from(document.styleSheets).filter(function (s) {"
    "    return s.ownerNode && s.ownerNode.localName === 'style'; });"
    "  var x = document.querySelector('p.x'), y = document.querySelector('p.y');"
    "  return JSON.stringify({"
    "    type: document.contentType,"
    "    rules: sheets.map(function (s) { return Array.from(s.cssRules).map(function (r) {"
    "      return r.cssText; }); }),"
    "    hidden: x ? getComputedStyle(x).display : '',"
    "    green: y ? getComputedStyle(y).color : '',"
    "    ran: typeof ran === 'undefined' ? '' : String(ran),"
    "    data: Array.from(document.querySelectorAll('script[type=\"application/ld+json\"]')).map(function (s) {"
    "      try { return JSON.stringify(JSON.parse(s.textContent)); } catch (e) { return 'unparsable'; } })"
    "  });"
    "})()");

enum class Tool { Cleaner, Convert };

// A value as JSON text, for messages that show what differs.
QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

Q_DECLARE_METATYPE(Tool)

class TestXhtmlOutputWeb : public QObject, public MainWindowFixture
{
    Q_OBJECT

    QJsonObject shown(QWebEngineView &view, const QString &path)
    {
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return QJsonObject();
        return QJsonDocument::fromJson(WebProbes::evaluate(&view, Probe).toString().toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init() { startCase(); }
    void cleanup()
    {
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        endCase();
    }

    void stylesAndScriptsStillApply_data()
    {
        QTest::addColumn<QString>("path"); // a real page; empty for the page of cases
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QString>("fileName");
        for (const Tool tool : {Tool::Cleaner, Tool::Convert}) {
            const char *name = tool == Tool::Cleaner ? "cleaned" : "converted";
            QTest::addRow("cases, %s, .html", name) << QString() << tool << "page.html";
            QTest::addRow("cases, %s, .xhtml", name) << QString() << tool << "page.xhtml";
        }
        for (const char *page : {"library/functions.html", "faq/general.html", "tutorial/introduction.html"})
            QTest::addRow("%s, cleaned", page)
                << QStringLiteral("/usr/share/doc/python3/html/") + QLatin1String(page) << Tool::Cleaner << "page.html";
        QTest::addRow("glossary.html, converted")
            << QStringLiteral("/usr/share/doc/python3/html/glossary.html") << Tool::Convert << "page.html";
    }
    void stylesAndScriptsStillApply()
    {
        QFETCH(QString, path);
        QFETCH(Tool, tool);
        QFETCH(QString, fileName);
        QByteArray bytes = StyleScriptReadings::CasesPage.toUtf8();
        if (!path.isEmpty()) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), "python3-doc is not installed");
            bytes = file.readAll();
        }
        // Both copies sit beside each other, so that what they link to resolves alike.
        const QString original = writeTestFile(QStringLiteral("original.html"), bytes);
        const QString page = writeTestFile(fileName, bytes);
        QVERIFY(!original.isEmpty() && !page.isEmpty());

        auto window = makeWindow();
        QVERIFY(window);
        DocumentList *documents = window->documents();
        QVERIFY(documents->DocumentOpen(page));
        const QString before = window->SynEditor->Text();
        CleanerLogCatcher catcher;
        if (tool == Tool::Cleaner) {
            whenModalShown<TfrmTidy>([](TfrmTidy *form) {
                form->chkOutputXhtml->setChecked(true);
                form->btnOk->click();
                QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
            });
            window->bars().action(QStringLiteral("miCodeCleaner"))->trigger();
        } else {
            m_prompts.queueAnswer(PromptAnswer::Yes);
            window->MenuClick(window->bars().action(QStringLiteral("miConvertToXHTML")));
        }
        QVERIFY2(window->SynEditor->Text() != before, qPrintable(catcher.logs.join(QLatin1Char('\n'))));
        QVERIFY(window->SynEditor->Text().contains(QLatin1String("xmlns=\"http://www.w3.org/1999/xhtml\"")));
        QVERIFY(documents->DocumentSave(-1));
        window.reset();

        QWebEngineView view;
        view.resize(1024, 768);
        view.show();
        const QJsonObject was = shown(view, original);
        const QJsonObject is = shown(view, page);
        QVERIFY(!was.isEmpty() && !is.isEmpty());
        QCOMPARE(is.value(QLatin1String("type")).toString(),
                 fileName.endsWith(QLatin1String(".xhtml")) ? QStringLiteral("application/xhtml+xml")
                                                            : QStringLiteral("text/html"));
        const QJsonArray rules = was.value(QLatin1String("rules")).toArray();
        QVERIFY(!rules.isEmpty());
        for (const QJsonValue &sheet : rules)
            QVERIFY(!sheet.toArray().isEmpty());
        QCOMPARE(compact(is.value(QLatin1String("rules"))), compact(rules));
        if (path.isEmpty()) {
            QCOMPARE(was.value(QLatin1String("hidden")).toString(), QStringLiteral("none"));
            QCOMPARE(was.value(QLatin1String("green")).toString(), QStringLiteral("rgb(0, 128, 0)"));
            QCOMPARE(was.value(QLatin1String("ran")).toString(), QStringLiteral("abcd"));
            QCOMPARE(was.value(QLatin1String("data")).toArray(), QJsonArray{QStringLiteral("{\"name\":\"cases\"}")});
        }
        for (const char *key : {"hidden", "green", "ran", "data"})
            QCOMPARE(compact(is.value(QLatin1String(key))), compact(was.value(QLatin1String(key))));
    }
};

TESSALINE_TEST_MAIN(TestXhtmlOutputWeb, QApplication)
#include "tst_xhtmloutputweb.moc"
