// The "Document Properties" dialog offscreen: through its entry routines on a page text
// and on separate values, its colour schemes and preview, and the Document Properties
// command in the code view and the visual view.

#include "FakeVisualEditor.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/CommandHost.h"
#include "app/FileCommands.h"
#include "app/tsEditorForm.h"
#include "authoring/HTMLUtils.h"
#include "platform/Prompts.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsMenus.h"
#include "sitetools/DocPropForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

// Builds BodyColors in the order background, text, link, visited. Several tests pass plain
// integers such as 1 to 4, which only need to differ from one another and from the dialog's
// defaults.
DocProps::BodyColors colors(ColorValue background, ColorValue text, ColorValue link, ColorValue visited)
{
    DocProps::BodyColors c;
    c.background = background;
    c.text = text;
    c.link = link;
    c.visited = visited;
    return c;
}

// Returns true only when the file opens and every byte is written. WriteOnly truncates an existing
// file, and QFile creates no folders, which is why the tests call mkpath first.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestDocPropsDialog : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codeModeChangesThePage();
    void cancelChangesNothing();
    void pageWithoutBodyKeepsTheTitleChange();
    void titleHoldingTheBodyTagLeavesThePage();
    void fieldsMode();
    void schemes();
    void previewShowsColoursAndPicture();
    void commandInCodeViewIsOneUndoStep();
    void onlyWhatWasSetIsWritten_data();
    void onlyWhatWasSetIsWritten();
    void swatchesShowWhatIsWritten();
    void commandInVisualView();
    void commandOnTheMainWindow();
};

void TestDocPropsDialog::initTestCase()
{
    // Registers the resource collection compiled under the name "resources" before any case builds
    // a dialog.
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestDocPropsDialog::init()
{
    startCase();
    if (QTest::currentTestFailed())
        return;
    // Pages open from a folder of their own inside the case's files.
    WorkingFolder = m_files->filePath(QStringLiteral("work")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(WorkingFolder));
    // ProgramFolder must be known because the scheme cases write and read .tcs files there.
    QVERIFY(!ProgramFolder.isEmpty());
}

void TestDocPropsDialog::cleanup()
{
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    endCase();
}

// ---- entry routines -------------------------------------------------------------------------

void TestDocPropsDialog::codeModeChangesThePage()
{
    // Only the folder of the document path is used, as the base for relative picture names;
    // index.html itself is never written.
    const QString site = m_files->filePath(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(site + QStringLiteral("/img")));
    const QString document = site + QStringLiteral("/index.html");
    const QString picture = site + QStringLiteral("/img/sky tile.gif");
    // Six header bytes are enough, because the picture is only located and copied here, never
    // decoded.
    QVERIFY(writeFile(picture, "GIF89a"));

    // Mixed-case tags, CRLF line breaks, an entity in the title and an extra class attribute show
    // how the page is rewritten. The title is decoded for editing and re-escaped when written. Tag
    // names come back lower-cased. The existing text attribute is replaced where it stood, class
    // is kept, and new attributes are appended in the order bgcolor, link, vlink, background.
    QString page = QStringLiteral("<html><head><TITLE>Old &amp; tired</TITLE></head>\r\n"
                                  "<BODY Text=\"#00FF00\" class=\"main\">\r\n<p>x</p></body></html>");
    bool shown = false;
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        shown = true;
        QCOMPARE(form->windowTitle(), QStringLiteral("Document Properties"));
        QCOMPARE(form->btnOK->text(), QStringLiteral("Cool"));
        QCOMPARE(form->btnCancel->text(), QStringLiteral("No Way!"));
        QCOMPARE(form->txtTitle->text(), QStringLiteral("Old & tired"));
        // Only the text colour comes from the page. The other three are the dialog's defaults:
        // white, blue, and RGB(255, 0, 255) for visited.
        QCOMPARE(form->colors(),
                 colors(ColorValues::White, RGBToColor(0, 255, 0), ColorValues::Blue, RGBToColor(255, 0, 255)));
        QCOMPARE(form->baseFolder(), site + QLatin1Char('/'));
        // The angle brackets check the escaping: the page receives "New &lt;one&gt;".
        form->txtTitle->setText(QStringLiteral("New <one>"));
        form->setColors(
            colors(RGBToColor(0, 0, 0x80), ColorValues::White, RGBToColor(255, 255, 0), RGBToColor(0xC0, 0xC0, 0xC0)));
        form->choosePicture(picture);
        // The field shows the name relative to the document's folder with its space intact; in the
        // page, the space becomes %20.
        QCOMPARE(form->txtImage->text(), QStringLiteral("sky tile.gif"));
        form->btnOK->click();
    });
    // ExecuteDocProps edits page in place and returns true when the dialog is confirmed.
    QVERIFY(ExecuteDocProps(page, document));
    QVERIFY(shown);
    QCOMPARE(page, QStringLiteral("<html><head><title>New &lt;one&gt;</title></head>\r\n"
                                  "<body text=\"#FFFFFF\" class=\"main\" bgcolor=\"#000080\" link=\"#FFFF00\" "
                                  "vlink=\"#C0C0C0\" background=\"img/sky%20tile.gif\">\r\n<p>x</p></body></html>"));
    QVERIFY(m_prompts.messages().isEmpty());
    // The chosen picture is also put beside untitled pages.
    QVERIFY(QFile::exists(WorkingFolder + QStringLiteral("sky tile.gif")));
}

