// The side panel on an offscreen main window with a temporary program folder: sliding out
// by hover and by click and back once the pointer leaves, pinning, the start-up modes, the
// Characters and Tags pages (with their View items), the Files page over a temporary tree
// (filter, picture preview, double-click) and the snippets and their save dialog.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "TreeProbes.h"

#include "app/SidePanelLists.h"
#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/FileBrowser.h"
#include "shell/SidePanel.h"
#include "shell/SmallPrompts.h"
#include "shell/Snippets.h"
#include "shell/SynMemo.h"
#include "shell/tsTabRoutines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextImageFormat>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace
{

using TreeProbes::rootNamed;
using TreeProbes::rootTexts;

// The pictures the preview shows, as their shown sizes.
QList<QSize> previewImages(const QTextBrowser *preview)
{
    QList<QSize> sizes;
    for (QTextBlock block = preview->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                sizes.append(QSize(int(image.width()), int(image.height())));
            }
        }
    return sizes;
}

QStringList listedNames(QTreeView *list)
{
    QStringList names = TreeProbes::shownRows(list);
    names.sort();
    return names;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSidePanel : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { findProgramFolder(); }
    void init()
    {
        startCase();
        if (!QTest::currentTestFailed())
            AppSettings->setShowSnipAlert(false);
    }
    void cleanup() { endCase(); }

    void slideOutAndBack_data();
    void slideOutAndBack();
    void modeThreePinsOnFirstSlide();
    void pinAndUnpin();
    void startsPinnedInModeOne();
    void charactersPage();
    void tagsPageAndViewItems();
    void phpCategoryMissing();
    void unusableTagEntries();
    void filesFilter();
    void filesPreview();
    void filesPreviewBySelection();
    void filesDoubleClick();
    void filesPopup();
    void snippetsPage();
    void snippetsNotice_data();
    void snippetsNotice();
    void snippetNames_data();
    void snippetNames();
    void snippetRefusedNames();
    void snippetTextKeptAndDeleted();
    void snippetWriteFailure();
    void snippetNameChosenByKeyboard();
    void snippetOfTheVisualSelection();
    void snippetArrivesAsStored_data();
    void snippetArrivesAsStored();

private:
    std::unique_ptr<TfrmTSEditor> window(int mode, bool mouseOver)
    {
        AppSettings->setResPanelMode(mode);
        AppSettings->setResMouseOver(mouseOver);
        return makeWindow({}, {}, QSize(900, 650));
    }
};

void TestSidePanel::slideOutAndBack_data()
{
    QTest::addColumn<bool>("mouseOver");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("hover slides with mouse-over on") << true << false;
    QTest::newRow("click slides with mouse-over off") << false << true;
}

void TestSidePanel::slideOutAndBack()
{
    QFETCH(bool, mouseOver);
    QFETCH(bool, byClick);
    auto w = window(0, mouseOver);
    QVERIFY(w);
    SidePanelController *panel = w->sidePanel();
    QVERIFY(!panel->pinned());
    QVERIFY(!w->pnlFloat->isVisibleTo(w.get()) || !w->pnlFloat->parentWidget()->isVisible());
    QTabBar *strip = w->pcFloat->tabBar();
    const QPoint onStrip = strip->tabRect(strip->currentIndex()).center();
    QCursor::setPos(strip->mapToGlobal(onStrip));

    // The other gesture does nothing.
    if (byClick)
        QTest::mouseMove(strip, onStrip);
    else
        QTest::mouseClick(strip, Qt::LeftButton, {}, onStrip);
    QVERIFY(!panel->slidOut());

    QSignalSpy finished(panel, &SidePanelController::slideFinished);
    if (byClick)
        QTest::mouseClick(strip, Qt::LeftButton, {}, onStrip);
    else
        QTest::mouseMove(strip, onStrip + QPoint(0, 1));
    QVERIFY(panel->slidOut());
    QVERIFY(finished.wait(TestSupport::SlowMachineWaitMs));
    QCOMPARE(finished.last().at(0).toBool(), true);
    QVERIFY(w->pnlFloat->isVisible());
    // Out: the panel stands right beside the strip, over the editor.
    const QPoint panelLeft = w->pnlFloat->mapToGlobal(QPoint(0, 0));
    QCOMPARE(panelLeft.x(), w->pnlBrowserHost->mapToGlobal(QPoint(w->pnlBrowserHost->width(), 0)).x());
    QCOMPARE(w->pnlFloat->width(), SidePanelController::PanelWidth);

    // While the pointer is over the panel it stays.
    QCursor::setPos(w->pnlFloat->mapToGlobal(QPoint(50, 50)));
    QTest::qWait(3 * w->sidePanel()->watchTimer()->interval());
    QVERIFY(panel->slidOut());

    // Away from strip and panel it slides back and hides.
    QCursor::setPos(w->mapToGlobal(QPoint(w->width() - 20, w->height() / 2)));
    QVERIFY(finished.wait(TestSupport::SlowMachineWaitMs));
    QCOMPARE(finished.last().at(0).toBool(), false);
    QVERIFY(!panel->slidOut());
    QVERIFY(!w->pnlFloat->parentWidget()->isVisible());
    QVERIFY(!panel->pinned());
}

