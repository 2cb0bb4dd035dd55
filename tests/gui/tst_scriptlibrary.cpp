// The script library: reading item files (fields, letter case, missing and reversed
// tags, unreadable files), the category tree, the shipped items, and the Javascript and
// DHTML pages of an offscreen main window (sorted categories, preview, insert as one
// undo step, the refusals in the visual view and without a document, a missing library
// and unreadable items reported, drags onto the code editor).

#include "FakeVisualEditor.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "TreeProbes.h"

#include "app/SidePanelLists.h"
#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/PanelDrag.h"
#include "shell/SynMemo.h"
#include "shell/WebItem.h"
#include "shell/tsWebItemRoutines.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

#include <unistd.h>

namespace
{

// The title and category tags are followed by more, appended verbatim. For example, ("Alpha",
// "Forms") yields "<tsTitle>Alpha</tsTitle>\n<tsCategory>Forms</tsCategory>\n" as UTF-8.
QByteArray itemFile(const QString &title, const QString &category, const QString &more = QString())
{
    return QStringLiteral("<tsTitle>%1</tsTitle>\n<tsCategory>%2</tsCategory>\n%3").arg(title, category, more).toUtf8();
}

using TreeProbes::rootTexts;

// Searches only the second level, the items under each category, and returns the first match. It
// returns null when no item has the title.
QTreeWidgetItem *itemTitled(const QTreeWidget *tree, const QString &title)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            if (tree->topLevelItem(i)->child(j)->text(0) == title)
                return tree->topLevelItem(i)->child(j);
    return nullptr;
}

// Drops a panel drag on the code editor's control, as a drag from the side panel does.
void dropOnEditor(TSynMemo *editor, const PanelDragPayload &payload)
{
    // The drop goes to the QsciScintilla child's viewport, where the drag events are handled.
    auto *control = editor->findChild<QsciScintilla *>();
    QVERIFY(control);
    // The caller owns the returned data. It outlives both events because they borrow the pointer.
    std::unique_ptr<QMimeData> data(PanelDragMimeData(payload));
    const QPoint point(5, 5);
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control->viewport(), &enter);
    // The enter event must be accepted, since that signals the drag may be dropped. Only then is
    // the drop sent.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control->viewport(), &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class TestScriptLibrary : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { findProgramFolder(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void fieldsAreReadBetweenTheirTags_data();
    void fieldsAreReadBetweenTheirTags();
    void fillItemReadsTitleFirstAndTheRestOnDemand();
    void scanBuildsCategoriesAndSkipsUnreadableFiles();
    void previewText_data();
    void previewText();
    void shippedItemsAreComplete();
    void javascriptPageListsPreviewsAndInserts();
    void scriptsAreRefusedInTheVisualView();
    void scriptItemLeavesTheCaretAfterItsBody();
    void snippetDroppedOnTheCodeEditorLandsOnce();
    void insertWithoutDocumentAsksForOne();
    void missingLibraryAndUnreadableItemsAreReported();
};

void TestScriptLibrary::fieldsAreReadBetweenTheirTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "<tsTitle>Clock</tsTitle>" << true << "Clock";
    QTest::newRow("upper case tags") << "<TSTITLE>Clock</TSTITLE>" << true << "Clock";
    QTest::newRow("trimmed") << "<tsTitle>\r\n\t Clock \n</tsTitle>" << true << "Clock";
    // Here an end tag before the start tag still reports the field as found, with an empty value.
    QTest::newRow("end before start") << "</tsTitle><tsTitle>Clock" << true << "";
    QTest::newRow("no end tag") << "<tsTitle>Clock" << false << "";
    QTest::newRow("no start tag") << "Clock</tsTitle>" << false << "";
    // The text between the tags is returned as it stands, with no XML parsing, so "<" and "&&"
    // survive.
    QTest::newRow("not well-formed inside") << "<tsTitle>a < b && c</tsTitle>" << true << "a < b && c";
    // A letter whose lower case is longer must not move the positions after it.
    QTest::newRow("letter changing length") << "\u0130\u0130\u0130<tsTitle>Clock</tsTitle>" << true << "Clock";
}

void TestScriptLibrary::fieldsAreReadBetweenTheirTags()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QString value;
    // Both the boolean result and the value written back are checked against the row.
    QCOMPARE(ReadItemField(text, QStringLiteral("<tsTitle>"), QStringLiteral("</tsTitle>"), value), found);
    QTEST(value, "value");
}

