// The View, Insert and Format commands on an offscreen main window: the Insert Link road
// from the menu item to the document and the links list, every insert and format item
// either changing the page or disabled, the head items, colours, and the visual view's
// own editing commands through a stand-in visual editor.

#include "FakeVisualEditor.h"
#include "InsertDialogProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/CommandHost.h"
#include "app/InsertDialogCommands.h"
#include "app/InsertFormatCommands.h"
#include "app/tsEditorForm.h"
#include "authoring/CSSNewItemForm.h"
#include "authoring/CSSWizardForm.h"
#include "authoring/DWindowForm.h"
#include "authoring/CommentForm.h"
#include "authoring/EMailForm.h"
#include "authoring/FolderBrowser.h"
#include "authoring/ImageForm.h"
#include "authoring/InsertTargetForm.h"
#include "authoring/LinkForm.h"
#include "authoring/NewTableForm.h"
#include "authoring/PageTransForm.h"
#include "authoring/StylePromptForm.h"
#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsLinks.h"
#include "sitetools/TableDesignUndo.h"
#include "sitetools/TableWizardForm.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

// Answers the colour dialog from a queue and records what it was preset with.
class ScriptedDialogs : public CommandDialogs
{
public:
    QList<std::optional<QColor>> colors;
    QList<QColor> colorPresets;
    QString saveName;

    SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {saveName, QString()};
    }

    std::optional<QColor> pickColor(QWidget *, const QColor &initial) override
    {
        colorPresets.append(initial);
        return colors.isEmpty() ? std::nullopt : colors.takeFirst();
    }
};

// The table designer: its first table dialog confirmed as it stands, then "Cool". Other
// modal windows (the designer while the table dialog is up) are waited out.
void confirmTableDesigner()
{
    // The watcher is parented to qApp and named "modalWatcher", so it keeps polling while a modal
    // dialog's own event loop blocks the triggering call, and cleanup can find and delete it if it
    // never finishes.
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("modalWatcher"));
    // Polls every 5 ms for whichever widget is currently modal.
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer] {
        QWidget *modal = QApplication::activeModalWidget();
        // The table dialog is confirmed every time it is modal. The designer is confirmed only
        // once its design holds exactly one table, which is after the table dialog has added it;
        // until then the watcher keeps polling.
        if (auto *table = dynamic_cast<TfrmNewTable *>(modal)) {
            table->btnOk->click();
        } else if (auto *designer = dynamic_cast<TfrmTableWizard *>(modal)) {
            if (designer->document()->design().tableCount() == 1) {
                // deleteLater only queues the deletion, so timer is still valid for stop() in this
                // call. Stopping before the click keeps the watcher from firing again while the
                // designer closes.
                timer->deleteLater();
                timer->stop();
                designer->btnOk->click();
            }
        }
    });
    timer->start();
}

// Fills each of the three link dialogs with plain values and confirms it.
void confirmAnyLinkDialog(QWidget *dialog)
{
    // Each dialog type is tried in turn. A dialog that matches none of them is left as it is.
    if (auto *link = dynamic_cast<TfrmLink *>(dialog)) {
        link->cboURL->setEditText(QStringLiteral("next.html"));
        link->btnOK->click();
    } else if (auto *mail = dynamic_cast<TfrmEmail *>(dialog)) {
        mail->txtEmail->setText(QStringLiteral("me@example.org"));
        mail->btnOK->click();
    } else if (auto *target = dynamic_cast<TfrmInsertTarget *>(dialog)) {
        target->txtTarget->setText(QStringLiteral("top"));
        target->btnOk->click();
    } else if (auto *image = dynamic_cast<TfrmImage *>(dialog)) {
        // A picture in the working folder, so no copy is offered.
        const QString picture = QDir(WorkingFolder).filePath(QStringLiteral("dot.png"));
        // Writes a 2×2 red picture to the working folder. A QVERIFY failure here returns from this
        // helper only, and the test records the failure.
        QImage dot(2, 2, QImage::Format_RGB32);
        dot.fill(Qt::red);
        QVERIFY(dot.save(picture));
        image->browser->setFolder(WorkingFolder);
        // qWaitFor keeps calling selectFile until it returns true or the default timeout runs out,
        // so the file is selected once the browser lists it.
        QVERIFY(QTest::qWaitFor([&] { return image->browser->selectFile(picture); }));
        image->btnOK->click();
    }
}