void TestSidePanel::modeThreePinsOnFirstSlide()
{
    auto w = window(3, false);
    QVERIFY(w);
    QVERIFY(!w->sidePanel()->pinned());
    QTabBar *strip = w->pcFloat->tabBar();
    const QPoint onStrip = strip->tabRect(strip->currentIndex()).center();
    QCursor::setPos(strip->mapToGlobal(onStrip));
    QTest::mouseClick(strip, Qt::LeftButton, {}, onStrip);
    QTRY_VERIFY(w->sidePanel()->pinned());
    QVERIFY(w->SidePanelPinned);
    QCOMPARE(w->pnlFloat->parentWidget(), w->pnlBrowserHost);
    QVERIFY(w->pnlFloat->isVisible());
}

void TestSidePanel::pinAndUnpin()
{
    auto w = window(0, false);
    QVERIFY(w);
    auto *pin = w->findChild<QToolButton *>(QStringLiteral("btnFloatPin"));
    QVERIFY(pin);
    // The Files page shows after start-up: its pin button is reachable once pinned.
    const QStringList pins{"btnFloatPin",     "btnFloatPinTags", "btnFloatPinJava", "btnFloatPinDhtml",
                           "btnFloatPinSnip", "RzBitBtn1",       "btnFloatPinChar"};
    const auto glyphs = [&] {
        QSet<QString> shown;
        for (const QString &name : pins)
            shown.insert(w->findChild<QToolButton *>(name)->text());
        return shown;
    };
    QCOMPARE(glyphs(), QSet<QString>{SidePanelPinGlyph(false)});
    w->sidePanel()->setPinned(true);
    QVERIFY(w->SidePanelPinned);
    QVERIFY(w->pnlFloat->isVisible());
    QCOMPARE(w->pnlFloat->parentWidget(), w->pnlBrowserHost);
    QCOMPARE(pin->toolTip(), QStringLiteral("Unpin from Side"));
    // Every pin shows that the panel is pinned, differently from unpinned.
    QCOMPARE(glyphs(), QSet<QString>{SidePanelPinGlyph(true)});
    QVERIFY(SidePanelPinGlyph(true) != SidePanelPinGlyph(false));
    QVERIFY(w->pnlBrowserHost->width() >= w->pcFloat->width() + SidePanelController::PanelWidth);

    QSignalSpy finished(w->sidePanel(), &SidePanelController::slideFinished);
    QTest::mouseClick(pin, Qt::LeftButton);
    QVERIFY(!w->SidePanelPinned);
    QCOMPARE(pin->toolTip(), QStringLiteral("Pin to Side"));
    QCOMPARE(glyphs(), QSet<QString>{SidePanelPinGlyph(false)});
    QVERIFY(finished.wait(TestSupport::SlowMachineWaitMs));
    QVERIFY(!w->pnlFloat->parentWidget()->isVisible());
    QTRY_COMPARE(w->pnlBrowserHost->width(), w->pcFloat->width() + 4);

    // A View item pins it again on its page.
    w->ShowSidePanelTab(6);
    QVERIFY(w->SidePanelPinned);
    QCOMPARE(w->SidePanelPage, 6);
    QCOMPARE(w->pnlSpecChars->parentWidget(), w->pnlFloat);
    QVERIFY(w->pnlFiles->parentWidget() != w->pnlFloat);
}

void TestSidePanel::startsPinnedInModeOne()
{
    auto w = window(1, false);
    QVERIFY(w);
    QVERIFY(w->SidePanelPinned);
    QCOMPARE(w->pcFloat->currentIndex(), 0);
    QCOMPARE(w->pnlFiles->parentWidget(), w->pnlFloat);
    QVERIFY(w->pnlFiles->isVisible());
}

void TestSidePanel::charactersPage()
{
    auto w = window(0, false);
    QVERIFY(w);
    w->ShowSidePanelTab(6);
    QTreeWidget *list = w->lvSpecChars;
    QCOMPARE(list->topLevelItemCount(), 6 + 64);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("&lt;"));
    QCOMPARE(list->topLevelItem(4)->text(1), QStringLiteral("(space)"));
    QCOMPARE(list->topLevelItem(5)->text(0), QStringLiteral("&#8212;"));
    QCOMPARE(list->topLevelItem(5)->text(1), QStringLiteral("\u2014"));
    QCOMPARE(list->topLevelItem(6)->text(0), QStringLiteral("&iexcl;"));
    QCOMPARE(list->topLevelItem(6)->text(1), QStringLiteral("\u00A1"));
    // Filled once per run.
    w->ShowSidePanelTab(0);
    w->ShowSidePanelTab(6);
    QCOMPARE(list->topLevelItemCount(), 70);
}

