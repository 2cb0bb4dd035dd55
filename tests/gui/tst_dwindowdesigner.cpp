// The DHTML window designer's window and its aids, without the web preview: the colour
// panel, the font and text dialogs, the debounced refresh, saving and opening designs and
// the questions about a changed design.

#include "DWindowTestSupport.h"
#include "LayoutProbes.h"
#include "ModalWatcher.h"
#include "Shots.h"
#include "TestSupport.h"

#include "authoring/ColorPanel.h"
#include "authoring/DWindowFontForm.h"
#include "authoring/EditTextForm.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/tsEditorConst.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace DWindowProbe;

// Each test function gets a fresh folder and fresh scripted prompts and dialogs from init();
// designers opened through open() are remembered and deleted in cleanup(), so none outlives its
// test.
class TestDWindowDesigner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colourPanelTransparentFiresOnce();
    void colourPanelRedFromDialog();
    void colourPanelCancelledDialogKeepsText();
    void fontStyleIndex_data();
    void fontStyleIndex();
    void fontDialogTakesChosenFont_data();
    void fontDialogTakesChosenFont();
    void escapeClosesTheInnermostWindowOnly_data();
    void escapeClosesTheInnermostWindowOnly();
    void textDialogKeepsLineBreaks();

    void opensWithDefaults();
    void refreshWaitsForQuiet();
    void emptiedNameComesBack();
    void nameAcceptsIdentifiersOnly();
    void saveAsWritesDesignAndScript();
    void savesPendingRefreshFirst();
    void refusesScriptName();
    void unwritableTargetKeepsNameAndFlags();
    void badFileChangesNothing();
    void reopenedTextComesBack();
    void closeAsksAboutChanges_data();
    void closeAsksAboutChanges();
    void newAsksAndResets();
    void eachDesignerHasItsOwnFolder();
    void pagesFitAndAreNamed();
    void fontButtonAppliesDialog();
    void editTextButtonKeepsLineBreaks();
    void browseButtonSetsPicture();

    void pausedNameStays_data();
    void pausedNameStays();
    void refusedNameIsToldWhenDone_data();
    void refusedNameIsToldWhenDone();
    void openStartsFromTheDefaults();
    void openAsksAboutChanges_data();
    void openAsksAboutChanges();
    void savingAsksBeforeReplacingAnotherLibrary_data();
    void savingAsksBeforeReplacingAnotherLibrary();
    void designDialogsStartInTheSamples();

private:
    TfrmDwindow *open();
    // The folder the design file dialogs are expected to start in, under the program's folder.
    static QString samplesFolder() { return AppPaths::programFolder() + QStringLiteral("/Samples"); }
    // A sample under the data folder: the reference for the files the designer copies beside a
    // saved design.
    static QString shippedSample(const char *name)
    {
        return AppPaths::dataFolder() + QStringLiteral("/Samples/") + QString::fromLatin1(name);
    }
    // A file that cannot be opened reads as "<missing>" instead of as empty bytes.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Owned here so that cleanup() can remove the folder after the designers that wrote into it
    // are gone.
    std::unique_ptr<QTemporaryDir> m_files;
    // Records every message asked for and hands back queued answers; the scope object below
    // installs it for as long as that object lives.
    ScriptedPrompts m_prompts;
    std::unique_ptr<ScopedPrompts> m_promptScope;
    // Scripted file and colour dialogs: queued answers per kind, plus the folders, filters,
    // proposals and request counts they were called with.
    ScriptedDesignerDialogs m_dialogs;
    std::unique_ptr<ScopedDialogs> m_dialogScope;
    // A QPointer turns null once a designer deletes itself after closing, and deleting the null
    // pointer then does nothing.
    QList<QPointer<TfrmDwindow>> m_designers;
};

void TestDWindowDesigner::init()
{
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    // The designer's global working folder points at the fresh folder, with a trailing slash.
    WorkingFolder = m_files->path() + QLatin1Char('/');
    m_prompts.clear();
    m_promptScope = std::make_unique<ScopedPrompts>(&m_prompts);
    // Assigning a default-constructed value clears the previous test's queued answers and recorded
    // calls.
    m_dialogs = ScriptedDesignerDialogs();
    m_dialogScope = std::make_unique<ScopedDialogs>(&m_dialogs);
}

void TestDWindowDesigner::cleanup()
{
    // Designers go first, while the scripted scopes still stand; the scopes then end in the
    // reverse of the order init() made them, and the folder goes last.
    for (const QPointer<TfrmDwindow> &designer : m_designers)
        delete designer.data();
    m_designers.clear();
    m_dialogScope.reset();
    m_promptScope.reset();
    m_files.reset();
}

TfrmDwindow *TestDWindowDesigner::open()
{
    // The designer is kept in m_designers so that cleanup() deletes it even when a test fails
    // halfway.
    auto *designer = ShowDHTMLWindowDesigner();
    m_designers << designer;
    return designer;
}

// ---- The aids -------------------------------------------------------------------------

void TestDWindowDesigner::colourPanelTransparentFiresOnce()
{
    TColorPanel panel;
    QCOMPARE(panel.Text(), QStringLiteral("transparent"));
    panel.setText(QStringLiteral("Navy"));
    // The spy starts after setText, so only the clear button's change is counted.
    QSignalSpy changes(&panel, &TColorPanel::OnChangeColor);
    panel.clearButton()->click();
    QCOMPARE(panel.Text(), QStringLiteral("transparent"));
    QCOMPARE(changes.size(), 1);
    // The signal carries the panel that changed.
    QCOMPARE(changes.first().first().value<TColorPanel *>(), &panel);
    QCOMPARE(panel.clearButton()->toolTip(), QStringLiteral("Use Transparent"));
    QCOMPARE(panel.browseButton()->toolTip(), QStringLiteral("Browse For Color"));
}