void TestScriptLibrary::fillItemReadsTitleFirstAndTheRestOnDemand()
{
    // The item file has description, head, element name and action, but no body tag.
    TItem item;
    item.FileName = writeTestFile(
        QStringLiteral("clock.xml"),
        itemFile("Clock", "Time",
                 "<tsDescription>Shows the time</tsDescription><tsHeadContent><script>x()</script></tsHeadContent>"
                 "<tsElementName>onload</tsElementName><tsElementAction>x()</tsElementAction>"));
    // Without full reading only the title is read, and the state becomes isTitled. The full read
    // sets isFilled and the remaining fields.
    QVERIFY(FillItem(item, false));
    QCOMPARE(item.ItemState, TItemState::isTitled);
    QCOMPARE(item.Title, QStringLiteral("Clock"));
    QVERIFY(item.Description.isEmpty());
    QVERIFY(FillItem(item, true));
    QCOMPARE(item.ItemState, TItemState::isFilled);
    QCOMPARE(item.Description, QStringLiteral("Shows the time"));
    QCOMPARE(item.Head, QStringLiteral("<script>x()</script>"));
    QCOMPARE(item.ElementName, QStringLiteral("onload"));
    QVERIFY(item.Body.isEmpty());
    TItem copy;
    // Assign copies the file name but not the read title, so the copy starts unread.
    copy.Assign(item);
    QCOMPARE(copy.FileName, item.FileName);
    QVERIFY(copy.Title.isEmpty());
    TItem missing;
    missing.FileName = m_files->filePath(QStringLiteral("none.xml"));
    QString error;
    // A missing file gives false, an error text, and leaves the state isEmpty.
    QVERIFY(!FillItem(missing, true, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(missing.ItemState, TItemState::isEmpty);
}

// The library holds a.xml, b.xml, sub/c.xml and an empty item, which are listed. notes.txt is not
// listed. 0.xml is a folder and 1.xml has no permissions, so both are skipped. That accounts for
// the count of 4.
void TestScriptLibrary::scanBuildsCategoriesAndSkipsUnreadableFiles()
{
    QDir files(m_files->path());
    QVERIFY(files.mkpath(QStringLiteral("lib/sub")));
    writeTestFile(QStringLiteral("lib/a.xml"), itemFile("Alpha", "Forms"));
    writeTestFile(QStringLiteral("lib/b.xml"), itemFile("Beta", "forms"));
    writeTestFile(QStringLiteral("lib/sub/c.xml"), itemFile("Gamma", "Forms"));
    writeTestFile(QStringLiteral("lib/empty.xml"), QByteArray());
    writeTestFile(QStringLiteral("lib/notes.txt"), itemFile("Not an item", "Forms"));
    // An item file that cannot be read comes before the others: they are listed all the same.
    QVERIFY(files.mkpath(QStringLiteral("lib/0.xml")));
    // root reads files whatever their permissions, so the locked file is only made when not
    // running as root. Otherwise it would be read.
    const bool asRoot = ::geteuid() == 0;
    if (!asRoot) {
        writeTestFile(QStringLiteral("lib/1.xml"), itemFile("Locked", "Forms"));
        QVERIFY(QFile::setPermissions(m_files->filePath(QStringLiteral("lib/1.xml")), QFileDevice::Permissions()));
    }

    QTreeWidget tree;
    TWebItem reader;
    QString error;
    // A folder that does not exist gives false and this exact message.
    QVERIFY(!reader.LoadItems(m_files->filePath(QStringLiteral("nowhere")), &tree, &error));
    QCOMPARE(error, QStringLiteral("Source Directory not found!"));
    QVERIFY(reader.LoadItems(m_files->filePath(QStringLiteral("lib")), &tree, &error));
    // SourceDir keeps a trailing slash.
    QCOMPARE(reader.SourceDir(), m_files->filePath(QStringLiteral("lib")) + QLatin1Char('/'));
    QCOMPARE(reader.Resources().Count(), 4);
    // 0.xml is always skipped. 1.xml adds a second entry only when not running as root. The
    // skipped list starts with 0.xml.
    QCOMPARE(reader.Skipped().size(), asRoot ? 1 : 2);
    QVERIFY(reader.Skipped().constFirst().startsWith(m_files->filePath(QStringLiteral("lib/0.xml"))));
    // Categories differing in letter case stay apart; the empty file sits under an empty one.
    QCOMPARE(rootTexts(&tree), (QStringList{"Forms", "forms", ""}));
    // Both Alpha from a.xml and Gamma from sub/c.xml fall under "Forms". Items from subfolders
    // join the same tree.
    QTreeWidgetItem *forms = tree.topLevelItem(0);
    QCOMPARE(forms->childCount(), 2);
    QCOMPARE(forms->child(0)->text(0), QStringLiteral("Alpha"));
    QCOMPARE(forms->child(1)->text(0), QStringLiteral("Gamma"));

    QList<TItem *> selected;
    // OnSelect receives the item for a leaf, already filled, and null for a category.
    reader.OnSelect = [&](TWebItem *, TItem *item, QTreeWidgetItem *) { selected.append(item); };
    tree.setCurrentItem(forms->child(1));
    QCOMPARE(selected.size(), 1);
    QVERIFY(selected.constFirst());
    QCOMPARE(selected.constFirst()->ItemState, TItemState::isFilled);
    QCOMPARE(selected.constFirst()->FileName, m_files->filePath(QStringLiteral("lib/sub/c.xml")));
    tree.setCurrentItem(forms);
    QCOMPARE(selected.size(), 2);
    QVERIFY(!selected.last());
    QVERIFY(!reader.Resources().ItemByFileName(QString()));

    // With MaxItems set to 1, a rescan keeps a single item and still reports success.
    reader.MaxItems = 1;
    QVERIFY(reader.Scan());
    QCOMPARE(reader.Resources().Count(), 1);
}

void TestScriptLibrary::previewText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("places");
    QTest::newRow("body and head") << "b"
                                   << "h"
                                   << "Document Body and Document Head";
    QTest::newRow("body only") << "b"
                               << ""
                               << "Document Body";
    QTest::newRow("head only") << ""
                               << "h"
                               << "Document Head";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
}

// Sections are separated by CRLF. "Inserts to" names the places whose part is non-empty. For
// example, body "b" with no head gives "…Inserts to:\r\nDocument Body\r\n\r\ngo()\r\nonload", with
// the element action before the element name.
void TestScriptLibrary::previewText()
{
    QFETCH(QString, body);
    QFETCH(QString, head);
    QFETCH(QString, places);
    TItem item;
    item.Description = QStringLiteral("Desc");
    item.Instructions = QStringLiteral("Instr");
    item.Body = body;
    item.Head = head;
    item.ElementName = QStringLiteral("onload");
    item.ElementAction = QStringLiteral("go()");
    QCOMPARE(WebItemPreviewText(&item), QStringLiteral("Description:\r\nDesc\r\n\r\nInstructions:\r\nInstr\r\n\r\n"
                                                       "Inserts to:\r\n") +
                                            places + QStringLiteral("\r\n\r\ngo()\r\nonload"));
    // A null item gives an empty text.
    QVERIFY(WebItemPreviewText(nullptr).isEmpty());
}

void TestScriptLibrary::shippedItemsAreComplete()
{
    // Both shipped libraries must load with nothing skipped and hold at least 15 and 8 items
    // respectively, in at least three categories.
    for (int kind : {int(JavascriptKind), int(DhtmlKind)}) {
        QTreeWidget tree;
        TWebItem reader;
        QVERIFY(reader.LoadItems(ScriptLibraryFolder(kind), &tree));
        QVERIFY(reader.Skipped().isEmpty());
        QVERIFY2(reader.Resources().Count() >= (kind == JavascriptKind ? 15 : 8), qPrintable(reader.SourceDir()));
        QVERIFY(tree.topLevelItemCount() >= 3);
        bool withOnload = false, headOnly = false, bodyOnly = false;
        for (int i = 0; i < reader.Resources().Count(); ++i) {
            TItem *item = reader.Resources().Item(i);
            QVERIFY(FillItem(*item, true));
            const QString name = item->FileName;
            QVERIFY2(!item->Title.isEmpty() && !item->Category.isEmpty(), qPrintable(name));
            QVERIFY2(!item->Description.isEmpty() && !item->Instructions.isEmpty(), qPrintable(name));
            QVERIFY2(!item->Body.isEmpty() || !item->Head.isEmpty() || !item->ElementAction.isEmpty(),
                     qPrintable(name));
            // No shipped part may use any of these strings.
            for (const QString &part : {item->Head, item->Body, item->ElementAction})
                for (const char *banned : {"document.write", "eval(", "http://", "https://", "//www."})
                    QVERIFY2(!part.contains(QLatin1String(banned)), qPrintable(name + QLatin1String(": ") + banned));
            // Across a library, at least one onload item and one head-only item must exist. A
            // body-only item is required only of the Javascript library.
            withOnload |= item->ElementName == QLatin1String("onload") && !item->ElementAction.isEmpty();
            headOnly |= item->Body.isEmpty() && !item->Head.isEmpty();
            bodyOnly |= item->Head.isEmpty() && !item->Body.isEmpty();
        }
        QVERIFY(withOnload);
        QVERIFY(headOnly);
        QVERIFY(kind == DhtmlKind || bodyOnly);
    }
}

void TestScriptLibrary::javascriptPageListsPreviewsAndInserts()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    const QString blank = window->SynEditor->Text();
    // Page 2 is the Javascript page. The tree is polled because it may fill after the tab is
    // shown.
    window->ShowSidePanelTab(2);
    QTreeWidget *tree = window->tvJava;
    QTRY_VERIFY(tree->topLevelItemCount() > 0);
    QStringList sorted = rootTexts(tree);
    std::sort(sorted.begin(), sorted.end());
    // Categories must already appear in sorted order.
    QCOMPARE(rootTexts(tree), sorted);
    QVERIFY(sorted.contains(QStringLiteral("Date and Time")));

    auto *insert = window->pnlJavascript->findChild<QPushButton *>(QStringLiteral("btnJavaInsert"));
    auto *preview = window->pnlJavascript->findChild<QPlainTextEdit *>(QStringLiteral("txtPreviewJava"));
    QVERIFY(insert && preview);
    QTreeWidgetItem *clock = itemTitled(tree, QStringLiteral("Live Clock"));
    QVERIFY(clock);
    // A category selected disables Insert and clears the preview. An item enables both. The
    // panel's text has plain "\n" line ends, where WebItemPreviewText returns CRLF.
    tree->setCurrentItem(clock->parent());
    QVERIFY(!insert->isEnabled());
    QVERIFY(preview->toPlainText().isEmpty());
    tree->setCurrentItem(clock);
    QVERIFY(insert->isEnabled());
    QVERIFY(preview->toPlainText().startsWith(QStringLiteral("Description:\n")));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("Document Body and Document Head")));
    // The folder path already ends with a separator, so the file name is appended directly.
    QCOMPARE(window->sidePanelLists()->selectedScriptItemFile(),
             ScriptLibraryFolder(JavascriptKind) + QStringLiteral("live-clock.xml"));

    // Live Clock inserts a body span, a function placed before </head>, and an onload attribute on
    // the body tag, with no tabs in the result.
    insert->click();
    const QString text = window->SynEditor->Text();
    QVERIFY(text.contains(QStringLiteral("<span id=\"tsClock\"></span>")));
    const qsizetype head = text.indexOf(QStringLiteral("function tsStartClock()"));
    QVERIFY(head > 0);
    QVERIFY(head < text.indexOf(QStringLiteral("</head>"), 0, Qt::CaseInsensitive));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("<body[^>]*onload=\"tsStartClock\\(\\)\""),
                                             QRegularExpression::CaseInsensitiveOption)));
    QVERIFY(!text.contains(QLatin1Char('\t')));
    // Body, head part and attribute are one step.
    window->SynEditor->Undo();
    QCOMPARE(window->SynEditor->Text(), blank);

    // A double click on an item inserts it too; one on a category does nothing.
    QTreeWidgetItem *back = itemTitled(tree, QStringLiteral("Back Button"));
    QVERIFY(back);
    tree->setCurrentItem(back);
    // The signal is emitted directly, as a double click on the item would emit it.
    emit tree->itemDoubleClicked(back, 0);
    QVERIFY(window->SynEditor->Text().contains(QStringLiteral("history.back()")));
    tree->setCurrentItem(back->parent());
    const QString before = window->SynEditor->Text();
    emit tree->itemDoubleClicked(back->parent(), 0);
    QCOMPARE(window->SynEditor->Text(), before);

    // The DHTML page opens its first category.
    window->ShowSidePanelTab(3);
    QTRY_VERIFY(window->tvDHTML->topLevelItemCount() > 0);
    QVERIFY(window->tvDHTML->topLevelItem(0)->isExpanded());
}

