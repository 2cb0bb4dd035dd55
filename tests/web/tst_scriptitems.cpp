// Every shipped script item, inserted into the blank page of an offscreen main window
// through the page's own insert routine, loads in a web page without a console error,
// its body-attribute action included.

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/WebItem.h"
#include "shell/tsWebItemRoutines.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWebEnginePage>

namespace
{

// A page that keeps what the scripts report as errors.
class ConsolePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        if (level == ErrorMessageLevel)
            errors.append(QStringLiteral("%1: %2").arg(line).arg(message));
    }
};

} // namespace

class TestScriptItems : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { findProgramFolder(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }
    void everyItemLoadsWithoutConsoleErrors();
};

void TestScriptItems::everyItemLoadsWithoutConsoleErrors()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    const QString blank = window->SynEditor->Text();
    const qsizetype bodyEnd = blank.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    QVERIFY(bodyEnd > 0);
    int checked = 0;
    for (int kind : {int(JavascriptKind), int(DhtmlKind)}) {
        QTreeWidget tree;
        TWebItem reader;
        QVERIFY(reader.LoadItems(ScriptLibraryFolder(kind), &tree));
        for (int i = 0; i < reader.Resources().Count(); ++i) {
            TItem *item = reader.Resources().Item(i);
            QVERIFY(FillItem(*item, true));
            window->SynEditor->setText(blank);
            window->SynEditor->setSelStart(int(bodyEnd) + 1);
            QVERIFY(InsertScriptItem(*item, window->documents()));
            const QString page = window->SynEditor->Text();
            QVERIFY2(page.length() > blank.length(), qPrintable(item->FileName));

            ConsolePage web;
            QSignalSpy loaded(&web, &QWebEnginePage::loadFinished);
            web.setHtml(page, QUrl::fromLocalFile(m_files->filePath(QStringLiteral("page.html"))));
            QVERIFY(loaded.wait(20000));
            QVERIFY(loaded.constFirst().constFirst().toBool());
            // One round trip more lets the scripts run by the load report their errors.
            QVariant probe;
            bool answered = false;
            web.runJavaScript(QStringLiteral("document.readyState"), [&](const QVariant &value) {
                probe = value;
                answered = true;
            });
            QTRY_VERIFY(answered);
            QCOMPARE(probe.toString(), QStringLiteral("complete"));
            QVERIFY2(web.errors.isEmpty(), qPrintable(item->FileName + QLatin1String(": ") + web.errors.join(u'\n')));
            ++checked;
        }
    }
    QVERIFY(checked >= 23);
}

TESSALINE_TEST_MAIN(TestScriptItems, QApplication)
#include "tst_scriptitems.moc"