void TestDWindowDesigner::colourPanelRedFromDialog()
{
    TColorPanel panel;
    QSignalSpy changes(&panel, &TColorPanel::OnChangeColor);
    // The scripted colour dialog returns pure red, which the panel writes as upper-case hex.
    m_dialogs.colorAnswer = QColor(255, 0, 0);
    panel.browseButton()->click();
    QCOMPARE(m_dialogs.colorRequests, 1);
    QCOMPARE(panel.Text(), QStringLiteral("#FF0000"));
    QCOMPARE(changes.size(), 1);
    // Typing fires it too.
    QTest::keyClicks(panel.edit(), QStringLiteral("A"));
    QCOMPARE(changes.size(), 2);
}

void TestDWindowDesigner::colourPanelCancelledDialogKeepsText()
{
    TColorPanel panel;
    panel.setText(QStringLiteral("#123456"));
    QSignalSpy changes(&panel, &TColorPanel::OnChangeColor);
    // An empty answer stands for a cancelled colour dialog: the text and the signal count stay as
    // they were.
    m_dialogs.colorAnswer.reset();
    panel.browseButton()->click();
    QCOMPARE(m_dialogs.colorRequests, 1);
    QCOMPARE(panel.Text(), QStringLiteral("#123456"));
    QCOMPARE(changes.size(), 0);
}

void TestDWindowDesigner::fontStyleIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("previousBold");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // Index 0 keeps the previous font's weight; 1 makes bold, 2 italic and not bold even after a
    // bold font, 3 both.
    QTest::newRow("normal keeps plain") << 0 << false << false << false;
    QTest::newRow("normal keeps bold") << 0 << true << true << false;
    QTest::newRow("bold") << 1 << false << true << false;
    QTest::newRow("italic") << 2 << true << false << true;
    QTest::newRow("bold and italic") << 3 << false << true << true;
}

void TestDWindowDesigner::fontStyleIndex()
{
    QFETCH(int, index);
    QFETCH(bool, previousBold);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFont previous;
    previous.setBold(previousBold);
    // The arguments are family, size, style index and the previous font; the read-back below runs
    // only for a non-zero index, since the "normal keeps bold" row gives a bold font, which reads
    // back as 1.
    const QFont font = fontForStyle(QStringLiteral("Serif"), 14, index, previous);
    QCOMPARE(font.family(), QStringLiteral("Serif"));
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // And back: a font with that style gives the index (index 0 only for a plain font).
    if (index != 0)
        QCOMPARE(::fontStyleIndex(font), index);
}

void TestDWindowDesigner::fontDialogTakesChosenFont_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("index");
    QTest::newRow("plain") << false << false << 0;
    QTest::newRow("bold") << true << false << 1;
    QTest::newRow("italic") << false << true << 2;
    QTest::newRow("bold italic") << true << true << 3;
}

void TestDWindowDesigner::fontDialogTakesChosenFont()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, index);
    QFont asked;
    // setFontChooser installs the replacement and hands back the chooser it replaced.
    TfrmDWindowFont::FontChooser previous =
        TfrmDWindowFont::setFontChooser([&](QWidget *, const QFont &initial) -> std::optional<QFont> {
            // The fake records the font it was started from and always returns Courier 17 with the
            // row's style.
            asked = initial;
            QFont chosen(QStringLiteral("Courier"), 17);
            chosen.setBold(bold);
            chosen.setItalic(italic);
            return chosen;
        });
    TfrmDWindowFont dialog;
    // The values are colour, family, size and style index; style 3 stands for bold italic.
    dialog.setValues({QStringLiteral("Navy"), QStringLiteral("Verdana"), 12, 3});
    dialog.btnFontTitle->click();
    // The old chooser goes back before any check, so a failed comparison does not leave the fake
    // installed for later tests.
    TfrmDWindowFont::setFontChooser(previous);
    // The desktop dialog started from the box's family, size and style.
    QCOMPARE(asked.family(), QStringLiteral("Verdana"));
    QCOMPARE(asked.pointSize(), 12);
    QVERIFY(asked.bold() && asked.italic());
    const DWindowFontValues values = dialog.values();
    // The chosen family, size and style replace the dialog's; the colour is not part of the font
    // and stays Navy.
    QCOMPARE(values.family, QStringLiteral("Courier"));
    QCOMPARE(values.size, 17);
    QCOMPARE(values.styleIndex, index);
    QCOMPARE(values.colour, QStringLiteral("Navy"));
}

void TestDWindowDesigner::escapeClosesTheInnermostWindowOnly_data()
{
    QTest::addColumn<QString>("picker"); // the window opened from the font dialog, if any
    QTest::newRow("Esc in the font dialog") << QString();
    QTest::newRow("Esc in its colour picker") << QStringLiteral("colour");
    QTest::newRow("Esc in its font picker") << QStringLiteral("font");
}