// Confirms the style sheet, page transition and comment dialogs with a value that changes
// the page; the style prompt's wizard is confirmed as it opens.
void confirmAnyStyleDialog(QWidget *dialog)
{
    if (auto *wizard = dynamic_cast<TfrmCSSWizard *>(dialog)) {
        wizard->cboFontStyle->setEditText(QStringLiteral("italic"));
        wizard->btnOK->click();
    } else if (auto *prompt = dynamic_cast<TfrmStylePrompt *>(dialog)) {
        prompt->txtClass->setText(QStringLiteral("note"));
        // The helper registers itself again before the click, because the click opens the next
        // dialog (the wizard) and may block in it. A watcher registered after the click would come
        // too late.
        whenModalShown(confirmAnyStyleDialog);
        prompt->btnOk->click();
    } else if (auto *item = dynamic_cast<TfrmCSSNewItem *>(dialog)) {
        item->txtNew->setText(QStringLiteral("note"));
        item->btnOk->click();
    } else if (auto *comment = dynamic_cast<TfrmComment *>(dialog)) {
        // The comment dialog is confirmed with its defaults.
        comment->btnOK->click();
    } else if (auto *transition = dynamic_cast<TfrmPageTrans *>(dialog)) {
        // Two Next clicks step through the wizard's pages before Finish.
        transition->btnNext->click();
        transition->btnNext->click();
        transition->btnFinish->click();
    }
}

// Uses CRLF line ends, with a head for the head items and the word "some" in the body for the
// selection in everyInsertAndFormatItemWorksOrIsDisabled.
const QString PageText = QStringLiteral("<html>\r\n<head>\r\n</head>\r\n<body>\r\nsome text\r\n</body>\r\n</html>");

} // namespace

// QObject supplies the QtTest slots. MainWindowFixture supplies startCase/endCase, makeWindow,
// newPageWithText, m_files and m_prompts, as used below.
class TestInsertCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertLinkRoad();
    void insertLinkAtCaret();
    void insertLinkCancelled();
    void linkTextEndsStayOutside_data();
    void linkTextEndsStayOutside();
    void everyInsertAndFormatItemWorksOrIsDisabled_data();
    void everyInsertAndFormatItemWorksOrIsDisabled();
    void fixedMarkup_data();
    void fixedMarkup();
    void headItemsFindHeadInAnyCase_data();
    void headItemsFindHeadInAnyCase();
    void colourValueAndFontColour();
    void viewToggles();
    void visualViewFormatCommands_data();
    void visualViewFormatCommands();
    void visualViewTitleAndFontColour();
    void visualViewLinkTakesSelectedMarkup();

