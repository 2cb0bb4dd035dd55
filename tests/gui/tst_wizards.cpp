// The quick-start wizard and the frame designer on an offscreen main window: a new page
// from the wizard, a frameset at the caret, and the wizard's colour schemes and picture
// choice, shared with the page-properties dialog.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "authoring/ColorPickerButton.h"
#include "authoring/FrameDesForm.h"
#include "shell/CommandDialogs.h"
#include "shell/DocumentList.h"
#include "shell/PictureFiles.h"
#include "shell/SynMemo.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/DocPropText.h"
#include "sitetools/QuickStart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

namespace
{

// Every open dialog returns files as given, so an empty list acts as a cancel. asked counts how
// many times the dialog was opened.
class ScriptedFiles : public CommandDialogs
{
public:
    QStringList files;
    int asked = 0;
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        ++asked;
        return files;
    }
};

// The whole file, or an empty array when the file cannot be opened, so a missing file compares as
// empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// m_dialogs is installed as the dialog provider for each case in init(). m_window holds the case's
// window until cleanup() drops it.
class TestWizards : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void quickStartOpensNewPage_data();
    void quickStartOpensNewPage();
    void quickStartCancelledOpensNothing();
    void frameDesignerInsertsFrameset();
    void frameDesignerGoesBeforeABodyWithContent();
    void frameDesignerRefusedSizeKeepsLists();
    void schemesSharedWithPageProperties();
    void schemeSaveAsDeleteAndFailures();
    void pictureChoice();

private:
    void trigger(const char *name);

    ScriptedFiles m_dialogs;
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestWizards::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestWizards::init()
{
    startCase();
    // If the fixture's start failed, the dialogs are not installed, and the case stops there.
    if (QTest::currentTestFailed())
        return;
    m_dialogs.files.clear();
    m_dialogs.asked = 0;
    setCommandDialogs(&m_dialogs);
}