void TestSidePanel::tagsPageAndViewItems()
{
    auto w = window(0, false);
    QVERIFY(w);
    w->ShowSidePanelTab(1);
    TagsTab *tags = w->tagsTab();
    QCOMPARE(tags->loadedMode(), int(TagsTab::XHTML));
    QStringList roots = rootTexts(w->tvHTML);
    QCOMPARE(roots.size(), 78);
    QVERIFY(roots.contains(QStringLiteral("<br />")));
    QVERIFY(roots.contains(QStringLiteral("<!-- -->")));
    QVERIFY(roots.contains(QStringLiteral("<img src=\"\" alt=\"\" />")));
    QVERIFY(roots.contains(QStringLiteral("<table></table>")));
    QStringList sorted = roots;
    sorted.sort();
    QCOMPARE(roots, sorted);
    QTreeWidgetItem *html = rootNamed(w->tvHTML, QStringLiteral("<html></html>"));
    QVERIFY(html);
    QStringList attributes;
    for (int i = 0; i < html->childCount(); ++i)
        attributes.append(html->child(i)->text(0));
    QVERIFY(attributes.contains(QStringLiteral("xml:lang=\"\"")));
    QVERIFY(!attributes.contains(QStringLiteral("xmlns=\"\"")));

    // The PHP item: four categories, each loaded once on first expansion.
    QAction *php = w->bars().action(QStringLiteral("miPHPTagsTab"));
    QVERIFY(php && php->isEnabled());
    w->MenuClick(php);
    QCOMPARE(tags->loadedMode(), int(TagsTab::PHP));
    QCOMPARE(rootTexts(w->tvHTML), (QStringList{QStringLiteral("Functions"), QStringLiteral("Keywords"),
                                                QStringLiteral("Predefined Constants"), QStringLiteral("Variables")}));
    QTreeWidgetItem *keywords = rootNamed(w->tvHTML, QStringLiteral("Keywords"));
    QCOMPARE(keywords->childCount(), 1);
    QCOMPARE(keywords->child(0)->text(0), QStringLiteral("Loading..."));
    keywords->setExpanded(true);
    const int count = keywords->childCount();
    QVERIFY(count > 60);
    QCOMPARE(keywords->child(0)->text(0), QStringLiteral("__halt_compiler"));
    keywords->setExpanded(false);
    keywords->setExpanded(true);
    QCOMPARE(keywords->childCount(), count);
    QTreeWidgetItem *constants = rootNamed(w->tvHTML, QStringLiteral("Predefined Constants"));
    constants->setExpanded(true);
    QVERIFY(constants->childCount() > 100);
    QVERIFY(constants->child(0)->text(0).endsWith(QLatin1Char(')')));

    // The hidden HTML item and the XHTML item.
    QAction *htmlItem = w->bars().action(QStringLiteral("miHTMLTagsTab"));
    QVERIFY(htmlItem);
    w->MenuClick(htmlItem);
    QCOMPARE(tags->loadedMode(), int(TagsTab::HTML));
    roots = rootTexts(w->tvHTML);
    QCOMPARE(roots.size(), 91);
    QVERIFY(roots.contains(QStringLiteral("<br>")));
    QVERIFY(roots.contains(QStringLiteral("<frameset></frameset>")));
    QTreeWidgetItem *input = rootNamed(w->tvHTML, QStringLiteral("<input>"));
    QVERIFY(input);
    bool bareChecked = false;
    for (int i = 0; i < input->childCount(); ++i)
        bareChecked = bareChecked || input->child(i)->text(0) == QLatin1String("checked");
    QVERIFY(bareChecked);
    w->MenuClick(w->bars().action(QStringLiteral("miXHTMLTagsTab")));
    QCOMPARE(tags->loadedMode(), int(TagsTab::XHTML));
    QCOMPARE(w->tvHTML->topLevelItemCount(), 78);
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestSidePanel::phpCategoryMissing()
{
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkpath(QStringLiteral("phpdata")));
    QVERIFY(writeFile(data.filePath(QStringLiteral("phpdata/Variables.dat")), "$_GET\n$_POST\n"));
    QTreeWidget tree;
    TagsTab tags(&tree, data.path());
    tags.LoadTagsTab(TagsTab::PHP);
    QTreeWidgetItem *keywords = rootNamed(&tree, QStringLiteral("Keywords"));
    QVERIFY(keywords);
    keywords->setExpanded(true);
    QCOMPARE(keywords->childCount(), 1);
    QCOMPARE(keywords->child(0)->text(0), QStringLiteral("Data File Missing! (Keywords.dat)"));
    keywords->setExpanded(false);
    keywords->setExpanded(true);
    QCOMPARE(keywords->childCount(), 1);
    QTreeWidgetItem *variables = rootNamed(&tree, QStringLiteral("Variables"));
    variables->setExpanded(true);
    QCOMPARE(variables->childCount(), 2);
    QCOMPARE(variables->child(1)->text(0), QStringLiteral("$_POST"));
}