private:
    // A new page in the code view holding text, with the given part selected.
    void newPage(const QString &text, const QString &selected = QString());
    // Looks up a menu or toolbar action by its object name in the window's bars. The result is
    // null when there is none.
    QAction *item(const char *name) const { return m_window->bars().action(QString::fromLatin1(name)); }
    // Fails the current test, naming the item, when the action is missing or disabled; otherwise
    // triggers it.
    void trigger(const char *name);

    // Lives for the whole run. init installs it for each case and cleanup removes it.
    ScriptedDialogs m_dialogs;
    // Created lazily by newPage and destroyed in cleanup, so each case starts with a fresh main
    // window. The visual-view cases build their own widgets and never touch it.
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestInsertCommands::initTestCase()
{
    // Registers the compiled resource bundle before any window loads from it.
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestInsertCommands::init()
{
    startCase();
    // If startCase failed, the scripted dialogs are not installed and the case stops there.
    if (QTest::currentTestFailed())
        return;
    AppSettings->setResPanelMode(0); // the side panel starts unpinned
    // Clears the queues so that a colour or preset left over from an earlier case cannot answer
    // this case's dialog.
    m_dialogs.colors.clear();
    m_dialogs.colorPresets.clear();
    m_dialogs.saveName.clear();
    setCommandDialogs(&m_dialogs);
}

void TestInsertCommands::cleanup()
{
    // A watcher whose dialog never came must not act on the next test's dialog.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    // Tears down in a fixed order: the window first, then the command dialogs are uninstalled,
    // then endCase.
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

void TestInsertCommands::newPage(const QString &text, const QString &selected)
{
    // The first call makes the window; later calls reuse it and only replace the page.
    if (!m_window) {
        m_window = makeWindow();
        QVERIFY(m_window);
    }
    newPageWithText(m_window.get(), text, selected);
}

void TestInsertCommands::trigger(const char *name)
{
    QAction *action = item(name);
    QVERIFY2(action, name);
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

// ---- Insert Link, from the item to the page ---------------------------------------------

void TestInsertCommands::insertLinkRoad()
{
    newPage(QStringLiteral("<p>hello world</p>"), QStringLiteral("world"));
    QString shownText;
    // The handler must be registered before trigger, because trigger does not return until the
    // modal link dialog has closed.
    whenModalShown([&](QWidget *dialog) {
        auto *link = dynamic_cast<TfrmLink *>(dialog);
        QVERIFY(link);
        // Reads the link text the dialog was opened with, before anything in the dialog is
        // changed.
        shownText = link->linkText();
        link->cboURL->setEditText(QStringLiteral("page2.html"));
        link->btnOK->click();
    });
    trigger("miLink");

    QCOMPARE(shownText, QStringLiteral("world"));
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>hello <a href=\"page2.html\">world</a></p>"));
    // The confirmed address is also added to the application-wide links list.
    QVERIFY(AppSettings->Links()->Links().contains(QStringLiteral("page2.html")));
    // The whole change is one undo step.
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>hello world</p>"));
}

void TestInsertCommands::insertLinkAtCaret()
{
    newPage(QStringLiteral("<p>go </p>"));
    // Positions count from one. The six characters "<p>go " put 7 just in front of "</p>", with
    // nothing selected.
    m_window->SynEditor->setSelStart(7); // after "<p>go "
    whenModalShown([](QWidget *dialog) {
        auto *link = dynamic_cast<TfrmLink *>(dialog);
        QVERIFY(link);
        // With no selection, the link's text is typed into the dialog's own text box.
        link->synEdit->setText(QStringLiteral("there"));
        link->cboURL->setEditText(QStringLiteral("http://example.org/"));
        link->btnOK->click();
    });
    trigger("miLink");
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>go <a href=\"http://example.org/\">there</a></p>"));
    QVERIFY(AppSettings->Links()->Links().contains(QStringLiteral("http://example.org/")));
}

void TestInsertCommands::insertLinkCancelled()
{
    newPage(QStringLiteral("<p>hello world</p>"), QStringLiteral("world"));
    // Snapshot taken so the test can show that a cancelled dialog adds nothing to the links list.
    const QStringList linksBefore = AppSettings->Links()->Links();
    whenModalShown([](QWidget *dialog) {
        auto *link = dynamic_cast<TfrmLink *>(dialog);
        QVERIFY(link);
        // An address is typed before Cancel to prove that the cancelled value is not kept.
        link->cboURL->setEditText(QStringLiteral("never.html"));
        link->btnCancel->click();
    });
    trigger("miLink");
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>hello world</p>"));
    QCOMPARE(AppSettings->Links()->Links(), linksBefore);
}