void TestDocPropsDialog::cancelChangesNothing()
{
    const QString original = QStringLiteral("<html><head><title>Keep</title></head><body bgcolor=red></body></html>");
    QString page = original;
    whenModalShown<TfrmDocProps>([](TfrmDocProps *form) {
        form->txtTitle->setText(QStringLiteral("Changed"));
        form->setColors(colors(1, 2, 3, 4));
        form->btnCancel->click();
    });
    // An empty document path is accepted. Cancel makes the routine return false and leaves the
    // string byte for byte as it was, unquoted bgcolor included.
    QVERIFY(!ExecuteDocProps(page, QString()));
    QCOMPARE(page, original);
}

void TestDocPropsDialog::pageWithoutBodyKeepsTheTitleChange()
{
    QString page = QStringLiteral("<title>Old</title><p>no body</p>");
    whenModalShown<TfrmDocProps>([](TfrmDocProps *form) {
        form->txtTitle->setText(QStringLiteral("New"));
        form->btnOK->click();
    });
    // The routine still returns true and the title change is applied, even though the body change
    // cannot be; the user gets exactly one message about the missing tag.
    QVERIFY(ExecuteDocProps(page, QString()));
    QCOMPARE(page, QStringLiteral("<title>New</title><p>no body</p>"));
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Can't find original Body tag to replace"));
}

// "<title/>" opens a title element that holds the body tag: the two changes would
// overlap, so the page stays as it was and the user is told.
void TestDocPropsDialog::titleHoldingTheBodyTagLeavesThePage()
{
    const QString original = QStringLiteral("<title/><body></title><style>");
    QString page = original;
    whenModalShown<TfrmDocProps>([](TfrmDocProps *form) {
        form->txtTitle->setText(QStringLiteral("New"));
        form->setColors(colors(RGBToColor(0, 0, 0x80), ColorValues::White, ColorValues::Blue, ColorValues::Blue));
        form->btnOK->click();
    });
    // The routine returns true, yet neither change is applied; the single message says the page
    // was left unchanged.
    QVERIFY(ExecuteDocProps(page, QString()));
    QCOMPARE(page, original);
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(m_prompts.messages().first().text.contains(QStringLiteral("left unchanged")));
}