void TestSidePanel::unusableTagEntries()
{
    QTemporaryDir data;
    const QDir dir(data.filePath(QStringLiteral("XHTMLdata")));
    QVERIFY(QDir().mkpath(dir.path()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.ttg")), "\"<a>\",\"</a>\"\r\nhref,Custom,Text\r\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.ttg")), ""));
    QVERIFY(dir.mkpath(QStringLiteral("c.ttg"))); // a folder named like a tag file
    QVERIFY(writeFile(dir.filePath(QStringLiteral("HR.TTG")), "\"<hr />\"\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.txt")), "\"<p>\"\n"));
    QTreeWidget tree;
    TagsTab tags(&tree, data.path());
    tags.LoadTagsTab(0);
    QCOMPARE(rootTexts(&tree), (QStringList{QStringLiteral("<a></a>"), QStringLiteral("<hr />")}));
    QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("href=\"\""));
    QCOMPARE(tags.loadedMode(), int(TagsTab::XHTML));
    QCOMPARE(m_prompts.messages().size(), 1);
    const QString text = m_prompts.messages().first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Error loading Tags Tab!")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("b.ttg")));
    QVERIFY(text.contains(QStringLiteral("c.ttg")));
    QVERIFY(!text.contains(QStringLiteral("a.ttg")));
    // The same mode again costs nothing.
    tags.LoadTagsTab(0);
    QCOMPARE(m_prompts.messages().size(), 1);
}