// The dialogs trim the selection they are given; what they trimmed stays in the page
// beside the link, and the e-mail subject arrives percent-encoded.
void TestInsertCommands::linkTextEndsStayOutside_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("result");
    const QString page = QStringLiteral("<p>Speling misteak</p>");
    // Worked example: the selection "Speling " ends in a blank. The dialog shows "Speling", the
    // link wraps only that, and the blank stays after </a>.
    QTest::newRow("link, trailing blank") << "miLink" << page << "Speling "
                                          << ""
                                          << "Speling"
                                          << "<p><a href=\"next.html\">Speling</a> misteak</p>";
    QTest::newRow("link, blanks both ends") << "miLink"
                                            << "<p>a  two words\tb</p>"
                                            << "  two words\t"
                                            << ""
                                            << "two words"
                                            << "<p>a  <a href=\"next.html\">two words</a>\tb</p>";
    QTest::newRow("link, final line break") << "miLink"
                                            << "<p>\r\nline one\r\nline two\r\n</p>"
                                            << "line one\r\nline two\r\n"
                                            << ""
                                            << "line one\r\nline two"
                                            << "<p>\r\n<a href=\"next.html\">line one\r\nline two</a>\r\n</p>";
    // A selection of three blanks trims to empty text. An empty link goes in after the blanks, in
    // front of "b".
    QTest::newRow("link, only blanks") << "miLink"
                                       << "<p>a   b</p>"
                                       << "   "
                                       << ""
                                       << ""
                                       << "<p>a   <a href=\"next.html\"></a>b</p>";
    QTest::newRow("e-mail, trailing blank") << "miEmailLink" << page << "Speling "
                                            << ""
                                            << "Speling"
                                            << "<p><a href=\"mailto:me@example.org\">Speling</a> misteak</p>";
    QTest::newRow("e-mail, leading line break") << "miEmailLink"
                                                << "<p>\r\nWrite</p>"
                                                << "\r\nWrite"
                                                << ""
                                                << "Write"
                                                << "<p>\r\n<a href=\"mailto:me@example.org\">Write</a></p>";
    // The subject is appended as ?subject= with each special character encoded: blank becomes %20,
    // & becomes %26 and ? becomes %3F.
    QTest::newRow("e-mail, subject characters")
        << "miEmailLink" << page << "misteak"
        << "Hi & bye?"
        << "misteak"
        << "<p>Speling <a href=\"mailto:me@example.org?subject=Hi%20%26%20bye%3F\">misteak</a></p>";
}

void TestInsertCommands::linkTextEndsStayOutside()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, subject);
    QFETCH(QString, shownText);
    QFETCH(QString, result);
    newPage(text, selected);
    QString shown;
    bool seen = false;
    // A single handler serves both dialog kinds. seen proves that one of them actually opened.
    whenModalShown([&](QWidget *dialog) {
        if (auto *link = dynamic_cast<TfrmLink *>(dialog)) {
            seen = true;
            shown = link->synEdit->text();
            link->cboURL->setEditText(QStringLiteral("next.html"));
            link->btnOK->click();
        } else if (auto *mail = dynamic_cast<TfrmEmail *>(dialog)) {
            seen = true;
            shown = mail->synEdit->text();
            mail->txtEmail->setText(QStringLiteral("me@example.org"));
            mail->txtSubject->setText(subject);
            mail->btnOK->click();
        }
    });
    // The item column holds the action's object name.
    trigger(item.toLatin1().constData());
    QVERIFY(seen);
    // Both sides are reduced to \n line breaks, so only the trimmed content is compared, not how
    // the text box stores breaks.
    QCOMPARE(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             QString(shownText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(m_window->SynEditor->Text(), result);
    // One undo step takes the page back.
    m_window->SynEditor->Undo();
    // A single Undo must restore the exact original text, line breaks included.
    QCOMPARE(m_window->SynEditor->Text(), text);
}

// ---- No item does nothing silently ---------------------------------------------------------

void TestInsertCommands::everyInsertAndFormatItemWorksOrIsDisabled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // One row per command-table entry in the Insert or Format group that has an action.
    for (const CommandDef &def : commandTable()) {
        const CommandGroup group = commandGroup(def.code);
        if ((group != CommandGroup::Insert && group != CommandGroup::Format) || !def.hasAction())
            continue;
        const QString name = QString::fromLatin1(def.name);
        // Entries with an empty name have no menu item. Their row is named by the code instead,
        // and the test dispatches them directly.
        QTest::newRow(qPrintable(name.isEmpty() ? QString::number(def.code) : name)) << name << def.code;
    }
}