void TestDWindowDesigner::escapeClosesTheInnermostWindowOnly()
{
    QFETCH(QString, picker);
    // The desktop's own pickers, as the user sees them.
    m_dialogScope.reset();
    TfrmDWindowFont dialog;
    dialog.setValues({QStringLiteral("Navy"), QStringLiteral("Verdana"), 12, 0});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A changed family shows later that the font dialog kept its edit after the picker closed.
    dialog.aFontFamily->setText(QStringLiteral("Georgia"));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // With no picker, Esc in the family box rejects the font dialog at once.
    if (picker.isEmpty()) {
        QTest::keyPress(dialog.aFontFamily, Qt::Key_Escape);
        QTest::keyRelease(dialog.aFontFamily, Qt::Key_Escape);
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!dialog.isVisible());
        return;
    }
    // Esc goes down in the picker, which closes at once; it comes up in the font dialog.
    bool closed = false;
    // The handler runs when the picker shows modally, inside the button click, so `closed` is
    // known once the click returns; the key goes to the picker's focus widget.
    whenModalShown([&closed](QWidget *shown) {
        QVERIFY(qobject_cast<QColorDialog *>(shown) || qobject_cast<QFontDialog *>(shown));
        QTest::keyPress(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_Escape);
        closed = !shown->isVisible();
    });
    if (picker == QLatin1String("colour"))
        dialog.aFontColor->browseButton()->click();
    else
        dialog.btnFontTitle->click();
    QVERIFY(closed);
    // The matching key release arrives in the font dialog, which must not take it as an Esc of its
    // own.
    QTest::keyRelease(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
    QCOMPARE(rejected.size(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.values().family, QStringLiteral("Georgia"));
    QCOMPARE(dialog.values().colour, QStringLiteral("Navy"));
    // A second Esc, in the font dialog itself, closes it.
    QTest::keyPress(dialog.aFontFamily, Qt::Key_Escape);
    QTest::keyRelease(dialog.aFontFamily, Qt::Key_Escape);
    QCOMPARE(rejected.size(), 1);
}

void TestDWindowDesigner::textDialogKeepsLineBreaks()
{
    TfrmEditText dialog;
    // The memo shows LF breaks, and text() gives them back as CRLF, also for a line appended in
    // the memo.
    dialog.setText(QStringLiteral("One\r\nTwo"));
    QCOMPARE(dialog.memoText->toPlainText(), QStringLiteral("One\nTwo"));
    // appendPlainText starts a new paragraph, so "Three" becomes a third line.
    dialog.memoText->appendPlainText(QStringLiteral("Three"));
    QCOMPARE(dialog.text(), QStringLiteral("One\r\nTwo\r\nThree"));
}

// ---- The designer -----------------------------------------------------------------------

void TestDWindowDesigner::opensWithDefaults()
{
    TfrmDwindow *designer = open();
    QCOMPARE(designer->windowTitle(), QStringLiteral("DHTML Window Designer - [Untitled]"));
    // The designer is a top-level window.
    QVERIFY(designer->parentWidget() == nullptr);
    QCOMPARE(designer->values(), DWindow::defaultValues());
    QVERIFY(!designer->isChanged());
    QCOMPARE(designer->pcProperties->count(), 5);
    QCOMPARE(designer->pcProperties->tabText(0), QStringLiteral("Window"));
    QCOMPARE(designer->pcMain->tabText(2), QStringLiteral("How to Use on Your Webpage"));
    // The first refresh comes by itself and shows the default script.
    QTRY_COMPARE(script(designer), QString(DWindow::BuildWindowScript(DWindow::defaultValues()))
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The automatic first refresh does not count as a change.
    QVERIFY(!designer->isChanged());
    // The preview folder gets the script as myWindow.js and the close-box picture.
    QVERIFY(QFile::exists(designer->previewFolder() + QStringLiteral("/myWindow.js")));
    QVERIFY(QFile::exists(designer->previewFolder() + QStringLiteral("/img/closebox.gif")));
    QVERIFY(!designer->memoStep3->toPlainText().contains(QStringLiteral("</html>")));
    // Before the design has a file, the step-2 text is built from an empty name.
    QCOMPARE(designer->lblStep2->text(), DWindow::howToStep2(QString()));
}

void TestDWindowDesigner::refreshWaitsForQuiet()
{
    TfrmDwindow *designer = open();
    QTRY_VERIFY(!script(designer).isEmpty());
    // A changed field only schedules a refresh; the script stays old until the quiet period has
    // passed.
    spin(designer, "aHeight")->setValue(250);
    QVERIFY(designer->refreshPending());
    QVERIFY(!script(designer).contains(QStringLiteral("Height : 250,")));
    // The script view shows LF breaks, while the file written to the preview folder has CRLF.
    QTRY_VERIFY(script(designer).contains(QStringLiteral("  Height : 250,")));
    QVERIFY(designer->isChanged());
    QFile written(designer->previewFolder() + QStringLiteral("/myWindow.js"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("  Height : 250,\r\n"));
}

void TestDWindowDesigner::emptiedNameComesBack()
{
    TfrmDwindow *designer = open();
    QLineEdit *name = edit(designer, "aWindowName");
    // The how-to text follows the name at once, without waiting for the refresh.
    name->setText(QStringLiteral("box"));
    QCOMPARE(designer->memoHowTo->toPlainText(),
             QStringLiteral("<a href=\"JavaScript:box.OpenWindow()\">Open DHTML Window</a>"));
    QTRY_VERIFY(script(designer).endsWith(QStringLiteral("var box = new OrvelDHTMLWindow(params);")));
    // Cleared in one step, as selecting it all and deleting does: the refresh still comes.
    name->clear();
    // Clearing the box still schedules a refresh.
    QVERIFY(designer->refreshPending());
    // That refresh puts back the default name without any message.
    QTRY_COMPARE(name->text(), QStringLiteral("DHTMLWindow1"));
    QVERIFY(m_prompts.messages().isEmpty());
    QVERIFY(designer->memoHowTo->toPlainText().contains(QStringLiteral("DHTMLWindow1.OpenWindow()")));
    QVERIFY(script(designer).endsWith(QStringLiteral("var DHTMLWindow1 = new OrvelDHTMLWindow(params);")));
}

void TestDWindowDesigner::nameAcceptsIdentifiersOnly()
{
    TfrmDwindow *designer = open();
    QLineEdit *name = edit(designer, "aWindowName");
    name->clear();
    // Each key is checked as it comes: "1" refused as a first character, "my" kept, the space
    // refused, "win" kept, "(" refused, "2" kept, ")" and the apostrophe refused, "$" kept, which
    // gives "mywin2$".
    QTest::keyClicks(name, QStringLiteral("1my win(2)'$"));
    QCOMPARE(name->text(), QStringLiteral("mywin2$"));
    // RefreshPreview refreshes at once instead of waiting for the timer.
    designer->RefreshPreview();
    QVERIFY(
        script(designer).endsWith(QStringLiteral("  Id  : 'mywin2$'\n}\nvar mywin2$ = new OrvelDHTMLWindow(params);")));
}

void TestDWindowDesigner::saveAsWritesDesignAndScript()
{
    TfrmDwindow *designer = open();
    edit(designer, "aWindowName")->setText(QStringLiteral("helpBox"));
    spin(designer, "aHeight")->setValue(180);
    const QString path = m_files->filePath(QStringLiteral("win.dwd"));
    // The next save dialog answers with this path.
    m_dialogs.saveAnswers << path;
    QVERIFY(designer->SaveAs());
    // The proposed name and the filter, which is written in "description|pattern" form.
    QCOMPARE(m_dialogs.saveProposals.value(0), samplesFolder() + QStringLiteral("/Untitled.dwd"));
    QCOMPARE(m_dialogs.saveFilters.value(0), QStringLiteral("DHTML Window Designer Files (*.dwd)|*.dwd"));
    QCOMPARE(designer->windowTitle(), QStringLiteral("DHTML Window Designer - ") + path);
    QVERIFY(!designer->isUntitled());
    QVERIFY(!designer->isChanged());

    QFile design(path);
    QVERIFY(design.open(QIODevice::ReadOnly));
    // The design file holds exactly the text WriteWindowDesign gives for the values, as UTF-8.
    QCOMPARE(QString::fromUtf8(design.readAll()), DWindow::WriteWindowDesign(designer->values()));
    // The script goes beside the design with the same base name: win.dwd gives win.js.
    QFile js(m_files->filePath(QStringLiteral("win.js")));
    QVERIFY(js.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(js.readAll()), DWindow::BuildWindowScript(designer->values()));

    QVERIFY(designer->lblStep2->text().contains(QStringLiteral("Upload ROZizUze.js, win.js, and")));
    // The library and its pictures are beside the script, and the how-to says where.
    QVERIFY(designer->lblStep2->text().endsWith(QStringLiteral(" in ") + m_files->path() + QLatin1Char('.')));
    // The library and both pictures are copied byte for byte from the shipped samples.
    for (const char *name : {"ROZizUze.js", "img/closebox.gif", "img/resize_blue.gif"})
        QCOMPARE(bytesOf(m_files->filePath(QString::fromLatin1(name))), bytesOf(shippedSample(name)));
    QVERIFY(designer->memoStep3->toPlainText().contains(QStringLiteral("src=\"win.js\"")));
    QVERIFY(designer->memoHowTo->toPlainText().contains(QStringLiteral("helpBox.OpenWindow()")));

    // Save again goes to the same file without asking.
    spin(designer, "aWidth")->setValue(260);
    QVERIFY(designer->isChanged());
    // A titled design saves to its own file; no second save proposal is recorded.
    QVERIFY(designer->Save());
    QCOMPARE(m_dialogs.saveProposals.size(), 1);
    QVERIFY(!designer->isChanged());
}

void TestDWindowDesigner::savesPendingRefreshFirst()
{
    TfrmDwindow *designer = open();
    QTRY_VERIFY(!script(designer).isEmpty());
    spin(designer, "aTop")->setValue(77);
    QVERIFY(designer->refreshPending());
    const QString path = m_files->filePath(QStringLiteral("quick.dwd"));
    // SaveToFile writes the refreshed script even though the refresh timer has not run yet.
    QVERIFY(designer->SaveToFile(path));
    QFile js(m_files->filePath(QStringLiteral("quick.js")));
    QVERIFY(js.open(QIODevice::ReadOnly));
    QVERIFY(js.readAll().contains("  Top : 77,\r\n"));
}

void TestDWindowDesigner::refusesScriptName()
{
    TfrmDwindow *designer = open();
    const QString path = m_files->filePath(QStringLiteral("x.js"));
    // A target ending in .js is refused with one message naming it; nothing is written and the
    // design stays untitled.
    QVERIFY(!designer->SaveToFile(path));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(m_prompts.messages().first().text.contains(QStringLiteral("x.js")));
    QVERIFY(designer->isUntitled());
}

void TestDWindowDesigner::unwritableTargetKeepsNameAndFlags()
{
    TfrmDwindow *designer = open();
    spin(designer, "aHeight")->setValue(300);
    QVERIFY(designer->isChanged());
    // A folder that is a plain file cannot hold the design.
    QFile plain(m_files->filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The design's path goes through that file as though it were a folder.
    const QString path = m_files->filePath(QStringLiteral("plain.txt/win.dwd"));
    m_dialogs.saveAnswers << path;
    // Save on an untitled design goes through the save dialog, which answers with the impossible
    // path.
    QVERIFY(!designer->Save());
    QCOMPARE(m_prompts.messages().size(), 1);
    // One error message, starting with the path; the name, the changed flag and the title stay as
    // before.
    QVERIFY(m_prompts.messages().first().text.startsWith(QStringLiteral("Cannot create file \"") + path));
    QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Error);
    QCOMPARE(designer->fileName(), QStringLiteral("[Untitled]"));
    QVERIFY(designer->isUntitled());
    QVERIFY(designer->isChanged());
    QCOMPARE(designer->windowTitle(), QStringLiteral("DHTML Window Designer - [Untitled]"));
}

void TestDWindowDesigner::badFileChangesNothing()
{
    TfrmDwindow *designer = open();
    const QString good = m_files->filePath(QStringLiteral("good.dwd"));
    // The good file becomes the design's name; the width change after it is unsaved.
    QVERIFY(designer->SaveToFile(good));
    spin(designer, "aWidth")->setValue(321);
    const DWindow::Values before = designer->values();
    const QString bad = m_files->filePath(QStringLiteral("bad.dwd"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Counting from 1, three comment lines come first, then aWidth and aWindowName, and sixth
    // aHeight=tall, a height that is not a number.
    file.write("#\r\n# Do Not Modify This File\r\n#\r\naWidth=999\r\naWindowName=other\r\naHeight=tall\r\naLeft=5");
    file.close();
    // Opening fails as a whole: the width 999 and the name from earlier lines are not taken
    // either.
    QVERIFY(!designer->OpenFile(bad));
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY2(m_prompts.messages().first().text.contains(QStringLiteral("Line 6:")),
             qPrintable(m_prompts.messages().first().text));
    QCOMPARE(designer->values(), before);
    // The name stays the good file, and the changed flag stays set from the unsaved width 321.
    QCOMPARE(designer->fileName(), good);
    QVERIFY(designer->isChanged());
}

void TestDWindowDesigner::reopenedTextComesBack()
{
    TfrmDwindow *designer = open();
    // Quotes, a backslash and a CRLF in the title, and an apostrophe in a family, must survive
    // writing and reading.
    edit(designer, "aTitleBarText")->setText(QStringLiteral("It's \"mine\" \\ ok\r\nsecond"));
    edit(designer, "aTitleFontFamily")->setText(QStringLiteral("O'Neil"));
    const DWindow::Values typed = designer->values();
    const QString path = m_files->filePath(QStringLiteral("round.dwd"));
    QVERIFY(designer->SaveToFile(path));
    // New asks nothing here because the design was just saved, and it resets every value to the
    // defaults.
    QVERIFY(designer->New());
    QCOMPARE(designer->values(), DWindow::defaultValues());
    // Two rounds of opening and saving show that a design written from opened values reads back
    // the same again.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(designer->OpenFile(path));
        QCOMPARE(designer->values(), typed);
        QVERIFY(!designer->isChanged());
        QVERIFY(designer->SaveToFile(path));
    }
    QCOMPARE(edit(designer, "aTitleBarText")->text(), QStringLiteral("It's \"mine\" \\ ok\r\nsecond"));
}

void TestDWindowDesigner::closeAsksAboutChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << int(PromptAnswer::Cancel) << false << false;
    QTest::newRow("no") << int(PromptAnswer::No) << true << false;
    QTest::newRow("yes") << int(PromptAnswer::Yes) << true << true;
}

void TestDWindowDesigner::closeAsksAboutChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QPointer<TfrmDwindow> designer = open();
    spin(designer, "aHeight")->setValue(222);
    const QString path = m_files->filePath(QStringLiteral("asked.dwd"));
    m_dialogs.saveAnswers << path;
    // In the Yes row the design is untitled, so it saves through the save dialog to `path`.
    m_prompts.queueAnswer(PromptAnswer(answer));
    // close() returns whether the window closed.
    const bool result = designer->close();
    QCOMPARE(result, closed);
    QCOMPARE(m_prompts.messages().size(), 1);
    const MessageRequest &question = m_prompts.messages().first();
    QCOMPARE(question.text, QStringLiteral("The current file has changed.\n\nDo you want to save the changes?"));
    QCOMPARE(question.buttons, PromptButtons::YesNoCancel);
    QCOMPARE(QFile::exists(path), saved);
    // A closed designer is deleted only after close() returns, so the QPointer is waited on until
    // it turns null.
    if (closed)
        QTRY_VERIFY(designer.isNull());
    else
        QVERIFY(designer->isVisible());
}

void TestDWindowDesigner::newAsksAndResets()
{
    TfrmDwindow *designer = open();
    const QString path = m_files->filePath(QStringLiteral("opened.dwd"));
    spin(designer, "aHeight")->setValue(400);
    // Saving first lets New go on with no question.
    QVERIFY(designer->SaveToFile(path));
    QVERIFY(designer->New());
    QVERIFY(m_prompts.messages().isEmpty());
    m_dialogs.openAnswers << path;
    // Open takes the scripted answer; its dialog started in the samples folder.
    QVERIFY(designer->Open());
    QCOMPARE(m_dialogs.openFolders.value(0), samplesFolder());
    QCOMPARE(spin(designer, "aHeight")->value(), 400);
    // Opened and not edited: New goes on without asking.
    QVERIFY(designer->New());
    QVERIFY(m_prompts.messages().isEmpty());
    spin(designer, "aHeight")->setValue(401);
    // Cancel keeps the edit; No drops it and resets, the default height being 150.
    m_prompts.queueAnswer(PromptAnswer::Cancel);
    QVERIFY(!designer->New());
    QCOMPARE(spin(designer, "aHeight")->value(), 401);
    m_prompts.queueAnswer(PromptAnswer::No);
    QVERIFY(designer->New());
    QCOMPARE(spin(designer, "aHeight")->value(), 150);
    QCOMPARE(designer->fileName(), QStringLiteral("[Untitled]"));
    QVERIFY(designer->isUntitled());
}

void TestDWindowDesigner::eachDesignerHasItsOwnFolder()
{
    QPointer<TfrmDwindow> first = open();
    QPointer<TfrmDwindow> second = open();
    const QString one = first->previewFolder();
    const QString two = second->previewFolder();
    // Each designer has a non-empty preview folder of its own.
    QVERIFY(!one.isEmpty() && !two.isEmpty() && one != two);
    QCOMPARE(openDHTMLWindowDesigners().size(), 2);
    // Only the first designer is changed, so a single No is queued for the close question.
    spin(first, "aHeight")->setValue(111);
    first->RefreshPreview();
    second->RefreshPreview();
    QFile a(one + QStringLiteral("/myWindow.js"));
    QFile b(two + QStringLiteral("/myWindow.js"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Each refresh wrote to its own folder: 111 in the first, the default 150 in the second.
    QVERIFY(a.readAll().contains("Height : 111,"));
    QVERIFY(b.readAll().contains("Height : 150,"));
    m_prompts.queueAnswer(PromptAnswer::No);
    // Closing all designers deletes them later and removes both preview folders.
    QVERIFY(CloseDHTMLWindowDesigners());
    QTRY_VERIFY(first.isNull() && second.isNull());
    QVERIFY(!QFileInfo::exists(one));
    QVERIFY(!QFileInfo::exists(two));
}

void TestDWindowDesigner::pagesFitAndAreNamed()
{
    TfrmDwindow *designer = open();
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    // The window opens at 640 by 490.
    QCOMPARE(designer->size(), QSize(640, 490));
    // Every page of pcMain is paired with every page of pcProperties, and each pair is shot and
    // checked.
    for (int right = 0; right < designer->pcMain->count(); ++right) {
        designer->pcMain->setCurrentIndex(right);
        for (int page = 0; page < designer->pcProperties->count(); ++page) {
            designer->pcProperties->setCurrentIndex(page);
            // Lets the switched pages lay out before the shot and the clipping probe.
            QCoreApplication::processEvents();
            QVERIFY(Shots::saveShot(designer, QStringLiteral("dwindow-%1-%2.png").arg(right).arg(page)));
            const QStringList clipped = LayoutProbes::clippedControls(designer);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
            for (const QWidget *w : designer->findChildren<QWidget *>()) {
                // Inputs are line edits, spin boxes, combo boxes, buttons, plain text edits and
                // colour panels.
                const bool input = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QSpinBox *>(w) ||
                                   qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
                                   qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const TColorPanel *>(w);
                // Only visible inputs are checked, and not a tab bar's own buttons; each needs an
                // accessible name or a non-empty "text" property, and a failure names the widget
                // and its class.
                if (input && w->isVisibleTo(designer) && !qobject_cast<const QTabBar *>(w->parentWidget()))
                    QVERIFY2(!w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty(),
                             qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
            }
        }
    }
}

void TestDWindowDesigner::fontButtonAppliesDialog()
{
    TfrmDwindow *designer = open();
    QTRY_VERIFY(!script(designer).isEmpty());
    auto *button = designer->findChild<QPushButton *>(QStringLiteral("btnTitleFont"));
    QVERIFY(button);
    DWindowFontValues seen;
    // The handler runs when the font dialog shows: it records what the dialog started with, sets
    // new values and presses OK.
    whenShown<TfrmDWindowFont>([&](TfrmDWindowFont &dialog) {
        seen = dialog.values();
        dialog.setValues({QStringLiteral("#00FF00"), QStringLiteral("Verdana"), 15, 3});
        dialog.btnOk->click();
    });
    button->click();
    // The dialog started from the title's font controls.
    QCOMPARE(seen.colour, QStringLiteral("white"));
    QCOMPARE(seen.family, QStringLiteral("Tahoma"));
    QCOMPARE(seen.size, 11);
    QCOMPARE(seen.styleIndex, 0);
    // One refresh follows at once, with all four values.
    QVERIFY(!designer->refreshPending());
    const QString code = script(designer);
    QVERIFY(code.contains(QStringLiteral("  TitleFontColor : '#00FF00',")));
    QVERIFY(code.contains(QStringLiteral("  TitleFontFamily : 'Verdana',")));
    QVERIFY(code.contains(QStringLiteral("  TitleFontSize : 15,")));
    // Style index 3 gives both the italic style line and the bold weight line.
    QVERIFY(code.contains(QStringLiteral("  TitleFontStyle : 'Italic',\n  TitleFontWeight : 'Bold',")));
}

void TestDWindowDesigner::editTextButtonKeepsLineBreaks()
{
    TfrmDwindow *designer = open();
    auto *button = designer->findChild<QPushButton *>(QStringLiteral("btnEditTitleBarText"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Edit Text"));
    QString seen;
    whenShown<TfrmEditText>([&](TfrmEditText &dialog) {
        seen = dialog.memoText->toPlainText();
        dialog.memoText->setPlainText(QStringLiteral("First\nSecond"));
        dialog.btnOk->click();
    });
    button->click();
    // The dialog starts from the title's default text.
    QCOMPARE(seen, QStringLiteral("Title Bar Text"));
    // The dialog's LF becomes CRLF in the box.
    QCOMPARE(edit(designer, "aTitleBarText")->text(), QStringLiteral("First\r\nSecond"));
    designer->RefreshPreview();
    // The script writes the line break as <br>, the design file as <CRLF>.
    QVERIFY(script(designer).contains(QStringLiteral("  TitleBarText : 'First<br>Second',")));
    QVERIFY(DWindow::WriteWindowDesign(designer->values()).contains(QStringLiteral("aTitleBarText=First<CRLF>Second")));

    // Cancel changes nothing.
    whenShown<TfrmEditText>([](TfrmEditText &dialog) {
        dialog.memoText->setPlainText(QStringLiteral("other"));
        dialog.btnCancel->click();
    });
    button->click();
    QCOMPARE(edit(designer, "aTitleBarText")->text(), QStringLiteral("First\r\nSecond"));
}

void TestDWindowDesigner::browseButtonSetsPicture()
{
    TfrmDwindow *designer = open();
    auto *button = designer->findChild<QPushButton *>(QStringLiteral("btnBrowseResizeBoxSrc"));
    QVERIFY(button);
    const QString picture = m_files->filePath(QStringLiteral("grip.png"));
    // grip.png is never created; the box takes the path just as the dialog gives it.
    m_dialogs.openAnswers << picture;
    button->click();
    QCOMPARE(edit(designer, "aResizeBoxSrc")->text(), picture);
    QCOMPARE(m_dialogs.openFilters.value(0),
             QStringLiteral("Image Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png"));
    QVERIFY(m_dialogs.openFolders.value(0).endsWith(QStringLiteral("/Samples")));
    // Cancelled: the box keeps its picture.
    button->click();
    QCOMPARE(edit(designer, "aResizeBoxSrc")->text(), picture);
}

// A pause while typing a name never throws away what was typed, also when the start of
// the name is a word a script cannot use.
void TestDWindowDesigner::pausedNameStays_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("rest");
    // Each row's first part alone is refused as a name; with the rest typed after it, the name
    // becomes usable.
    QTest::newRow("in, on the way to infoWin") << "in"
                                               << "foWin";
    QTest::newRow("top, on the way to topMenu") << "top"
                                                << "Menu";
    QTest::newRow("new, on the way to newsBox") << "new"
                                                << "sBox";
    QTest::newRow("open, on the way to openHelp") << "open"
                                                  << "Help";
}

void TestDWindowDesigner::pausedNameStays()
{
    QFETCH(QString, first);
    QFETCH(QString, rest);
    TfrmDwindow *designer = open();
    QLineEdit *name = edit(designer, "aWindowName");
    name->setText(QStringLiteral("helpBox"));
    QTRY_VERIFY(script(designer).endsWith(QStringLiteral("var helpBox = new OrvelDHTMLWindow(params);")));
    name->clear();
    QTest::keyClicks(name, first);
    // The typing schedules a refresh; QTRY waits until it has run.
    QVERIFY(designer->refreshPending());
    QTRY_VERIFY(!designer->refreshPending());
    // The refresh after the pause leaves the box alone and says nothing; the script keeps
    // the last name it can use.
    QCOMPARE(name->text(), first);
    QVERIFY(m_prompts.messages().isEmpty());
    QVERIFY(script(designer).endsWith(QStringLiteral("var helpBox = new OrvelDHTMLWindow(params);")));
    QTest::keyClicks(name, rest);
    QCOMPARE(name->text(), first + rest);
    // Once the whole name is typed, the script and the how-to take it.
    QTRY_VERIFY(script(designer).endsWith(QStringLiteral("var %1 = new OrvelDHTMLWindow(params);").arg(first + rest)));
    QVERIFY(designer->memoHowTo->toPlainText().contains(first + rest + QStringLiteral(".OpenWindow()")));
    QVERIFY(m_prompts.messages().isEmpty());
}

// A name a script cannot use is told when the user leaves the box, presses Enter or saves;
// the box keeps it for the user to change, and no design is saved with it.
void TestDWindowDesigner::refusedNameIsToldWhenDone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("byEnter"); // else the focus moves on
    QTest::newRow("language word") << "class"
                                   << "it is a word of JavaScript" << true;
    QTest::newRow("another language word") << "new"
                                           << "it is a word of JavaScript" << false;
    QTest::newRow("the page's top") << "top"
                                    << "a web page already uses that name" << true;
    QTest::newRow("the page's status") << "status"
                                       << "a web page already uses that name" << false;
    QTest::newRow("the page's window") << "window"
                                       << "a web page already uses that name" << true;
}

void TestDWindowDesigner::refusedNameIsToldWhenDone()
{
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(bool, byEnter);
    TfrmDwindow *designer = open();
    // The window is made active so that moving the focus between boxes delivers focus events.
    designer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(designer));
    QLineEdit *name = edit(designer, "aWindowName");
    name->setText(QStringLiteral("helpBox"));
    QTRY_VERIFY(script(designer).endsWith(QStringLiteral("var helpBox = new OrvelDHTMLWindow(params);")));
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    name->clear();
    QTest::keyClicks(name, typed);
    // The refresh after the pause says nothing yet.
    QTRY_VERIFY(!designer->refreshPending());
    QVERIFY(m_prompts.messages().isEmpty());
    QLineEdit *other = edit(designer, "aTitleBarText");
    // Pressing Enter or leaving the box is what tells the user.
    if (byEnter) {
        QTest::keyClick(name, Qt::Key_Return);
    } else {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    }
    QCOMPARE(m_prompts.messages().size(), 1);
    const MessageRequest message = m_prompts.messages().first(); // a copy: more messages follow
    QCOMPARE(message.icon, PromptIcon::Warning);
    QVERIFY2(
        message.text.startsWith(QLatin1Char('"') + typed + QStringLiteral("\" cannot be the window's name: ") + reason),
        qPrintable(message.text));
    QCOMPARE(name->text(), typed);
    // The box keeps the refused name; the script keeps helpBox.
    QVERIFY(script(designer).endsWith(QStringLiteral("var helpBox = new OrvelDHTMLWindow(params);")));
    // Moving on again does not say it twice.
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(m_prompts.messages().size(), 1);
    // A save says it again and writes nothing.
    const QString path = m_files->filePath(QStringLiteral("refused.dwd"));
    // Saving repeats the same warning and writes neither the design nor its script.
    QVERIFY(!designer->SaveToFile(path));
    QCOMPARE(m_prompts.messages().size(), 2);
    QCOMPARE(m_prompts.messages().last().text, message.text);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(m_files->filePath(QStringLiteral("refused.js"))));
    QCOMPARE(name->text(), typed);
    // The focus goes back to the name box.
    QTRY_VERIFY(name->hasFocus());
    // Changed into a usable name, it is used and saved.
    QTest::keyClicks(name, QStringLiteral("Box"));
    QVERIFY(designer->SaveToFile(path));
    QCOMPARE(m_prompts.messages().size(), 2);
    QVERIFY(script(designer).endsWith(QStringLiteral("var %1Box = new OrvelDHTMLWindow(params);").arg(typed)));
}

void TestDWindowDesigner::openStartsFromTheDefaults()
{
    TfrmDwindow *designer = open();
    const QString path = m_files->filePath(QStringLiteral("sparse.dwd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A design file holding only aWidth and aWindowName.
    file.write("#\r\n# Do Not Modify This File\r\n#\r\naWidth=250\r\naWindowName=tip");
    file.close();
    // Edited and saved, so Open goes on without a question.
    spin(designer, "aHeight")->setValue(300);
    edit(designer, "aTitleBarText")->setText(QStringLiteral("Mine"));
    // control() looks a control up by name; the box ticked here must not survive the open.
    static_cast<QCheckBox *>(designer->control(QStringLiteral("chkShadow")))->setChecked(true);
    QVERIFY(designer->SaveToFile(m_files->filePath(QStringLiteral("edited.dwd"))));
    m_dialogs.openAnswers << path;
    QVERIFY(designer->Open());
    QVERIFY(m_prompts.messages().isEmpty());
    DWindow::Values expected = DWindow::defaultValues();
    // Every value missing from the file comes from the defaults, not from the edited design:
    // aHeight goes back to 150, not 300.
    expected.insert(QStringLiteral("aWidth"), 250);
    expected.insert(QStringLiteral("aWindowName"), QStringLiteral("tip"));
    QCOMPARE(designer->values(), expected);
    QVERIFY(!designer->isChanged());
}

void TestDWindowDesigner::openAsksAboutChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(PromptAnswer::Yes) << true << true;
    QTest::newRow("discard") << int(PromptAnswer::No) << true << false;
    QTest::newRow("cancel") << int(PromptAnswer::Cancel) << false << false;
}

void TestDWindowDesigner::openAsksAboutChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, saved);
    TfrmDwindow *designer = open();
    const QString other = m_files->filePath(QStringLiteral("other.dwd"));
    QVERIFY(designer->SaveToFile(other));
    // other.dwd holds the defaults; New then starts an untitled design, edited next to height 345.
    QVERIFY(designer->New());
    spin(designer, "aHeight")->setValue(345);
    const QString path = m_files->filePath(QStringLiteral("edited.dwd"));
    m_dialogs.saveAnswers << path;
    m_dialogs.openAnswers << other;
    m_prompts.queueAnswer(PromptAnswer(answer));
    // Yes saves through the save dialog to `path` before opening, No opens without saving, and
    // Cancel keeps the edited untitled design.
    QCOMPARE(designer->Open(), opened);
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text,
             QStringLiteral("The current file has changed.\n\nDo you want to save the changes?"));
    QCOMPARE(QFile::exists(path), saved);
    // other.dwd was saved with the default height 150.
    QCOMPARE(spin(designer, "aHeight")->value(), opened ? 150 : 345);
    QCOMPARE(designer->fileName(), opened ? other : QStringLiteral("[Untitled]"));
}

void TestDWindowDesigner::savingAsksBeforeReplacingAnotherLibrary_data()
{
    QTest::addColumn<QByteArray>("present"); // the folder's ROZizUze.js before saving
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("another, replaced") << QByteArray("// my own library\n") << int(PromptAnswer::Yes) << true << true;
    QTest::newRow("another, kept") << QByteArray("// my own library\n") << int(PromptAnswer::No) << true << false;
    // An empty `present` stands for the shipped bytes themselves; no answer is queued because no
    // question comes.
    QTest::newRow("the same") << QByteArray() << int(PromptAnswer::None) << false << true;
}

void TestDWindowDesigner::savingAsksBeforeReplacingAnotherLibrary()
{
    QFETCH(QByteArray, present);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    const QByteArray shipped = bytesOf(shippedSample("ROZizUze.js"));
    const QByteArray before = present.isEmpty() ? shipped : present;
    const QString library = m_files->filePath(QStringLiteral("ROZizUze.js"));
    {
        QFile file(library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    TfrmDwindow *designer = open();
    if (asked)
        m_prompts.queueAnswer(PromptAnswer(answer));
    // Saving succeeds in every row, also when the user keeps their own library.
    QCOMPARE(designer->SaveToFile(m_files->filePath(QStringLiteral("win.dwd"))), true);
    QCOMPARE(m_prompts.messages().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_prompts.messages().first().text,
                 QStringLiteral("\"") + library +
                     QStringLiteral("\" already exists and differs from the one the window needs.\n\n"
                                    "Do you want to replace it?"));
        QCOMPARE(m_prompts.messages().first().buttons, PromptButtons::YesNo);
    }
    // Replaced means the shipped library; kept means the bytes that were there before.
    QCOMPARE(bytesOf(library), replaced ? shipped : before);
    // The pictures the design uses were not there: copied without a question.
    QCOMPARE(bytesOf(m_files->filePath(QStringLiteral("img/closebox.gif"))),
             bytesOf(shippedSample("img/closebox.gif")));
}

void TestDWindowDesigner::designDialogsStartInTheSamples()
{
    TfrmDwindow *designer = open();
    // With no answers queued both dialogs count as cancelled, so Open and SaveAs return false, but
    // their starting folder and proposal are still recorded.
    QVERIFY(!designer->Open());
    QVERIFY(!designer->SaveAs());
    QCOMPARE(m_dialogs.openFolders, QStringList{samplesFolder()});
    QCOMPARE(m_dialogs.saveProposals, QStringList{samplesFolder() + QStringLiteral("/Untitled.dwd")});
    // The user's copy of the samples: the library is there, so a design saved there works.
    QCOMPARE(bytesOf(samplesFolder() + QStringLiteral("/ROZizUze.js")), bytesOf(shippedSample("ROZizUze.js")));
    // The proposal is joined without a doubled slash.
    QVERIFY(!m_dialogs.saveProposals.first().contains(QStringLiteral("//")));
}

// Runs the class under a QApplication, since its tests build widgets.
TESSALINE_TEST_MAIN(TestDWindowDesigner, QApplication)
#include "tst_dwindowdesigner.moc"