void TestDocPropsDialog::fieldsMode()
{
    const QString document = m_files->filePath(QStringLiteral("page.html"));
    const QString picture = m_files->filePath(QStringLiteral("art/back.png"));
    QVERIFY(QDir().mkpath(m_files->filePath(QStringLiteral("art"))));
    // The file holds three bytes and is no real PNG. Only its path matters here.
    QVERIFY(writeFile(picture, "png"));

    // Each colour arrives in a different spelling: an empty value, a value with '#', one without
    // it ("0000FF"), and a colour name ("purple"). On OK, all four come back as "#RRGGBB"; for
    // example, "purple" becomes "#800080".
    QString background = QStringLiteral("#112233");
    QString text;
    QString image = QStringLiteral("old.gif");
    QString title = QStringLiteral("Title");
    QString visited = QStringLiteral("purple");
    QString link = QStringLiteral("0000FF");
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        // An empty colour starts black.
        QCOMPARE(form->colors(), colors(RGBToColor(0x11, 0x22, 0x33), ColorValues::Black, ColorValues::Blue,
                                        RGBToColor(0x80, 0, 0x80)));
        QCOMPARE(form->txtImage->text(), QStringLiteral("old.gif"));
        // A relative image name is resolved against the document's folder: "old.gif" becomes the
        // case folder plus "/old.gif".
        QCOMPARE(form->imagePath(), m_files->path() + QStringLiteral("/old.gif"));
        form->btnOK->click();
    });
    QVERIFY(ExecuteDocPropsFields(document, background, text, image, title, visited, link));
    QCOMPARE(background, QStringLiteral("#112233"));
    QCOMPARE(text, QStringLiteral("#000000"));
    QCOMPARE(link, QStringLiteral("#0000FF"));
    QCOMPARE(visited, QStringLiteral("#800080"));
    QCOMPARE(image, QStringLiteral("old.gif"));
    QCOMPARE(title, QStringLiteral("Title"));

    // A chosen picture goes out relative to the document; without a document as its path.
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        form->choosePicture(picture);
        form->txtTitle->setText(QStringLiteral("Other"));
        form->btnOK->click();
    });
    QVERIFY(ExecuteDocPropsFields(document, background, text, image, title, visited, link));
    QCOMPARE(image, QStringLiteral("art/back.png"));
    QCOMPARE(title, QStringLiteral("Other"));
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        form->choosePicture(picture);
        form->btnOK->click();
    });
    // With no document path there is no folder to be relative to, so the full picture path is
    // handed back.
    QVERIFY(ExecuteDocPropsFields(QString(), background, text, image, title, visited, link));
    QCOMPARE(image, picture);

    // Cancel hands nothing back.
    const QString before = background;
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        form->setColors(colors(1, 2, 3, 4));
        form->btnCancel->click();
    });
    // After Cancel, the routine returns false and none of the in-out strings are overwritten.
    QVERIFY(!ExecuteDocPropsFields(document, background, text, image, title, visited, link));
    QCOMPARE(background, before);
}

// ---- colour schemes and preview -------------------------------------------------------------