void TestWizards::cleanup()
{
    // Pending modal watchers go first, so none can fire on a later case's dialogs. The window is
    // dropped before the dialog provider is removed, and endCase() runs last.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

void TestWizards::trigger(const char *name)
{
    QAction *action = m_window->bars().action(QString::fromLatin1(name));
    QVERIFY2(action, name);
    // Triggering a disabled QAction does nothing, so the check fails the case instead of letting
    // it pass silently.
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

void TestWizards::quickStartOpensNewPage_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("preview off") << false;
    QTest::newRow("preview on") << true;
}

void TestWizards::quickStartOpensNewPage()
{
    QFETCH(bool, preview);
    // A scheme saved beforehand, as the page-properties dialog writes it.
    DocProps::BodyColors scheme;
    // Written under the name "Night" into the program folder before the window exists, so that the
    // wizard lists it.
    scheme.background = RGBToColor(0x11, 0x22, 0x33);
    scheme.text = RGBToColor(0xEE, 0xEE, 0xEE);
    scheme.link = RGBToColor(0xFF, 0xCC, 0x00);
    scheme.visited = RGBToColor(0xCC, 0x99, 0x00);
    QVERIFY(DocProps::WriteSchemeFile(DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Night")), scheme));

    m_window = makeWindow();
    QVERIFY(m_window);
    const int before = m_window->documents()->DocumentCount();
    // The callback fills the wizard while it is shown modally. trigger() returns after the wizard
    // closes, so the checks that follow see the new document.
    whenModalShown<TfrmQuickStart>([&](TfrmQuickStart *wizard) {
        wizard->txtTitle->setText(QStringLiteral("My Page"));
        const int night = wizard->cboScheme->findText(QStringLiteral("Night"));
        // Index 0 is "(Default)", so a saved scheme always sits above it.
        QVERIFY(night > 0);
        wizard->chooseScheme(night);
        // A saved scheme enables Save and Delete; "(Default)" disables them, as the scheme case
        // below checks.
        QVERIFY(wizard->btnSave->isEnabled() && wizard->btnDelete->isEnabled());
        wizard->chkHover->setChecked(true);
        wizard->chkPageRedirect->setChecked(true);
        // The redirect address field is enabled only once the redirect box is ticked.
        QVERIFY(wizard->txtRedirectURL->isEnabled());
        wizard->txtRedirectURL->setText(QStringLiteral("next.html"));
        wizard->chkCustomScrollbars->setChecked(true);
        QCOMPARE(wizard->cboSBType->currentText(), QStringLiteral("Basic"));
        // The scrollbar type starts at Basic. Index 2 enables the shadow colour, which the page
        // then writes as scrollbar-darkshadow-color.
        wizard->cboSBType->setCurrentIndex(2);
        QVERIFY(wizard->cpbShadowColor->isEnabled());
        wizard->chkOnDemand->setChecked(preview);
        // The preview shows the scheme's colours.
        QVERIFY(wizard->htmlPreview->toHtml().contains(QStringLiteral("#ffcc00"), Qt::CaseInsensitive));
        wizard->btnOK->click();
    });
    trigger("miQuickStart");
    DocumentList *documents = m_window->documents();
    QCOMPARE(documents->DocumentCount(), before + 1);
    const QString text = m_window->SynEditor->Text();
    QVERIFY(text.contains(QStringLiteral("<title>My Page</title>\r\n")));
    // The redirect uses a delay of 5 with the typed address.
    QVERIFY(text.contains(QStringLiteral("<meta http-equiv=\"refresh\" content=\"5; url=next.html\">")));
    QVERIFY(text.contains(QStringLiteral("  <style> \r\n")));
    QVERIFY(text.contains(QStringLiteral("scrollbar-darkshadow-color")));
    // The body colours come from the Night scheme, written in upper-case hex. The active-link
    // colour #FF0000 is not part of the scheme.
    QVERIFY(
        text.contains(QStringLiteral("<body bgcolor=\"#112233\" text=\"#EEEEEE\" link=\"#FFCC00\" vlink=\"#CC9900\" "
                                     "alink=\"#FF0000\">")));
    // Every line break in the page is CRLF; no bare LF is allowed.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // The caret waits in the body, ready for typing.
    const int caret = m_window->SynEditor->SelStart() - 1;
    QVERIFY(caret > text.indexOf(QStringLiteral("<body")) && caret <= text.indexOf(QStringLiteral("</body>")));
    // The new document's SplitPreview follows the wizard's preview box.
    QCOMPARE(documents->DocumentGet(-1)->SplitPreview, preview);
}

void TestWizards::quickStartCancelledOpensNothing()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    const int before = m_window->documents()->DocumentCount();
    bool escapeKept = false;
    whenModalShown<TfrmQuickStart>([&](TfrmQuickStart *wizard) {
        QTest::keyClick(wizard, Qt::Key_Escape); // Escape does not close this window
        escapeKept = wizard->isVisible();
        // Only Cancel closes the wizard, and no document is added.
        wizard->btnCancel->click();
    });
    trigger("miQuickStart");
    QVERIFY(escapeKept);
    QCOMPARE(m_window->documents()->DocumentCount(), before);
}

void TestWizards::frameDesignerInsertsFrameset()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    newBlank(m_window.get());
    const QString page = QStringLiteral("<html>\r\n<body>\r\n</body>\r\n</html>");
    m_window->SynEditor->setText(page);
    // indexOf plus one, in the 1-based count, puts the caret at the start of "<body>".
    m_window->SynEditor->setSelStart(int(page.indexOf(QStringLiteral("<body>"))) + 1);
    // Updates the command states for the new text and caret, so the designer item is enabled when
    // trigger() checks it.
    m_window->UpdateCommandStates();
    whenModalShown<TfrmFrameDes>([](TfrmFrameDes *designer) {
        // Style index 1 gives the nested framesets checked below: an outer one with rows "10%,*"
        // and an inner one with cols "30%,*".
        designer->cboFrameStyle->setCurrentIndex(1);
        designer->selectFrame(FrameModel::Left);
        QVERIFY(designer->cboFrameWidth->isEnabled());
        designer->cboFrameWidth->setCurrentIndex(designer->cboFrameWidth->findText(QStringLiteral("30 %")));
        // The name field is cleared first, so the typed "menu" replaces whatever name it held.
        designer->txtFrameName->setText(QString());
        QTest::keyClicks(designer->txtFrameName, QStringLiteral("menu"));
        QTest::keyClicks(designer->txtFrameURL, QStringLiteral("menu.html"));
        // Unticked, it writes noresize on the menu frame.
        designer->chkResize->setChecked(false);
        designer->selectFrame(FrameModel::Right);
        // The right frame shows the 70 % left over by the left frame's 30 %.
        QCOMPARE(designer->cboFrameWidth->currentText(), QStringLiteral("70 %"));
        QTest::keyClicks(designer->txtFrameName, QStringLiteral("main"));
        designer->btnOK->click();
    });
    trigger("miFrameDesigner");
    const QString text = m_window->SynEditor->Text();
    // The menu frame keeps the default margins of 10 and scrolling auto. Its border is 0, as is
    // the frameset's.
    QVERIFY2(text.contains(QStringLiteral("        <frameset cols=\"30%,*\" border=\"0\">\r\n"
                                          "        <frame name=\"menu\" src=\"menu.html\" marginwidth=\"10\" "
                                          "marginheight=\"10\" scrolling=\"auto\" frameborder=\"0\" noresize>\r\n"
                                          "        <frame name=\"main\" src=\"\"")),
             qPrintable(text));
    // The empty body was replaced by the frameset.
    QVERIFY2(text.startsWith(QStringLiteral("<html>\r\n<frameset rows=\"10%,*\" border=\"0\">\r\n")), qPrintable(text));
    // The page ends with the inner and outer framesets closed, then </html>.
    QVERIFY(text.endsWith(QStringLiteral("    </frameset>\r\n</frameset>\r\n</html>")));
    QVERIFY(!text.contains(QStringLiteral("<body")));
    QVERIFY(!text.contains(QStringLiteral("<!--")));
    // In the 1-based count, indexOf plus one is the CR before </html>, so the caret sits right
    // after the outer frameset.
    QCOMPARE(m_window->SynEditor->SelStart(), int(text.indexOf(QStringLiteral("\r\n</html>"))) + 1);
    // One Undo restores the original page, so the replacement is a single undo step.
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), page);
}