void TestInsertCommands::everyInsertAndFormatItemWorksOrIsDisabled()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    newPage(PageText, QStringLiteral("some"));
    const QString before = m_window->SynEditor->Text();

    // A code with no registered handler passes only if its item exists and is disabled, or if it
    // has no item at all.
    if (!m_window->dispatcher().hasHandler(code)) {
        // Without a handler the item (when there is one) can never be enabled.
        if (!name.isEmpty()) {
            QAction *action = m_window->bars().action(name);
            QVERIFY(action);
            QVERIFY(!action->isEnabled());
        }
        return;
    }

    // One colour is queued so that any colour command can complete. Commands that ask for no
    // colour leave it unused.
    m_dialogs.colors = {QColor(0x12, 0x34, 0x56)};
    // These codes get the link-dialog watcher. Other codes accepted by IsInsertDialogCode, plus
    // the one extra code, get the insert-dialog watcher.
    if (code == 20401 || code == 20402 || code == 20410 || code == 20445)
        whenModalShown(confirmAnyLinkDialog);
    else if (IsInsertDialogCode(code) || code == 20456)
        whenModalShown(confirmAnyInsertDialog);
    // This check is separate from the chain above, so a code can have a style watcher registered
    // as well.
    if (code == 20405 || code == 20444 || code == 20446 || code == 20447 || code == 20448 || code == 20451)
        whenModalShown(confirmAnyStyleDialog);
    if (code == 20436) {
        // The untitled page is saved first (Enter answers the question with Yes).
        m_dialogs.saveName = m_files->filePath(QStringLiteral("designed.html"));
        confirmTableDesigner();
    }
    if (name.isEmpty()) {
        // Items made at run time: a quick link carries the file in its description.
        const QString target = m_files->filePath(QStringLiteral("other.html"));
        // Without an action, the command is dispatched by code. The target file goes in the third
        // argument, and a true result means the command was served.
        QVERIFY(m_window->dispatcher().MenuCommand(code, QString(), target));
    } else {
        QAction *action = m_window->bars().action(name);
        QVERIFY(action);
        QVERIFY2(action->isEnabled(), "a served command is enabled in the code view");
        action->trigger();
    }
    // One code is exempt from the "page changed" rule. It must leave the text as it was and open
    // exactly one designer window.
    if (code == 20457) {
        // The window designer opens beside the main window and puts nothing into the page.
        QCOMPARE(m_window->SynEditor->Text(), before);
        const QList<TfrmDwindow *> designers = openDHTMLWindowDesigners();
        QCOMPARE(designers.size(), 1);
        // The designer is deleted here so that it does not stay open into the next case.
        delete designers.first();
        return;
    }
    // Every other served command must leave the text different from before.
    QVERIFY2(m_window->SynEditor->Text() != before, "the command changed nothing");
}

// ---- What the fixed markup commands put in -------------------------------------------------

void TestInsertCommands::fixedMarkup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Wrapping items surround the selected "word". The check box and break items go in front of it
    // and leave it in place.
    QTest::newRow("heading wraps") << "miH2"
                                   << "<p><h2>word</h2> rest</p>";
    QTest::newRow("check box before") << "miCheckbox"
                                      << "<p><input type=\"checkbox\" name=\"\" value=\"\">word rest</p>";
    QTest::newRow("text area wraps") << "miTextArea"
                                     << "<p><textarea name=\"\" rows=\"\" cols=\"\">word</textarea> rest</p>";
    QTest::newRow("bold") << "miBold"
                          << "<p><b>word</b> rest</p>";
    QTest::newRow("centre") << "miAlignCenter"
                            << "<p><div align=\"center\">word</div> rest</p>";
    QTest::newRow("size 3") << "miFontSize3"
                            << "<p><font size=\"3\">word</font> rest</p>";
    QTest::newRow("break before") << "miBreak"
                                  << "<p><br />word rest</p>";
    QTest::newRow("size +1") << "miFontSizeIncrease"
                             << "<p><font size=\"+1\">word</font> rest</p>";
}

void TestInsertCommands::fixedMarkup()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Every row starts from the same page with "word" selected, so the expected text shows exactly
    // what the item added.
    newPage(QStringLiteral("<p>word rest</p>"), QStringLiteral("word"));
    trigger(qPrintable(name));
    QCOMPARE(m_window->SynEditor->Text(), expected);
}