void TestDocPropsDialog::schemes()
{
    // A scheme file already in the program folder is listed.
    QVERIFY(writeFile(ProgramFolder + QStringLiteral("Ocean.tcs"), QByteArray::fromHex("00008000ffff")));
    // The scheme list is filled when the form is built, so Ocean.tcs has to exist first. Index 0
    // is the fixed "(Default)" entry, and Save and Delete are disabled while it is selected.
    TfrmDocProps form;
    QCOMPARE(form.cbSchemes->count(), 2);
    QCOMPARE(form.cbSchemes->itemText(0), QStringLiteral("(Default)"));
    QCOMPARE(form.cbSchemes->itemText(1), QStringLiteral("Ocean"));
    QCOMPARE(form.cbSchemes->currentIndex(), 0);
    QVERIFY(!form.btnSaveScheme->isEnabled());
    QVERIFY(!form.btnDeleteScheme->isEnabled());

    // A short file sets the whole colours it holds and leaves the others.
    form.setColors(colors(1, 2, 3, 4));
    // The test expects the background to come from the file while text, link and visited keep the
    // values 2, 3 and 4 set just before.
    form.chooseScheme(1);
    QCOMPARE(form.colors(), colors(RGBToColor(0, 0, 0x80), 2, 3, 4));
    QVERIFY(form.btnSaveScheme->isEnabled());
    QVERIFY(form.btnDeleteScheme->isEnabled());
    form.chooseScheme(0);
    // Choosing the default entry resets the colours to a default-constructed BodyColors, whatever
    // was set before.
    QCOMPARE(form.colors(), DocProps::BodyColors());

    // Save As: the name is listed as typed and stored without the colon.
    const DocProps::BodyColors dusk =
        colors(RGBToColor(0x20, 0x10, 0), ColorValues::White, RGBToColor(255, 128, 0), RGBToColor(128, 64, 0));
    form.setColors(dusk);
    // Worked example: the listed name "Dusk: warm" becomes the file "Dusk warm.tcs". The colon is
    // dropped and the space after it is kept.
    m_prompts.queueInput(true, QStringLiteral("Dusk: warm"));
    form.saveSchemeAs();
    QCOMPARE(m_prompts.inputs().size(), 1);
    QCOMPARE(m_prompts.inputs().first().caption, QStringLiteral("Save Scheme As"));
    QCOMPARE(m_prompts.inputs().first().prompt, QStringLiteral("Enter the Name of the Scheme to be Saved"));
    // Three entries after the save: "(Default)", "Ocean" and the new "Dusk: warm", which becomes
    // the current entry.
    QCOMPARE(form.cbSchemes->count(), 3);
    QCOMPARE(form.cbSchemes->currentText(), QStringLiteral("Dusk: warm"));
    const QString duskFile = ProgramFolder + QStringLiteral("Dusk warm.tcs");
    DocProps::BodyColors stored;
    QVERIFY(DocProps::ReadSchemeFile(duskFile, stored));
    QCOMPARE(stored, dusk);

    // Save writes the current colours into the selected scheme.
    form.setColors(colors(5, 6, 7, 8));
    form.saveScheme();
    QVERIFY(DocProps::ReadSchemeFile(duskFile, stored));
    QCOMPARE(stored, colors(5, 6, 7, 8));

    // A scheme whose file has gone changes nothing when chosen.
    QVERIFY(QFile::remove(ProgramFolder + QStringLiteral("Ocean.tcs")));
    // Ocean is still listed at index 1 even though its file was just removed. Choosing it leaves
    // the colours at 5, 6, 7, 8 rather than clearing them.
    form.chooseScheme(1);
    QCOMPARE(form.colors(), colors(5, 6, 7, 8));

    // Delete asks; No keeps it, Yes removes entry and file and selects the default.
    form.chooseScheme(2);
    m_prompts.queueAnswer(PromptAnswer::No);
    form.deleteScheme();
    QVERIFY(QFile::exists(duskFile));
    // The question quotes the listed name, colon included, not the file name.
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("Delete the \"Dusk: warm\" Color Scheme?"));
    m_prompts.queueAnswer(PromptAnswer::Yes);
    form.deleteScheme();
    QVERIFY(!QFile::exists(duskFile));
    QCOMPARE(form.cbSchemes->count(), 2);
    QCOMPARE(form.cbSchemes->currentIndex(), 0);
    // Deleting moves the selection to the default entry but does not reset the colours, unlike
    // choosing that entry.
    QCOMPARE(form.colors(), colors(5, 6, 7, 8));

    // The default entry is never saved over or deleted.
    const int asked = int(m_prompts.messages().size());
    form.saveScheme();
    form.deleteScheme();
    QCOMPARE(int(m_prompts.messages().size()), asked);
    QCOMPARE(form.cbSchemes->count(), 2);

    // A cancelled or empty name saves nothing.
    m_prompts.queueInput(false, QStringLiteral("Ignored"));
    form.saveSchemeAs();
    m_prompts.queueInput(true, QString());
    form.saveSchemeAs();
    QCOMPARE(form.cbSchemes->count(), 2);
    // Neither attempt creates a file, as the name count read from ProgramFolder shows.
    QCOMPARE(DocProps::SchemeNames(ProgramFolder).size(), 1);
}