void TestSidePanel::filesFilter()
{
    QDir root(m_files->path());
    QVERIFY(root.mkpath(QStringLiteral("sub")));
    for (const char *name : {"page.html", "pic.png", "notes.txt", "data.bin"})
        QVERIFY(!writeTestFile(QString::fromLatin1(name), "x").isEmpty());
    const QString script = writeTestFile(QStringLiteral("run.sh"), "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    auto w = window(1, false);
    QVERIFY(w);
    FileBrowser *files = w->fileBrowser();
    files->setFolder(m_files->path());
    QComboBox *filter = w->cboFilter;
    QCOMPARE(filter->itemText(0), QStringLiteral("All Files (*.*)"));
    QCOMPARE(filter->itemText(filter->count() - 1), QStringLiteral("Applications (*.exe)"));
    const auto select = [&](const QString &prefix) {
        for (int i = 0; i < filter->count(); ++i)
            if (filter->itemText(i).startsWith(prefix))
                filter->setCurrentIndex(i);
    };
    select(QStringLiteral("All Files"));
    QTRY_COMPARE(listedNames(w->jslFiles),
                 (QStringList{QStringLiteral("data.bin"), QStringLiteral("notes.txt"), QStringLiteral("page.html"),
                              QStringLiteral("pic.png"), QStringLiteral("run.sh"), QStringLiteral("sub")}));
    select(QStringLiteral("Image"));
    QTRY_COMPARE(listedNames(w->jslFiles), (QStringList{QStringLiteral("pic.png"), QStringLiteral("sub")}));
    select(QStringLiteral("Applications"));
    QTRY_COMPARE(listedNames(w->jslFiles), (QStringList{QStringLiteral("run.sh"), QStringLiteral("sub")}));
    select(QStringLiteral("HTML"));
    QTRY_COMPARE(listedNames(w->jslFiles), (QStringList{QStringLiteral("page.html"), QStringLiteral("sub")}));
    QVERIFY(!w->pnlPreview->isVisible());
}

void TestSidePanel::filesPreview()
{
    QImage wide(1000, 500, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    const QString widePath = m_files->filePath(QStringLiteral("wide.png"));
    QVERIFY(wide.save(widePath));
    QImage strip(1000, 100, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    const QString stripPath = m_files->filePath(QStringLiteral("strip.png"));
    QVERIFY(strip.save(stripPath));
    QImage small(12, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString oddPath = m_files->filePath(QStringLiteral("a\"><b>.png"));
    QVERIFY(small.save(oddPath, "PNG"));
    const QString brokenPath = writeTestFile(QStringLiteral("broken.png"), "not a picture at all");

    auto w = window(1, false);
    QVERIFY(w);
    FileBrowser *files = w->fileBrowser();
    QSignalSpy shown(files, &FileBrowser::previewShown);
    files->PreviewImageFile(widePath);
    QCOMPARE(shown.size(), 1);
    QVERIFY(w->pnlPreview->isVisible());
    QCOMPARE(w->ImageWidth, 1000);
    QCOMPARE(w->ImageHeight, 500);
    const QSize pane = w->htmlPreview->viewport()->size();
    QCOMPARE(previewImages(w->htmlPreview), QList<QSize>{PreviewSize({1000, 500}, pane)});

    files->PreviewImageFile(stripPath);
    QCOMPARE(previewImages(w->htmlPreview), QList<QSize>{PreviewSize({1000, 100}, pane)});
    QCOMPARE(w->ImageHeight, 100);

    // A name with markup characters is only a file name: the picture shows, nothing else.
    files->PreviewImageFile(oddPath);
    QCOMPARE(previewImages(w->htmlPreview), QList<QSize>{QSize(12, 10)});
    QCOMPARE(w->ImageWidth, 12);
    QVERIFY(!w->htmlPreview->toPlainText().contains(QLatin1String("b>")));

    // A broken picture: its name as text, size unknown.
    files->PreviewImageFile(brokenPath);
    QVERIFY(previewImages(w->htmlPreview).isEmpty());
    QCOMPARE(w->htmlPreview->toPlainText(), QStringLiteral("broken.png"));
    QCOMPARE(w->ImageWidth, 0);
    QCOMPARE(w->ImageHeight, 0);

    // A damaged picture (its image data chunk claims 1.5 GB, its header 4000 x 3000): its
    // name and why it shows nothing, size unknown.
    const QString damagedPath = m_files->filePath(QStringLiteral("damaged.png"));
    QVERIFY(QFile::copy(qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/pictures/idat-claims-1.5gb.png"),
                        damagedPath));
    files->PreviewImageFile(damagedPath);
    QVERIFY(previewImages(w->htmlPreview).isEmpty());
    QVERIFY2(w->htmlPreview->toPlainText().startsWith(QStringLiteral("damaged.png\n\nThe picture is damaged or too "
                                                                     "large: ")),
             qPrintable(w->htmlPreview->toPlainText()));
    QCOMPARE(w->ImageWidth, 0);
    QCOMPARE(w->ImageHeight, 0);

    // The pane is the lower part of a splitter whose handle stands right above it.
    auto *split = qobject_cast<QSplitter *>(w->pnlPreview->parentWidget());
    QVERIFY(split);
    QCOMPARE(split->objectName(), QStringLiteral("splitImgPreview"));
    const int paneIndex = split->indexOf(w->pnlPreview);
    QCOMPARE(paneIndex, split->count() - 1);
    QSplitterHandle *handle = split->handle(paneIndex);
    QTRY_VERIFY(handle->isVisible());
    QTRY_COMPARE(handle->geometry().bottom() + 1, w->pnlPreview->geometry().top());
    // Dragging the handle sizes the pane.
    const int total = split->sizes().at(0) + split->sizes().at(1);
    split->setSizes({total - 200, 200});
    QTRY_COMPARE(w->pnlPreview->height(), 200);
    files->ShowImagePreview(false);
    QTRY_VERIFY(!handle->isVisible());
}

void TestSidePanel::filesPreviewBySelection()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(m_files->filePath(QStringLiteral("pic.png"))));
    QVERIFY(!writeTestFile(QStringLiteral("page.html"), "<p>x</p>").isEmpty());
    auto w = window(1, false);
    QVERIFY(w);
    FileBrowser *files = w->fileBrowser();
    files->setFolder(m_files->path());
    QTRY_COMPARE(listedNames(w->jslFiles).size(), 2);
    QSignalSpy shown(files, &FileBrowser::previewShown);
    QAbstractItemModel *model = w->jslFiles->model();
    const auto click = [&](const QString &name) {
        // The folder model fills in the background: take the list's root afresh.
        const QModelIndex root = w->jslFiles->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex index = model->index(row, 0, root);
            if (index.data().toString() != name)
                continue;
            w->jslFiles->scrollTo(index);
            QVERIFY(w->jslFiles->viewport()->rect().contains(w->jslFiles->visualRect(index).center()));
            QTest::mouseClick(w->jslFiles->viewport(), Qt::LeftButton, {}, w->jslFiles->visualRect(index).center());
        }
    };
    click(QStringLiteral("pic.png"));
    QVERIFY(shown.wait(TestSupport::SlowMachineWaitMs));
    QCOMPARE(w->ImageWidth, 300);
    QCOMPARE(w->ImagePreviewFile, m_files->filePath(QStringLiteral("pic.png")));
    // A page selected instead hides the pane.
    click(QStringLiteral("page.html"));
    QCOMPARE(w->fileBrowser()->selectedCount(), 1);
    QCOMPARE(w->fileBrowser()->selectedPath(), m_files->filePath(QStringLiteral("page.html")));
    QVERIFY(!w->pnlPreview->isVisible());
}

void TestSidePanel::filesDoubleClick()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    const QString picturePath = m_files->filePath(QStringLiteral("logo.png"));
    QVERIFY(picture.save(picturePath));
    const QString page = writeTestFile(QStringLiteral("index.html"), "<html><body></body></html>\n");
    const QString other = writeTestFile(QStringLiteral("data.bin"), "x");
    QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("inner")));
    auto w = window(1, false);
    QVERIFY(w);
    FileBrowser *files = w->fileBrowser();
    // A picture without a document does nothing.
    files->activate(picturePath);
    QCOMPARE(w->documents()->DocumentCount(), 0);
    files->activate(other);
    QCOMPARE(w->documents()->DocumentCount(), 0);
    files->activate(page);
    QCOMPARE(w->documents()->DocumentCount(), 1);
    QCOMPARE(w->documents()->DocumentGet(-1)->FileName, page);
    files->activate(picturePath);
    const QString text = w->SynEditor->Text();
    QVERIFY2(text.contains(QStringLiteral("logo.png")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("width=\"64\"")) && text.contains(QStringLiteral("height=\"48\"")),
             qPrintable(text));
    // A folder is entered; Up leaves it again, and stops at the top folder.
    files->activate(m_files->filePath(QStringLiteral("inner")));
    QCOMPARE(QDir(files->folder()).canonicalPath(), QDir(m_files->filePath(QStringLiteral("inner"))).canonicalPath());
    auto *up = w->pnlFiles->findChild<QPushButton *>(QStringLiteral("btnUpDir"));
    QVERIFY(up && up->isEnabled());
    up->click();
    QCOMPARE(QDir(files->folder()).canonicalPath(), QDir(m_files->path()).canonicalPath());
    files->setFolder(QStringLiteral("/"));
    QVERIFY(!up->isEnabled());
    up->click();
    QCOMPARE(files->folder(), QStringLiteral("/"));
}