// An item with a head part and an onload handler edits the head and the body tag: after
// it the caret stands after the body part with nothing selected, so a typed letter goes
// there and the body tag stays whole. A second handler joins the first.
void TestScriptLibrary::scriptItemLeavesTheCaretAfterItsBody()
{
    auto window = makeWindow();
    QVERIFY(window);
    const QString page = QStringLiteral("<html>\r\n<head>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n</html>");
    newPageWithText(window.get(), page);
    TSynMemo *editor = window->SynEditor;
    // The caret is placed inside the closing tag, just after its "<". The expected text still puts
    // the body part before "</body>", so the insert does not split the tag.
    editor->setSelStart(int(page.indexOf(QStringLiteral("</body>"))) + 1);

    TItem first;
    first.Body = QStringLiteral("<span id=\"a\"></span>");
    first.Head = QStringLiteral("<script>function a(){}</script>");
    first.ElementName = QStringLiteral("onload");
    first.ElementAction = QStringLiteral("a()");
    QVERIFY(InsertScriptItem(first, window->documents()));
    QCOMPARE(editor->SelLength(), 0);
    QTest::keyClick(editor->Editor(), Qt::Key_Z);
    QString text = editor->Text();
    // The typed "z" follows the span directly, which shows the caret ended after the body part
    // with nothing selected.
    QVERIFY2(text.contains(QStringLiteral("<body onload=\"a()\">\r\n<p>x</p>\r\n<span id=\"a\"></span>z</body>")),
             qPrintable(text));
    QVERIFY(text.indexOf(first.Head) < text.indexOf(QStringLiteral("</head>")));

    TItem second;
    second.Body = QStringLiteral("<b>b</b>");
    second.ElementName = QStringLiteral("onload");
    second.ElementAction = QStringLiteral("b()");
    QVERIFY(InsertScriptItem(second, window->documents()));
    QCOMPARE(editor->SelLength(), 0);
    QTest::keyClick(editor->Editor(), Qt::Key_Y);
    text = editor->Text();
    // The second handler is appended to the first, and each call gets a semicolon: "a()" becomes
    // "a(); b();".
    QVERIFY2(text.contains(QStringLiteral("<body onload=\"a(); b();\">")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("z<b>b</b>y</body>")), qPrintable(text));
}