void TestDocPropsDialog::previewShowsColoursAndPicture()
{
    const QString picture = m_files->filePath(QStringLiteral("tile.png"));
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    QVERIFY(tile.save(picture));

    TfrmDocProps form;
    // The page's own colours are drawn as soon as the page is set: the green background on the
    // root frame, and the blue text on the sample sentence.
    form.setPage(QStringLiteral("<title>T</title><body bgcolor=\"#008000\" text=\"#0000FF\">"),
                 m_files->filePath(QStringLiteral("p.html")));
    QTextDocument *shown = form.htmlPreview->document();
    QCOMPARE(shown->rootFrame()->frameFormat().background().color(), QColor(0, 128, 0));
    QVERIFY(form.htmlPreview->toPlainText().startsWith(QStringLiteral("Page Text will look like this!")));
    QTextCursor cursor(shown);
    // The format read at position 2 is that of the second character of the sample sentence, inside
    // the coloured text.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 0, 255));

    // Colours chosen later redraw it.
    form.setColors(colors(RGBToColor(255, 255, 0), RGBToColor(0, 128, 0), 0, 0));
    QCOMPARE(shown->rootFrame()->frameFormat().background().color(), QColor(255, 255, 0));
    cursor = QTextCursor(shown);
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 128, 0));

    // A picture lies over the page's background, read from its file.
    form.choosePicture(picture);
    QCOMPARE(form.previewPicture(), picture);
    QCOMPARE(shown->rootFrame()->frameFormat().background().style(), Qt::TexturePattern);
    // The texture is read back from the frame format, and its pixel (0, 0) must be the tile's red,
    // which shows that the file itself was loaded.
    const QImage drawn = shown->rootFrame()->frameFormat().background().textureImage();
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn.pixelColor(0, 0), QColor(Qt::red));

    // The page's own value, relative to its folder, is found too; a name that is nowhere
    // leaves the preview without a picture.
    form.setPage(QStringLiteral("<body background=\"tile.png\">"), m_files->filePath(QStringLiteral("p.html")));
    QCOMPARE(form.previewPicture(), picture);
    form.txtImage->setText(QStringLiteral("missing.png"));
    QCOMPARE(form.previewPicture(), QString());
}

// ---- the command ----------------------------------------------------------------------------

void TestDocPropsDialog::commandInCodeViewIsOneUndoStep()
{
    QWidget window;
    // The window owns the memo. DocumentList gets no visual editor, so the opened file can only be
    // in the code view.
    auto *memo = new TSynMemo(&window);
    DocumentList documents(memo, nullptr, &window);
    const QString file = m_files->filePath(QStringLiteral("c.html"));
    const QByteArray original = "<html>\r\n<head><title>A</title></head>\r\n<body>\r\n<p>one</p>\r\n</body>\r\n</html>";
    QVERIFY(writeFile(file, original));
    QVERIFY(documents.DocumentOpen(file));
    QCOMPARE(documents.ActiveView(), int(DocumentList::CodeView));
    const QString before = memo->Text();

    CommandHost host;
    host.documents = &documents;
    host.editor = memo;
    host.window = &window;
    host.page = [] { return ViewPage::Code; };
    CommandDispatcher dispatcher;
    RegisterFileCommands(dispatcher, host);
    // RegisterFileCommands must have bound a handler to 21003 before it is dispatched below.
    QVERIFY(dispatcher.hasHandler(21003));

    // Cancelled: the text is untouched.
    whenModalShown<TfrmDocProps>([](TfrmDocProps *form) { form->btnCancel->click(); });
    // MenuCommand returns true after a cancelled dialog as well; only the unchanged text shows
    // that nothing happened.
    QVERIFY(dispatcher.MenuCommand(21003, QString(), QString()));
    QCOMPARE(memo->Text(), before);

    // Worked example: "one" starts at 50, so the caret goes to 51. The title keeps its length, and
    // ` bgcolor="#FFEEDD"` adds 18 characters before the caret, so afterwards "one" starts at 68
    // and the caret must be at 69.
    memo->setSelStart(int(before.indexOf(QStringLiteral("one"))) + 1);
    whenModalShown<TfrmDocProps>([](TfrmDocProps *form) {
        form->txtTitle->setText(QStringLiteral("B"));
        form->setColor(DocProps::BackgroundField, RGBToColor(0xFF, 0xEE, 0xDD));
        form->btnOK->click();
    });
    QVERIFY(dispatcher.MenuCommand(21003, QString(), QString()));
    const QString after = QStringLiteral("<html>\r\n<head><title>B</title></head>\r\n<body bgcolor=\"#FFEEDD\">"
                                         "\r\n<p>one</p>\r\n</body>\r\n</html>");
    QCOMPARE(memo->Text(), after);
    // Nothing is left selected; the caret stays before "one".
    QCOMPARE(memo->SelLength(), 0);
    QCOMPARE(memo->SelStart(), int(after.indexOf(QStringLiteral("one"))) + 1);
    // A single Undo restores the original text, which shows that the title and body changes form
    // one undo step.
    memo->Undo();
    QCOMPARE(memo->Text(), before);
}

