// The table designer's Preview tab: the browser is made when the tab is first shown, and
// shows the design exported into the private temporary folder, pictures by absolute address.

#include "ModalWatcher.h"
#include "TestSupport.h"
#include "WebProbes.h"
#include "app/TableDesignCommands.h"
#include "authoring/NewTableForm.h"
#include "design/PreviewBrowser.h"
#include "platform/AppPaths.h"
#include "shell/CommandDialogs.h"
#include "sitetools/TableDesignUndo.h"
#include "sitetools/TableDesignViews.h"
#include "sitetools/TableWizardForm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWebEngineView>
#include <QtTest/QtTest>

namespace
{

// Replaces the program's file dialogs: openFileNames ignores its arguments and returns whatever
// list the test puts in open.
class ScriptedFiles : public CommandDialogs
{
public:
    QStringList open;
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        return open;
    }
};

} // namespace

class TestTablePreview : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsTheDesign();
};

void TestTablePreview::previewShowsTheDesign()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The picture is 9 by 5; these sizes come back later as naturalWidth and as the width and
    // height of the img tag.
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = dir.filePath(QStringLiteral("dot.png"));
    QVERIFY(image.save(picture));
    ScriptedFiles files;
    files.open = QStringList{picture};
    // The dialogs in place before this test are kept so the end of the test can put them back.
    CommandDialogs *previous = setCommandDialogs(&files);
    setTableDesignerPreview(TableDesignerPreviewBrowser());

    TfrmTableWizard wizard(dir.filePath(QStringLiteral("page.html")));
    // The answer is registered before show() so it is ready when the new-table dialog opens; it
    // asks for a table of 1 row and 2 columns.
    whenModalShown<TfrmNewTable>([](TfrmNewTable *dialog) {
        dialog->spinRows->setValue(1);
        dialog->spinCols->setValue(2);
        dialog->btnOk->click();
    });
    wizard.show();
    QTRY_VERIFY(wizard.pcMain->isVisible());
    QTableView *table = wizard.surface()->tableView(0);
    QVERIFY(table);
    const QModelIndex first = table->model()->index(0, 0);
    table->setCurrentIndex(first);
    table->edit(first);
    // The cell editor exists only after edit() on the current index, and indexWidget returns it.
    auto *editor = qobject_cast<QTextEdit *>(table->indexWidget(first));
    QVERIFY(editor);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Seen"));
    // Insert Image takes its file from ScriptedFiles.open. The undo caption confirms the insertion
    // was recorded as an undoable step.
    wizard.action(QStringLiteral("miInsertImage"))->trigger();
    QCOMPARE(wizard.document()->undoCaption(), QStringLiteral("Undo Insert Image"));
    // No browser exists until the Preview tab is first shown.
    QVERIFY(!wizard.previewBrowser());

    // The menu item switches to the tab, which makes the browser and shows the export.
    wizard.action(QStringLiteral("miPreview"))->trigger();
    QCOMPARE(wizard.pcMain->currentWidget(), wizard.tsPreview);
    auto *browser = qobject_cast<TPreviewBrowser *>(wizard.previewBrowser());
    QVERIFY(browser);
    const QString file = wizard.previewFile();
    QCOMPARE(QFileInfo(file).absolutePath(), AppPaths::tempFolder());
    QVERIFY(!file.startsWith(AppPaths::programFolder()));
    // Neither group nor others may read the temporary folder.
    QCOMPARE(QFileInfo(AppPaths::tempFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The export refers to the picture by its file URL, not by the relative name used in the
    // result.
    QVERIFY(exported.readAll().contains(QUrl::fromLocalFile(picture).toEncoded()));
    QTRY_COMPARE_WITH_TIMEOUT(browser->location(), QUrl::fromLocalFile(file), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading() && browser->view(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(WebProbes::bodyText(browser->view()).contains(QStringLiteral("Seen")), 10000);
    // naturalWidth is 0 for an image that did not load, so 9 shows the picture loaded from its
    // absolute address.
    QTRY_COMPARE_WITH_TIMEOUT(
        WebProbes::evaluate(browser->view(), QStringLiteral("document.images[0].naturalWidth")).toInt(), 9, 10000);

    // "Cool" still gives the picture relative to the page.
    wizard.btnOk->click();
    // The result keeps dot.png relative to page.html, with the picture's real size.
    QVERIFY(wizard.resultText().contains(QStringLiteral("<img src=\"dot.png\" width=\"9\" height=\"5\">")));
    setCommandDialogs(previous);
}

TESSALINE_TEST_MAIN(TestTablePreview, QApplication)
#include "tst_tablepreview.moc"