void TestScriptLibrary::scriptsAreRefusedInTheVisualView()
{
    // A fake visual editor stands behind the design view, so switching to it works offscreen.
    auto window = makeWindowWithFakeVisual();
    QVERIFY(window);
    newBlank(window.get());
    window->ShowSidePanelTab(2);
    QTRY_VERIFY(window->tvJava->topLevelItemCount() > 0);
    window->tvJava->setCurrentItem(itemTitled(window->tvJava, QStringLiteral("Back Button")));
    window->ShowSidePanelTab(3);
    QTRY_VERIFY(window->tvDHTML->topLevelItemCount() > 0);
    window->tvDHTML->setCurrentItem(itemTitled(window->tvDHTML, QStringLiteral("Tooltip")));
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
    const QString text = window->SynEditor->Text();
    // Cleared so that only the notes from the three calls below are counted.
    m_prompts.clear();
    window->sidePanelLists()->WebItemInsert(JavascriptKind);
    window->sidePanelLists()->WebItemInsert(DhtmlKind);
    window->sidePanelLists()->tvHTMLDblClick();
    // Each call gives one note and none changes the text. The captions differ in letter case, and
    // the exact strings are pinned.
    QCOMPARE(m_prompts.messages().size(), 3);
    QCOMPARE(m_prompts.messages().at(0).caption, QStringLiteral("Please note"));
    QCOMPARE(m_prompts.messages().at(0).text,
             QStringLiteral("To drag and drop JavaScript's please use the code editor."));
    QCOMPARE(m_prompts.messages().at(1).text, QStringLiteral("To drag and drop DHTML please use the code editor."));
    QCOMPARE(m_prompts.messages().at(2).caption, QStringLiteral("Please Note"));
    QCOMPARE(m_prompts.messages().at(2).text, QStringLiteral("To drag and drop Tags please use the code editor."));
    QCOMPARE(window->SynEditor->Text(), text);
}