// The command in the code view, on a page that sets some body attributes: only what the
// user set in the dialog is written, each attribute the page had stays as written.
void TestDocPropsDialog::onlyWhatWasSetIsWritten_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("body");
    // The body mixes an unquoted value, a short "#00f" and a class attribute. Attributes the user
    // left alone must come back exactly as written.
    const QString page = QStringLiteral("<body bgcolor=white link=\"#00f\" class=\"x\">");
    QTest::newRow("nothing") << "none" << page;
    // A changed attribute is replaced where it stood, as a quoted "#RRGGBB"; 0x10, 0x20, 0x30
    // become "#102030".
    QTest::newRow("background colour") << "background"
                                       << "<body bgcolor=\"#102030\" link=\"#00f\" class=\"x\">";
    // An attribute the page lacked is appended after the last existing one.
    QTest::newRow("text colour, absent before") << "text"
                                                << "<body bgcolor=white link=\"#00f\" class=\"x\" text=\"#102030\">";
    QTest::newRow("link colour") << "link"
                                 << "<body bgcolor=white link=\"#102030\" class=\"x\">";
    QTest::newRow("visited colour") << "visited"
                                    << "<body bgcolor=white link=\"#00f\" class=\"x\" vlink=\"#102030\">";
    QTest::newRow("picture") << "picture"
                             << "<body bgcolor=white link=\"#00f\" class=\"x\" background=\"tile.gif\">";
    // A title change alone leaves the body tag untouched.
    QTest::newRow("title only") << "title" << page;
}

void TestDocPropsDialog::onlyWhatWasSetIsWritten()
{
    QFETCH(QString, action);
    QFETCH(QString, body);
    QWidget window;
    auto *memo = new TSynMemo(&window);
    DocumentList documents(memo, nullptr, &window);
    const QString file = m_files->filePath(QStringLiteral("only.html"));
    // The file uses LF line breaks, while the expected memo text below has CRLF at the same
    // places.
    QVERIFY(writeFile(file, "<html><head><title>T</title></head>\n"
                            "<body bgcolor=white link=\"#00f\" class=\"x\">\n<p>text</p></body></html>"));
    const QString picture = m_files->filePath(QStringLiteral("tile.gif"));
    // The picture sits beside the page, so the expected background value is the bare name
    // "tile.gif".
    QVERIFY(writeFile(picture, "GIF89a"));
    QVERIFY(documents.DocumentOpen(file));
    CommandHost host;
    host.documents = &documents;
    host.editor = memo;
    host.window = &window;
    host.page = [] { return ViewPage::Code; };
    CommandDispatcher dispatcher;
    RegisterFileCommands(dispatcher, host);

    const ColorValue chosen = RGBToColor(0x10, 0x20, 0x30);
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        if (action == QLatin1String("background"))
            form->setColor(DocProps::BackgroundField, chosen);
        else if (action == QLatin1String("text"))
            form->setColor(DocProps::TextField, chosen);
        else if (action == QLatin1String("link"))
            form->setColor(DocProps::LinkField, chosen);
        else if (action == QLatin1String("visited"))
            form->setColor(DocProps::VisitedField, chosen);
        else if (action == QLatin1String("picture"))
            form->choosePicture(picture);
        else if (action == QLatin1String("title"))
            form->txtTitle->setText(QStringLiteral("U"));
        form->btnOK->click();
    });
    QVERIFY(dispatcher.MenuCommand(21003, QString(), QString()));
    const QString title = action == QLatin1String("title") ? QStringLiteral("U") : QStringLiteral("T");
    QCOMPARE(memo->Text(), QStringLiteral("<html><head><title>") + title + QStringLiteral("</title></head>\r\n") +
                               body + QStringLiteral("\r\n<p>text</p></body></html>"));
    QCOMPARE(memo->SelLength(), 0);
}