void TestInsertCommands::headItemsFindHeadInAnyCase_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString desc = QStringLiteral("<meta name=\"description\" content=\"\">");
    // The meta line goes on its own line, indented two spaces, just before the closing head tag.
    QTest::newRow("lower head") << "<html>\r\n<head>\r\n</head>\r\n<body>x</body>\r\n</html>"
                                << "miMetaDesc"
                                << "<html>\r\n<head>\r\n  " + desc + "\r\n</head>\r\n<body>x</body>\r\n</html>";
    // The head tag's capitalisation is kept as written.
    QTest::newRow("capital H") << "<html>\r\n<Head>\r\n</Head>\r\n<body>x</body>\r\n</html>"
                               << "miMetaDesc"
                               << "<html>\r\n<Head>\r\n  " + desc + "\r\n</Head>\r\n<body>x</body>\r\n</html>";
    // With only a closing </Head>, that tag alone locates the head, whatever its case.
    QTest::newRow("end tag only") << "<html>\r\n<title>t</title>\r\n</Head>\r\n<body>x</body>\r\n</html>"
                                  << "miMetaDesc"
                                  << "<html>\r\n<title>t</title>\r\n  " + desc +
                                         "\r\n</Head>\r\n<body>x</body>\r\n</html>";
    // With no head at all, a head block holding the title is inserted right after "<html>", and
    // the original line break then follows.
    QTest::newRow("no head") << "<html>\r\n<body>x</body>\r\n</html>"
                             << "miTitle"
                             << "<html><head>\r\n  <title></title>\r\n</head>\r\n\r\n<body>x</body>\r\n</html>";
}

void TestInsertCommands::headItemsFindHeadInAnyCase()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    newPage(page);
    // Places the caret in the body, at the "x", so the item has to find the head elsewhere instead
    // of inserting at the caret.
    m_window->SynEditor->setSelStart(int(page.indexOf(QLatin1String("x"))) + 1);
    trigger(qPrintable(name));
    QCOMPARE(m_window->SynEditor->Text(), expected);
    // Never a second head.
    QCOMPARE(m_window->SynEditor->Text().count(QStringLiteral("</head>"), Qt::CaseInsensitive), 1);
    // One undo step takes it out again.
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), page);
}

// ---- Colours -----------------------------------------------------------------------------

void TestInsertCommands::colourValueAndFontColour()
{
    newPage(QStringLiteral("<p>word</p>"), QStringLiteral("word"));
    // Worked example: (0xAB, 0x0C, 0x01) becomes #AB0C01. The output is uppercase with two digits
    // per channel, so 0x0C keeps its leading zero.
    m_dialogs.colors = {QColor(0xAB, 0x0C, 0x01)};
    trigger("miFontColor");
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p><font color=\"#AB0C01\">word</font></p>"));

    // Cancelled: nothing changes.
    m_dialogs.colors = {std::nullopt};
    trigger("miColor");
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p><font color=\"#AB0C01\">word</font></p>"));

    // Position 1 is the very start of the text. The chosen colour goes in there as a bare value,
    // so (0, 0x80, 0xFF) becomes #0080FF.
    m_window->SynEditor->setSelStart(1);
    m_dialogs.colors = {QColor(0, 0x80, 0xFF)};
    trigger("miColor");
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("#0080FF<p><font color=\"#AB0C01\">word</font></p>"));
    // The empty queue shows that the command took the single queued answer.
    QCOMPARE(m_dialogs.colors.size(), 0);
}

// ---- View -----------------------------------------------------------------------------------