void TestSidePanel::filesPopup()
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(m_files->filePath(QStringLiteral("a.png"))));
    QVERIFY(picture.save(m_files->filePath(QStringLiteral("b.png"))));
    auto w = window(1, false);
    QVERIFY(w);
    FileBrowser *files = w->fileBrowser();
    files->setFolder(m_files->path());
    QTRY_COMPARE(listedNames(w->jslFiles).size(), 2);
    QMenu *menu = w->bars().menu(QStringLiteral("pumFiles"));
    QVERIFY(menu);
    const QStringList items{QStringLiteral("miInsertAsLink"),           QStringLiteral("miFileBrowserInsertImage"),
                            QStringLiteral("miFileBrowserInsertSound"), QStringLiteral("miFileBrowserOpenInEditor"),
                            QStringLiteral("miConvertImageFormat"),     QStringLiteral("miOpenInAss")};
    const auto enabledItems = [&] {
        QStringList enabled;
        for (const QString &name : items)
            if (w->bars().action(name)->isEnabled())
                enabled.append(name);
        return enabled;
    };
    // Nothing selected: no menu.
    files->contextPopup(QPoint(5, 5));
    QVERIFY(!menu->isVisible());

    const QModelIndex root = w->jslFiles->rootIndex();
    const QModelIndex first = w->jslFiles->model()->index(0, 0, root);
    w->jslFiles->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    files->contextPopup(w->jslFiles->visualRect(first).center());
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(w->SelectedFilePath, m_files->filePath(QStringLiteral("a.png")));
    // No document open: only the picture's own items and the associated program.
    QCOMPARE(enabledItems(), (QStringList{QStringLiteral("miConvertImageFormat"), QStringLiteral("miOpenInAss")}));
    menu->close();

    // Two selected: all off, the associated program too.
    const QModelIndex second = w->jslFiles->model()->index(1, 0, root);
    w->jslFiles->selectionModel()->select(second, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(files->selectedCount(), 2);
    files->contextPopup(w->jslFiles->visualRect(second).center());
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(enabledItems().isEmpty());
    menu->close();
}