// Each colour button shows the colour that goes into the page, as a filled swatch and as
// its "#RRGGBB" text, when the page is read and after a colour is chosen.
void TestDocPropsDialog::swatchesShowWhatIsWritten()
{
    const auto swatchColor = [](QPushButton *button) {
        // The swatch colour is read from the centre pixel of the icon drawn at the button's icon
        // size, away from any border the icon may have.
        const QImage image = button->icon().pixmap(button->iconSize()).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    TfrmDocProps form;
    // Only the text colour comes from the page; the other three buttons must show the defaults in
    // the same "#RRGGBB" form that would be written.
    form.setPage(QStringLiteral("<body text=\"#333333\">"), QString());
    const DocProps::BodyColors shown = form.colors();
    const QList<std::pair<QPushButton *, ColorValue>> buttons = {{form.btnBackground, shown.background},
                                                                 {form.btnText, shown.text},
                                                                 {form.btnLink, shown.link},
                                                                 {form.btnVisited, shown.visited}};
    for (const auto &[button, color] : buttons) {
        QCOMPARE(button->text(), ColorToHTML(color));
        // QColor::name gives lower-case hex, so it is upper-cased before being compared with
        // ColorToHTML.
        QCOMPARE(swatchColor(button).name(QColor::HexRgb).toUpper(), ColorToHTML(color));
        QVERIFY(!button->accessibleName().isEmpty());
    }
    QCOMPARE(form.btnLink->text(), QStringLiteral("#0000FF"));
    QCOMPARE(form.btnText->text(), QStringLiteral("#333333"));

    form.setColor(DocProps::LinkField, RGBToColor(0x12, 0x34, 0x56));
    QCOMPARE(form.btnLink->text(), QStringLiteral("#123456"));
    QCOMPARE(swatchColor(form.btnLink), QColor(0x12, 0x34, 0x56));
}

void TestDocPropsDialog::commandInVisualView()
{
    QWidget window;
    auto *memo = new TSynMemo(&window);
    auto *visual = new FakeVisualEditor(&window);
    DocumentList documents(memo, visual, &window);
    const QString file = m_files->filePath(QStringLiteral("v.html"));
    QVERIFY(writeFile(file,
                      "<html><head><title>Old</title></head>"
                      "<body bgcolor=\"#FF0000\" alink=\"#00FF00\" background=\"bg.gif\"><p>hi</p></body></html>"));
    // StartDesignMode is set only around DocumentOpen, so this document opens in the visual view.
    // It is reset at once so that it cannot affect later opens.
    StartDesignMode = true;
    QVERIFY(documents.DocumentOpen(file));
    StartDesignMode = false;
    QCOMPARE(documents.ActiveView(), int(DocumentList::VisualView));

    CommandHost host;
    host.documents = &documents;
    host.editor = memo;
    host.window = &window;
    host.page = [] { return ViewPage::Visual; };
    CommandDispatcher dispatcher;
    RegisterFileCommands(dispatcher, host);

    bool shown = false;
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        shown = true;
        QCOMPARE(form->txtTitle->text(), QStringLiteral("Old"));
        // The dialog reads its values from the visual document. alink is not among them, which is
        // why it must survive unchanged below.
        QCOMPARE(form->colors(),
                 colors(RGBToColor(255, 0, 0), ColorValues::Black, ColorValues::Blue, RGBToColor(255, 0, 255)));
        QCOMPARE(form->txtImage->text(), QStringLiteral("bg.gif"));
        form->txtTitle->setText(QStringLiteral("New"));
        form->setColors(colors(ColorValues::White, RGBToColor(0x33, 0x33, 0x33), RGBToColor(0, 0, 0x99),
                               RGBToColor(0x66, 0, 0x66)));
        form->btnOK->click();
    });
    // Writes are cleared before each command, so the list afterwards holds only what that command
    // wrote.
    visual->clearWrites();
    QVERIFY(dispatcher.MenuCommand(21003, QString(), QString()));
    // QTRY_ waits are used because the visual path may show the dialog and apply the changes only
    // after events are processed.
    QTRY_VERIFY(shown);
    QTRY_COMPARE(visual->documentTitle(), QStringLiteral("New"));
    QCOMPARE(visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("bgcolor")), QStringLiteral("#FFFFFF"));
    QCOMPARE(visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("text")), QStringLiteral("#333333"));
    QCOMPARE(visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("link")), QStringLiteral("#000099"));
    QCOMPARE(visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("vlink")), QStringLiteral("#660066"));
    QCOMPARE(visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("background")), QStringLiteral("bg.gif"));
    QCOMPARE(visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("alink")), QStringLiteral("#00FF00"));
    QVERIFY(visual->isModified());
    // The picture nobody chose is not written again.
    for (const QString &write : visual->writes())
        QVERIFY2(!write.startsWith(QStringLiteral("body background=")), qPrintable(write));

    // Only the one colour changed: only it is written.
    visual->clearWrites();
    shown = false;
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        shown = true;
        form->setColor(DocProps::TextField, RGBToColor(0x44, 0x44, 0x44));
        form->btnOK->click();
    });
    QVERIFY(dispatcher.MenuCommand(21003, QString(), QString()));
    QTRY_VERIFY(shown);
    // The write format is "tag attribute=value" with no quotes. Exactly one entry shows that
    // untouched fields are not rewritten.
    QTRY_COMPARE(visual->writes(), QStringList{QStringLiteral("body text=#444444")});

    // Cancel writes nothing.
    visual->clearWrites();
    shown = false;
    whenModalShown<TfrmDocProps>([&](TfrmDocProps *form) {
        shown = true;
        form->btnCancel->click();
    });
    QVERIFY(dispatcher.MenuCommand(21003, QString(), QString()));
    QTRY_VERIFY(shown);
    QCOMPARE(visual->writes(), QStringList());
}