void TestInsertCommands::viewToggles()
{
    newPage(QStringLiteral("<p>x</p>"));
    TSynMemo *editor = m_window->SynEditor;

    // Each toggle is compared with the state it started from, so the test does not depend on the
    // saved setting.
    const bool wrap = editor->WordWrap();
    trigger("miToggleWordWrap");
    QCOMPARE(editor->WordWrap(), !wrap);

    // Line numbers are an application setting, and the toggle also applies it to the open editor.
    const bool numbers = AppSettings->LineNumbers();
    trigger("miToggleLineNumbers");
    QCOMPARE(AppSettings->LineNumbers(), !numbers);
    QCOMPARE(editor->LineNumbers(), !numbers);

    // Side-panel pages: the panel is pinned and shows the page asked for.
    QVERIFY(!m_window->SidePanelPinned);
    trigger("miProjectsTab");
    QVERIFY(m_window->SidePanelPinned);
    QVERIFY(m_window->pnlFloat->isVisible());
    // Each side-panel item pins the panel, selects its page in pcFloat and moves that page's
    // widget into pnlFloat.
    QCOMPARE(m_window->pcFloat->currentIndex(), 5);
    QCOMPARE(m_window->pnlProjects->parentWidget(), m_window->pnlFloat);
    AppSettings->setShowSnipAlert(false); // the snippets notice is the side panel tests' business
    trigger("miSnippets");
    QCOMPARE(m_window->pcFloat->currentIndex(), 4);
    QCOMPARE(m_window->pnlSnippets->parentWidget(), m_window->pnlFloat);

    // The extras pane is hidden first, so that showing it can only be the dispatched command's
    // doing.
    m_window->ShowResultPane(-1);
    QVERIFY(!m_window->pnlExtras->isVisible());
    QVERIFY(m_window->dispatcher().MenuCommand(20310, QString(), QString()));
    QVERIFY(m_window->pnlExtras->isVisible());
    QCOMPARE(m_window->pcExtras->currentIndex(), 0);
}

// ---- The visual view ---------------------------------------------------------------------------

void TestInsertCommands::visualViewFormatCommands_data()
{
    // Each row pairs a code with the string the fake visual editor records. Plain commands appear
    // by name; commands with a value have the value after a blank.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("bold") << 20501 << "bold";
    QTest::newRow("strike") << 20504 << "strikeThrough";
    QTest::newRow("right") << 20507 << "justifyRight";
    QTest::newRow("paragraph") << 20508 << "formatBlock p";
    QTest::newRow("break") << 20509 << "insertLineBreak";
    QTest::newRow("size 1") << 20512 << "fontSize 1";
    QTest::newRow("size 7") << 20518 << "fontSize 7";
    QTest::newRow("superscript") << 20524 << "superscript";
    QTest::newRow("justify") << 20528 << "justifyFull";
    // The same tags as in the code view.
    QTest::newRow("size -1") << 20521 << "insertHTML <font size=\"-1\"><p>hi</p></font>";
    QTest::newRow("strong") << 20525 << "insertHTML <strong><p>hi</p></strong>";
    // A block: the visual editor makes the block preformatted.
    QTest::newRow("preformatted") << 20527 << "formatBlock pre";
}

void TestInsertCommands::visualViewFormatCommands()
{
    QFETCH(int, code);
    QFETCH(QString, recorded);

    // Builds its own window, code editor, fake visual editor and document list, without the main
    // window. The locals are destroyed in reverse order, so documents goes before window, and
    // window then deletes memo and visual.
    QWidget window;
    auto *memo = new TSynMemo(&window);
    auto *visual = new FakeVisualEditor(&window);
    DocumentList documents(memo, visual, &window);
    const QString file = m_files->filePath(QStringLiteral("v.html"));
    QFile page(file);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head></head><body><p>hi</p></body></html>");
    page.close();
    // The global is set only around the open, so the file opens in the visual view and later opens
    // go back to the code view.
    StartDesignMode = true;
    QVERIFY(documents.DocumentOpen(file));
    StartDesignMode = false;
    QCOMPARE(documents.ActiveView(), int(DocumentList::VisualView));
    // Selecting the paragraph gives the format commands something to act on.
    QVERIFY(visual->select(QStringLiteral("p")));

    // The host ties the dispatcher to these widgets. page always reports the visual view, so the
    // registered commands take their visual-view branch.
    CommandHost host;
    host.documents = &documents;
    host.editor = memo;
    host.window = &window;
    host.page = [] { return ViewPage::Visual; };
    CommandDispatcher dispatcher;
    RegisterInsertFormatCommands(dispatcher, host);

    const QString source = memo->Text();
    // A served command returns true; the two strings are empty because no description or target is
    // needed.
    QVERIFY(dispatcher.MenuCommand(code, QString(), QString()));
    QVERIFY(!visual->commands().isEmpty());
    QCOMPARE(visual->commands().last(), recorded);
    // The command went to the visual editor only, so the source text in the code editor is
    // unchanged.
    QCOMPARE(memo->Text(), source); // the code editor is not touched
}