void TestScriptLibrary::snippetDroppedOnTheCodeEditorLandsOnce()
{
    // The snippet alert is turned off so that the drop raises no prompt.
    AppSettings->setShowSnipAlert(false);
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    // The editor starts empty, so the snippet drop must produce exactly its text once, not twice.
    window->SynEditor->setText(QString());
    dropOnEditor(window->SynEditor, {QStringLiteral("tsSnippet"), QStringLiteral("<b>once</b>")});
    QCOMPARE(window->SynEditor->Text(), QStringLiteral("<b>once</b>"));
    // A character, and a script item of the DHTML page, act on their page's selection.
    dropOnEditor(window->SynEditor, {QStringLiteral("tsCharacters"), QStringLiteral("&copy;")});
    QCOMPARE(window->SynEditor->Text().count(QStringLiteral("&copy;")), 1);
    window->ShowSidePanelTab(3);
    QTRY_VERIFY(window->tvDHTML->topLevelItemCount() > 0);
    window->tvDHTML->setCurrentItem(itemTitled(window->tvDHTML, QStringLiteral("Tooltip")));
    // The payload text is empty, so what lands comes from the DHTML page's selected Tooltip item.
    dropOnEditor(window->SynEditor, {QStringLiteral("tsDHTML"), QString()});
    QCOMPARE(window->SynEditor->Text().count(QStringLiteral("class=\"tsTip\"")), 1);
    // Our drag holds no plain text that another program (or the editor itself) could drop.
    std::unique_ptr<QMimeData> data(PanelDragMimeData({QStringLiteral("tsSnippet"), QStringLiteral("x")}));
    // The drag carries only the panel's own format, with no plain text another target could take.
    QVERIFY(!data->hasText());
    QCOMPARE(data->formats(), QStringList{QString::fromLatin1(PanelItemMimeType)});
}