void TestWizards::frameDesignerGoesBeforeABodyWithContent()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    newBlank(m_window.get());
    // The body has content, so it is kept whole after the inserted frameset.
    const QString head = QStringLiteral("<html>\r\n<head><title>t</title></head>\r\n");
    const QString body = QStringLiteral("<body>\r\n<p>Shown without frames</p>\r\n</body>\r\n</html>");
    m_window->SynEditor->setText(head + body);
    // Wherever the caret is.
    m_window->SynEditor->setSelStart(int((head + body).indexOf(QStringLiteral("frames"))) + 1);
    m_window->UpdateCommandStates();
    QString frameset;
    whenModalShown<TfrmFrameDes>([&frameset](TfrmFrameDes *designer) {
        // Built from the designer's own model while it is open, so the expected text matches the
        // frameset the designer writes.
        frameset = BuildFramesetHtml(designer->model());
        designer->btnOK->click();
    });
    trigger("miFrameDesigner");
    QCOMPARE(m_window->SynEditor->Text(), head + frameset + body);
    // The caret ends right after the frameset, with no selection.
    QCOMPARE(m_window->SynEditor->SelStart(), int((head + frameset).size()) + 1);
    QCOMPARE(m_window->SynEditor->SelLength(), 0);
}

void TestWizards::frameDesignerRefusedSizeKeepsLists()
{
    TfrmFrameDes designer;
    // A designer made on its own starts in the four-frame style, with the width list disabled.
    QCOMPARE(designer.cboFrameHeight->count(), 8); // 10 % to 80 % in the four-frame style
    QVERIFY(!designer.cboFrameWidth->isEnabled());
    designer.cboFrameHeight->setCurrentIndex(designer.cboFrameHeight->findText(QStringLiteral("30 %")));
    // The 30 % pick does not reach the Left frame, which keeps a height of 60.
    QCOMPARE(designer.model().frame(FrameModel::Left).height, 60);
    designer.selectFrame(FrameModel::Left);
    // Selecting Left shows 60 % in the height list.
    QCOMPARE(designer.cboFrameHeight->currentText(), QStringLiteral("60 %"));
    designer.chkBorder->setChecked(true);
    QVERIFY(designer.spnBorder->isEnabled());
    designer.spnBorder->setValue(4);
    // The border width goes to the selected frame's model.
    QCOMPARE(designer.model().frame(FrameModel::Left).borderWidth, 4);
    designer.chkBorder->setChecked(false);
    // Unticking the border disables the width box again.
    QVERIFY(!designer.spnBorder->isEnabled());
}