void TestDocPropsDialog::commandOnTheMainWindow()
{
    // Each enabled-state check below is preceded by UpdateCommandStates, so the action's state
    // reflects the document list at that moment.
    const auto window = makeWindow();
    QVERIFY(window);
    QAction *properties = window->bars().action(QStringLiteral("miDocumentProperties"));
    QVERIFY(properties);
    window->UpdateCommandStates();
    QVERIFY(!properties->isEnabled()); // no document

    // A blank new document is expected to contain a body tag, which the command needs to write the
    // colours into.
    newBlank(window.get());
    window->UpdateCommandStates();
    QVERIFY(properties->isEnabled());
    const CommandHost host = commandHostFor(*window);
    QVERIFY(host.editor->Text().contains(QStringLiteral("<body")));

    whenModalShown<TfrmDocProps>([](TfrmDocProps *form) {
        form->setColors(colors(RGBToColor(0, 0, 0x80), ColorValues::White, ColorValues::Blue, ColorValues::Blue));
        form->btnOK->click();
    });
    properties->trigger();
    // QTRY_VERIFY waits because the triggered action may apply the dialog's result only after
    // events are processed.
    QTRY_VERIFY(host.editor->Text().contains(QStringLiteral("bgcolor=\"#000080\"")));
    QVERIFY(host.editor->Text().contains(QStringLiteral("text=\"#FFFFFF\"")));
}

TESSALINE_TEST_MAIN(TestDocPropsDialog, QApplication)
#include "tst_docpropsdialog.moc"