void TestSidePanel::snippetsPage()
{
    auto w = window(1, false);
    QVERIFY(w);
    w->ShowSidePanelTab(4);
    // Our samples are seeded into the program folder and listed sorted by name.
    const QStringList names = rootTexts(w->tvSnippets);
    QVERIFY(names.size() >= 3);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    QCOMPARE(w->tvSnippets->currentItem(), w->tvSnippets->topLevelItem(0));
    auto *preview = w->pnlSnippets->findChild<QPlainTextEdit *>(QStringLiteral("txtPreviewSnippet"));
    QVERIFY(preview);
    QVERIFY(!preview->toPlainText().isEmpty());
    // The memo shows line breaks as its own; the text itself is the file's.
    QCOMPARE(preview->toPlainText(),
             ReadSnippet(w->tvSnippets->topLevelItem(0)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QCOMPARE(w->selectedSnippetName(), names.first());
    QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/snippets/") + names.first() + QStringLiteral(".snp")));
}

void TestSidePanel::snippetsNotice_data()
{
    QTest::addColumn<bool>("dontShowAgain");
    QTest::newRow("ticked") << true;
    QTest::newRow("left") << false;
}

void TestSidePanel::snippetsNotice()
{
    QFETCH(bool, dontShowAgain);
    AppSettings->setShowSnipAlert(true);
    auto w = window(0, false);
    QVERIFY(w);
    bool shown = false;
    whenModalShown<TfrmSnippetsAlert>([&](TfrmSnippetsAlert *notice) {
        shown = true;
        notice->chkDontShowAgain->setChecked(dontShowAgain);
        notice->btnOk->click();
    });
    w->ShowSidePanelTab(4);
    QVERIFY(shown);
    QCOMPARE(AppSettings->ShowSnipAlert(), !dontShowAgain);
    QVERIFY(w->tvSnippets->topLevelItemCount() > 0);
}

void TestSidePanel::snippetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("links") << QStringLiteral("links") << QStringLiteral("links.snp");
    QTest::newRow("links.SNP") << QStringLiteral("links.SNP") << QStringLiteral("links.SNP.snp");
    QTest::newRow("links.snp") << QStringLiteral("links.snp") << QStringLiteral("links.snp");
}

void TestSidePanel::snippetNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString folder = m_files->path();
    whenModalShown<TfrmSaveSnippet>([name](TfrmSaveSnippet *dialog) {
        dialog->txtFileName->setText(name);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    const QString path = SaveSnippetDialog(QStringLiteral("<a href=\"x\">x</a>"), nullptr, folder);
    QCOMPARE(path, folder + QLatin1Char('/') + file);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("<a href=\"x\">x</a>"));
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestSidePanel::snippetRefusedNames()
{
    const QString folder = m_files->path();
    QVERIFY(writeFile(folder + QStringLiteral("/links.snp"), "old"));
    bool stayedOpenOnSlash = false, stayedOpenOnNo = false;
    QString nameAfterNo;
    m_prompts.queueAnswer(PromptAnswer::Ok);
    m_prompts.queueAnswer(PromptAnswer::No);
    whenModalShown<TfrmSaveSnippet>([&](TfrmSaveSnippet *dialog) {
        dialog->txtFileName->setText(QStringLiteral("a/b"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        stayedOpenOnSlash = dialog->isVisible();
        dialog->txtFileName->setText(QStringLiteral("links.snp"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        stayedOpenOnNo = dialog->isVisible();
        nameAfterNo = dialog->txtFileName->text();
    });
    QVERIFY(SaveSnippetDialog(QStringLiteral("new"), nullptr, folder).isEmpty());
    QVERIFY(stayedOpenOnSlash);
    QVERIFY(stayedOpenOnNo);
    QCOMPARE(nameAfterNo, QStringLiteral("links.snp"));
    QCOMPARE(m_prompts.messages().size(), 2);
    QCOMPARE(m_prompts.messages().at(0).caption, QStringLiteral("Invalid Filename"));
    QCOMPARE(m_prompts.messages().at(1).caption, QStringLiteral("Confirm Overwrite"));
    QCOMPARE(m_prompts.messages().at(1).text,
             QStringLiteral("The file \"links.snp\" already exists.\n\nDo you wish to overwrite the file?"));
    QFile kept(folder + QStringLiteral("/links.snp"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
}

void TestSidePanel::snippetTextKeptAndDeleted()
{
    const QString folder = m_files->path();
    const QByteArray bytes("<p>Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x82\xAC</p>\r\n<p>two</p>\r\n");
    QVERIFY(writeFile(folder + QStringLiteral("/x.SNP"), bytes));
    QTreeWidget tree;
    QPlainTextEdit preview;
    bool loading = false;
    LoadSnippets(&tree, &preview, folder, &loading);
    QCOMPARE(rootTexts(&tree), QStringList{QStringLiteral("x")});
    QCOMPARE(ReadSnippet(tree.topLevelItem(0)), QString::fromUtf8(bytes));
    QVERIFY(ReadSnippet(tree.topLevelItem(0)).contains(QStringLiteral("\r\n")));
    QCOMPARE(SnippetFileNamed(folder, QStringLiteral("x")), folder + QStringLiteral("/x.SNP"));
    // A text that starts with U+FEFF is saved with a byte-order mark before it, so that
    // reading, which drops a mark, gives the character back.
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("<p>m</p>");
    QVERIFY(writeFile(folder + QStringLiteral("/marked.snp"), SnippetFileBytes(marked)));
    QTreeWidgetItem markedNode;
    markedNode.setData(0, Qt::UserRole, folder + QStringLiteral("/marked.snp"));
    QCOMPARE(ReadSnippet(&markedNode), marked);
    QVERIFY(QFile::remove(folder + QStringLiteral("/marked.snp")));
    QVERIFY(!preview.toPlainText().isEmpty());
    DeleteSnippet(&tree, &preview, folder, &loading);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/x.SNP")));
    QCOMPARE(tree.topLevelItemCount(), 0);
    QVERIFY(preview.toPlainText().isEmpty());
    QVERIFY(!loading);
}

void TestSidePanel::snippetWriteFailure()
{
    const QString folder = m_files->path();
    // A folder standing where the snippet file would go cannot be written over: no question
    // whether to replace it, only the error.
    QVERIFY(QDir(folder).mkpath(QStringLiteral("taken.snp")));
    whenModalShown<TfrmSaveSnippet>([](TfrmSaveSnippet *dialog) {
        dialog->txtFileName->setText(QStringLiteral("taken"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QVERIFY(SaveSnippetDialog(QStringLiteral("text"), nullptr, folder).isEmpty());
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().at(0).caption, QStringLiteral("Error"));
    QVERIFY(m_prompts.messages().at(0).text.contains(QStringLiteral("taken.snp")));
    QVERIFY(QFileInfo(folder + QStringLiteral("/taken.snp")).isDir());
}

void TestSidePanel::snippetNameChosenByKeyboard()
{
    const QString folder = m_files->path();
    for (const char *name : {"a.snp", "b.snp"})
        QVERIFY(writeFile(folder + QLatin1Char('/') + QLatin1String(name), "x"));
    QStringList names;
    whenModalShown<TfrmSaveSnippet>([&](TfrmSaveSnippet *dialog) {
        QListView *list = dialog->FilesList;
        // Listed, sorted (the folder model sorts after it has read the folder) and laid out.
        const auto rowText = [list](int row) {
            return list->model()->index(row, 0, list->rootIndex()).data().toString();
        };
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
        QTRY_COMPARE(rowText(0) + QLatin1Char(' ') + rowText(1), QStringLiteral("a.snp b.snp"));
        QTRY_VERIFY(list->visualRect(list->model()->index(1, 0, list->rootIndex())).isValid());
        // A name typed first stays while the list only takes the focus (which makes its
        // first item current, unselected).
        dialog->txtFileName->setText(QStringLiteral("typed"));
        list->setFocus(Qt::TabFocusReason);
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()),
                                                QItemSelectionModel::NoUpdate);
        names << dialog->txtFileName->text();
        QTest::keyClick(dialog->FilesList, Qt::Key_Down);
        names << dialog->txtFileName->text();
        QTest::keyClick(dialog->FilesList, Qt::Key_Up);
        names << dialog->txtFileName->text();
        dialog->btnCancel->click();
    });
    QVERIFY(SaveSnippetDialog(QStringLiteral("text"), nullptr, folder).isEmpty());
    QCOMPARE(names, (QStringList{"typed", "b.snp", "a.snp"}));
}

void TestSidePanel::snippetOfTheVisualSelection()
{
    auto w = makeWindowWithFakeVisual(QSize(900, 650));
    QVERIFY(w);
    newPageWithText(w.get(), QStringLiteral("<html><body><p>one</p><p><b>two</b></p></body></html>"),
                    QStringLiteral("one"));
    w->pcEditor->setCurrentWidget(w->tsEditDesign);
    QTRY_COMPARE(w->ActiveView(), int(DocumentList::VisualView));
    auto *visual = w->findChild<FakeVisualEditor *>();
    QVERIFY(visual);
    QVERIFY(visual->select(QStringLiteral("b")));
    whenModalShown<TfrmSaveSnippet>([](TfrmSaveSnippet *dialog) {
        dialog->txtFileName->setText(QStringLiteral("bold"));
        dialog->btnOK->click();
    });
    w->MenuClick(w->bars().action(QStringLiteral("miSaveAsSnippet")));
    QFile file(SnippetsFolder() + QStringLiteral("bold.snp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The visual selection's markup, not the code editor's older selection.
    QCOMPARE(file.readAll(), QByteArray("<b>two</b>"));
}

void TestSidePanel::snippetArrivesAsStored_data()
{
    // snippet: the file's bytes; page: a file whose text goes in after "<body>"; inserted:
    // what the saved page holds there. A lone CR is a line break in the editor, written as
    // the page's own (LF here).
    QTest::addColumn<QByteArray>("snippet");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("inserted");
    const QByteArray latin1("<p>a\xA0"
                            "b\rc\xE9</p>");
    const QByteArray utf8("<p>a\xC2\xA0"
                          "b\rc\xC3\xA9</p>");
    const QByteArray utf8Page("<html><body>\xC3\xA9\n</body></html>\n");
    const QByteArray windowsPage("<html><head><meta charset=\"windows-1252\"></head><body>\xE9\n</body></html>\n");
    QTest::newRow("Latin-1 snippet, UTF-8 page") << latin1 << utf8Page
                                                 << QByteArray("<p>a\xC2\xA0"
                                                               "b\nc\xC3\xA9</p>");
    QTest::newRow("Latin-1 snippet, Windows-1252 page") << latin1 << windowsPage
                                                        << QByteArray("<p>a\xA0"
                                                                      "b\nc\xE9</p>");
    QTest::newRow("UTF-8 snippet, UTF-8 page") << utf8 << utf8Page
                                               << QByteArray("<p>a\xC2\xA0"
                                                             "b\nc\xC3\xA9</p>");
    QTest::newRow("UTF-8 snippet, Windows-1252 page") << utf8 << windowsPage
                                                      << QByteArray("<p>a\xA0"
                                                                    "b\nc\xE9</p>");
}

void TestSidePanel::snippetArrivesAsStored()
{
    QFETCH(QByteArray, snippet);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, inserted);
    auto w = window(1, false);
    QVERIFY(w);
    QVERIFY(writeFile(SnippetsFolder() + QStringLiteral("mixed.snp"), snippet));
    const QString path = writeTestFile(QStringLiteral("page.html"), page);
    QVERIFY(w->documents()->DocumentOpen(path));
    const QString text = w->SynEditor->Text();
    w->SynEditor->setSelStart(int(text.indexOf(QStringLiteral("<body>"))) + 7);
    w->ShowSidePanelTab(4);
    QTreeWidgetItem *node = rootNamed(w->tvSnippets, QStringLiteral("mixed"));
    QVERIFY(node);
    w->tvSnippets->setCurrentItem(node);
    w->sidePanelLists()->tvSnippetsDblClick();
    QVERIFY(w->documents()->DocumentSave());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const qsizetype body = page.indexOf("<body>") + 6;
    QCOMPARE(saved.readAll(), page.left(body) + inserted + page.mid(body));
}

TESSALINE_TEST_MAIN(TestSidePanel, QApplication)
#include "tst_sidepanel.moc"