void TestWizards::schemesSharedWithPageProperties()
{
    // Saved in the wizard, listed and read by the page-properties dialog.
    {
        TfrmQuickStart wizard;
        wizard.show();
        wizard.cpbBackground->setColor(RGBToColor(0x01, 0x02, 0x03));
        // The queued input answers the name prompt that saveSchemeAs() shows.
        m_prompts.queueInput(true, QStringLiteral("Shared"));
        wizard.saveSchemeAs();
        QCOMPARE(wizard.cboScheme->currentText(), QStringLiteral("Shared"));
    }
    const QString file = DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Shared"));
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(DocProps::SchemeNames(ProgramFolder).contains(QStringLiteral("Shared")));
    DocProps::BodyColors read;
    QVERIFY(DocProps::ReadSchemeFile(file, read));
    QCOMPARE(read.background, RGBToColor(0x01, 0x02, 0x03));
    // Colours not set in the wizard are saved as they were; text stays black.
    QCOMPARE(read.text, ColorValues::Black);

    // A short file, as another program might leave: only the colours it holds change, and
    // the active-link colour is never part of a scheme.
    QFile shortFile(DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Short")));
    // A five-byte file, shorter than a saved scheme, under the name "Short".
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    const char bytes[] = {0x33, 0x22, 0x11, 0x00, 0x01};
    shortFile.write(bytes, sizeof bytes);
    shortFile.close();
    TfrmQuickStart wizard;
    wizard.show();
    wizard.cpbText->setColor(RGBToColor(0x44, 0x44, 0x44));
    wizard.cpbActive->setColor(RGBToColor(0x55, 0x55, 0x55));
    // Choosing Short sets the background from the file. The text colour and the active-link colour
    // keep the values set by hand.
    wizard.chooseScheme(wizard.cboScheme->findText(QStringLiteral("Short")));
    QCOMPARE(wizard.cpbBackground->color(), ColorValue(0x112233));
    QCOMPARE(wizard.cpbText->color(), RGBToColor(0x44, 0x44, 0x44));
    QCOMPARE(wizard.cpbActive->color(), RGBToColor(0x55, 0x55, 0x55));
    // "(Default)" gives back the wizard's own five colours, the active link too.
    wizard.chooseScheme(0);
    // The default visited colour comes back, and "(Default)" disables both Save and Delete.
    QCOMPARE(wizard.state().visited, RGBToColor(0x80, 0x00, 0x80));
    QCOMPARE(wizard.cpbActive->color(), ColorValues::Red);
    QVERIFY(!wizard.btnSave->isEnabled() && !wizard.btnDelete->isEnabled());
}

void TestWizards::schemeSaveAsDeleteAndFailures()
{
    TfrmQuickStart wizard;
    wizard.show();
    // Save As of an existing name asks, overwrites its file and leaves it listed once.
    m_prompts.queueInput(true, QStringLiteral("Twice"));
    wizard.saveSchemeAs();
    wizard.cpbLink->setColor(RGBToColor(0x00, 0x80, 0x00));
    m_prompts.queueInput(true, QStringLiteral("Twice"));
    m_prompts.queueAnswer(PromptAnswer::Yes);
    // The second save under "Twice" asks first; the queued Yes overwrites the file.
    wizard.saveSchemeAs();
    QCOMPARE(wizard.cboScheme->currentText(), QStringLiteral("Twice"));
    int listed = 0;
    for (int i = 0; i < wizard.cboScheme->count(); ++i)
        listed += wizard.cboScheme->itemText(i) == QLatin1String("Twice");
    QCOMPARE(listed, 1);
    DocProps::BodyColors read;
    QVERIFY(DocProps::ReadSchemeFile(DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Twice")), read));
    QCOMPARE(read.link, RGBToColor(0x00, 0x80, 0x00));

    // A name that strips to nothing is refused.
    const int count = wizard.cboScheme->count();
    // Cleared, so the message count below starts from zero.
    m_prompts.clear();
    // A name made only of characters that are stripped from file names leaves nothing, so nothing
    // is saved.
    m_prompts.queueInput(true, QStringLiteral("\"/:*"));
    wizard.saveSchemeAs();
    QCOMPARE(wizard.cboScheme->count(), count);
    // The refusal shows exactly one message, and the list keeps its count.
    QCOMPARE(m_prompts.messages().size(), 1);

    // Delete asks; No keeps it, Yes removes entry and file and selects "(Default)".
    const QString file = DocProps::SchemeFileName(ProgramFolder, QStringLiteral("Twice"));
    m_prompts.queueAnswer(PromptAnswer::No);
    wizard.deleteScheme();
    QVERIFY(QFileInfo::exists(file));
    m_prompts.queueAnswer(PromptAnswer::Yes);
    wizard.deleteScheme();
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(wizard.cboScheme->currentIndex(), 0);

    // A program folder where nothing can be written: a message, the list as it was.
    const QString saved = ProgramFolder;
    const QString blocker = m_files->filePath(QStringLiteral("not-a-folder"));
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    // The program folder is pointed at a plain file, so the scheme file cannot be created under
    // it.
    ProgramFolder = blocker + QLatin1Char('/');
    m_prompts.clear();
    const int before = wizard.cboScheme->count();
    m_prompts.queueInput(true, QStringLiteral("Nowhere"));
    wizard.saveSchemeAs();
    // Restored before the checks, since a failed QCOMPARE returns at once and would leave the
    // folder redirected for later cases.
    ProgramFolder = saved;
    QCOMPARE(wizard.cboScheme->count(), before);
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Error);
}

void TestWizards::pictureChoice()
{
    // The picture lives outside the working folder, so choosing it means copying it beside the
    // pages.
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("sky.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    TfrmQuickStart wizard;
    wizard.show();

    // A cancelled dialog copies nothing.
    m_dialogs.files.clear();
    // The empty list answers as a cancel. The dialog is asked once, the image field stays empty
    // and the working folder gains no file.
    wizard.btnBrowse->click();
    QCOMPARE(m_dialogs.asked, 1);
    QVERIFY(wizard.txtImage->text().isEmpty());
    QVERIFY(QDir(WorkingFolder).entryList(QDir::Files).isEmpty());

    // A different file of that name in the working folder: the user is asked. Kept, it
    // stays byte-identical and the picture is not taken (the page would show the other
    // one); replaced, it becomes the picture.
    const QString same = QDir(WorkingFolder).filePath(QStringLiteral("sky.png"));
    {
        QFile f(same);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Same name as the picture, different bytes.
        f.write("the user's own sky");
    }
    m_prompts.clear();
    // No keeps the user's file byte for byte and leaves the image field empty.
    m_prompts.queueAnswer(PromptAnswer::No);
    m_dialogs.files = {picture};
    wizard.btnBrowse->click();
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, ReplaceOtherFileCaption());
    QVERIFY(wizard.txtImage->text().isEmpty());
    QCOMPARE(bytesOf(same), QByteArray("the user's own sky"));
    m_prompts.queueAnswer(PromptAnswer::Yes);
    // Yes replaces the file with the picture's bytes and takes "sky.png" into the field; the
    // question is asked a second time.
    wizard.btnBrowse->click();
    QCOMPARE(m_prompts.messages().size(), 2);
    QCOMPARE(wizard.txtImage->text(), QStringLiteral("sky.png"));
    QCOMPARE(bytesOf(same), bytesOf(picture));

    // A new picture is copied beside the pages; one already there stays intact.
    const QString cloud = pictures.filePath(QStringLiteral("cloud.png"));
    QImage(2, 2, QImage::Format_RGB32).save(cloud);
    m_dialogs.files = {cloud};
    // A new name is copied into the working folder unchanged.
    wizard.btnBrowse->click();
    const QString copied = QDir(WorkingFolder).filePath(QStringLiteral("cloud.png"));
    QCOMPARE(bytesOf(copied), bytesOf(cloud));
    m_dialogs.files = {copied};
    const QByteArray before = bytesOf(copied);
    // Choosing the copy that is already in the working folder leaves its bytes as they were. The
    // preview now shows cloud.png.
    wizard.btnBrowse->click();
    QCOMPARE(bytesOf(copied), before);
    QVERIFY(wizard.htmlPreview->toHtml().contains(QStringLiteral("cloud.png")));
}

TESSALINE_TEST_MAIN(TestWizards, QApplication)
#include "tst_wizards.moc"