void TestScriptLibrary::insertWithoutDocumentAsksForOne()
{
    auto window = makeWindow();
    QVERIFY(window);
    // No document is open at the start, and none is opened by the double clicks.
    QVERIFY(!window->documents()->DocumentsOpen());
    const std::pair<QTreeWidget *, QString> items[] = {{window->tvJava, QStringLiteral("Back Button")},
                                                       {window->tvDHTML, QStringLiteral("Tooltip")}};
    for (const auto &[tree, title] : items) {
        window->ShowSidePanelTab(tree == window->tvJava ? 2 : 3);
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        QTreeWidgetItem *item = itemTitled(tree, title);
        QVERIFY(item);
        tree->setCurrentItem(item);
        emit tree->itemDoubleClicked(item, 0);
    }
    // Both double clicks give the same note, once each.
    QCOMPARE(m_prompts.messages().size(), 2);
    for (const auto &message : m_prompts.messages()) {
        QCOMPARE(message.caption, QStringLiteral("Please note"));
        QCOMPARE(message.text, QStringLiteral("Please open a document to insert the script into."));
    }
    QVERIFY(!window->documents()->DocumentsOpen());
}

void TestScriptLibrary::missingLibraryAndUnreadableItemsAreReported()
{
    auto window = makeWindow();
    QVERIFY(window);
    // A data folder without the libraries.
    const QByteArray data = qgetenv("TESSALINE_DATA_DIR");
    QTemporaryDir other;
    QVERIFY(other.isValid());
    qputenv("TESSALINE_DATA_DIR", QFile::encodeName(other.path()));
    const auto restore = qScopeGuard([data] { qputenv("TESSALINE_DATA_DIR", data); });
    // Switching to page 0 first makes each visit a fresh switch to the Javascript page.
    const auto visitJavascript = [&] {
        window->ShowSidePanelTab(0);
        window->ShowSidePanelTab(2);
    };
    visitJavascript();
    // The missing library is reported once per visit.
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("Source Directory not found!"));
    // Still missing: said again the next time, not taken for an empty library.
    visitJavascript();
    QCOMPARE(m_prompts.messages().size(), 2);

    // The folder comes, with an item that cannot be read (a folder named like one).
    QDir folder(other.path());
    // A folder named like an item cannot be read as a file, so it is skipped and reported.
    QVERIFY(folder.mkpath(QStringLiteral("Javascript/broken.xml")));
    QFile item(other.filePath(QStringLiteral("Javascript/alpha.xml")));
    QVERIFY(item.open(QIODevice::WriteOnly));
    item.write(itemFile(QStringLiteral("Alpha"), QStringLiteral("Forms")));
    item.close();
    visitJavascript();
    // A single new message names broken.xml, while Alpha is still listed.
    QCOMPARE(m_prompts.messages().size(), 3);
    QVERIFY(m_prompts.messages().last().text.contains(other.filePath(QStringLiteral("Javascript/broken.xml"))));
    QVERIFY(itemTitled(window->tvJava, QStringLiteral("Alpha")));
    // Loaded now: neither read nor reported again.
    visitJavascript();
    // Once loaded, a further visit neither reads the library again nor repeats the report.
    QCOMPARE(m_prompts.messages().size(), 3);
}

TESSALINE_TEST_MAIN(TestScriptLibrary, QApplication)
#include "tst_scriptlibrary.moc"