void TestInsertCommands::visualViewTitleAndFontColour()
{
    QWidget window;
    auto *memo = new TSynMemo(&window);
    auto *visual = new FakeVisualEditor(&window);
    DocumentList documents(memo, visual, &window);
    const QString file = m_files->filePath(QStringLiteral("t.html"));
    QFile page(file);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Old</title></head><body><p>hi</p></body></html>");
    page.close();
    StartDesignMode = true;
    QVERIFY(documents.DocumentOpen(file));
    StartDesignMode = false;
    QVERIFY(visual->select(QStringLiteral("p")));

    CommandHost host;
    host.documents = &documents;
    host.editor = memo;
    host.window = &window;
    host.page = [] { return ViewPage::Visual; };
    CommandDispatcher dispatcher;
    RegisterInsertFormatCommands(dispatcher, host);

    // Queues an accepted answer of "New title" for the next input prompt.
    m_prompts.queueInput(true, QStringLiteral("New title"));
    QVERIFY(dispatcher.MenuCommand(20408, QString(), QString()));
    QCOMPARE(m_prompts.inputs().size(), 1);
    QCOMPARE(m_prompts.inputs().first().caption, QStringLiteral("Page Title"));
    QCOMPARE(m_prompts.inputs().first().prompt, QStringLiteral("Page Title"));
    // The prompt is preset with the page's current title, "Old", read from the opened file.
    QCOMPARE(m_prompts.inputs().first().initialText, QStringLiteral("Old"));
    QCOMPARE(visual->documentTitle(), QStringLiteral("New title"));
    QVERIFY(!visual->commands().contains(QStringLiteral("insertHTML")));

    // The current foreground colour is reported in rgb() form. The colour dialog must be preset
    // with its parsed value (255, 0, 128).
    visual->setCommandValue(QStringLiteral("foreColor"), QStringLiteral("rgb(255, 0, 128)"));
    m_dialogs.colors = {QColor(0x10, 0x20, 0x30)};
    // The chosen (0x10, 0x20, 0x30) is then sent to the visual editor as "#102030".
    QVERIFY(dispatcher.MenuCommand(20519, QString(), QString()));
    QCOMPARE(m_dialogs.colorPresets.last(), QColor(255, 0, 128));
    QCOMPARE(visual->commands().last(), QStringLiteral("foreColor #102030"));
}

void TestInsertCommands::visualViewLinkTakesSelectedMarkup()
{
    QWidget window;
    auto *memo = new TSynMemo(&window);
    auto *visual = new FakeVisualEditor(&window);
    DocumentList documents(memo, visual, &window);
    const QString file = m_files->filePath(QStringLiteral("l.html"));
    QFile page(file);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head></head><body><p>hi <b>there</b></p></body></html>");
    page.close();
    StartDesignMode = true;
    QVERIFY(documents.DocumentOpen(file));
    StartDesignMode = false;
    // The bold element is selected, so the selection holds markup and not just plain text.
    QVERIFY(visual->select(QStringLiteral("b")));

    CommandHost host;
    host.documents = &documents;
    host.editor = memo;
    host.window = &window;
    host.page = [] { return ViewPage::Visual; };
    CommandDispatcher dispatcher;
    RegisterInsertFormatCommands(dispatcher, host);

    QString shownText;
    whenModalShown([&](QWidget *dialog) {
        auto *link = dynamic_cast<TfrmLink *>(dialog);
        QVERIFY(link);
        shownText = link->linkText();
        link->cboURL->setEditText(QStringLiteral("b.html"));
        link->btnOK->click();
    });
    QVERIFY(dispatcher.MenuCommand(20401, QString(), QString()));
    // The link dialog is shown the selected HTML itself. The inserted link then wraps that same
    // HTML.
    QCOMPARE(shownText, visual->selection().selectedHtml);
    QVERIFY(!shownText.isEmpty());
    QCOMPARE(visual->commands().last(),
             QStringLiteral("insertHTML <a href=\"b.html\">") + shownText + QStringLiteral("</a>"));
}

// Runs the test class under a QApplication, which the widgets need.
TESSALINE_TEST_MAIN(TestInsertCommands, QApplication)
#include "tst_insertcommands.moc"
