// Texts shown whole and windows no wider than they need: every dialog and window of the
// program, at the default font and at one and a half times its size, gives each label, box
// and button at least the room its text needs and is no wider than its content needs (no
// box that scrolls its text widens it) nor than the screen; so do the side panel's pages
// at the panel's width and every property panel, whose controls also never overlap.

#include "FakeVisualEditor.h"
#include "LayoutProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "Shots.h"
#include "TestSupport.h"

#include "app/HighlightStyleForm.h"
#include "app/OpenWebForm.h"
#include "app/PreferencesForm.h"
#include "authoring/CSSNewItemForm.h"
#include "authoring/CSSWizardForm.h"
#include "authoring/CommentForm.h"
#include "authoring/DHTMLMenuForm.h"
#include "authoring/DWindowFontForm.h"
#include "authoring/DWindowForm.h"
#include "authoring/EMailForm.h"
#include "authoring/EditTextForm.h"
#include "authoring/FontForm.h"
#include "authoring/FormListForm.h"
#include "authoring/FormsForm.h"
#include "authoring/FrameDesForm.h"
#include "authoring/ImageForm.h"
#include "authoring/InsertFlashForm.h"
#include "authoring/InsertTargetForm.h"
#include "authoring/LinkForm.h"
#include "authoring/ListForm.h"
#include "authoring/NewTableForm.h"
#include "authoring/PageTransForm.h"
#include "authoring/QuickTableForm.h"
#include "authoring/RuleForm.h"
#include "authoring/SoundForm.h"
#include "authoring/StylePromptForm.h"
#include "design/DHTMLPropPanel.h"
#include "shell/AboutForm.h"
#include "shell/BarCustomizeForm.h"
#include "shell/BarManager.h"
#include "shell/EditorSettings.h"
#include "shell/LiveSpeller.h"
#include "shell/NewProjectForm.h"
#include "shell/ParserScriptEdit.h"
#include "shell/PreviewNotAllowedForm.h"
#include "shell/SidePanel.h"
#include "shell/SmallPrompts.h"
#include "shell/Snippets.h"
#include "shell/SpellDictionary.h"
#include "shell/SynEditUtil.h"
#include "shell/Thesaurus.h"
#include "shell/ThesaurusForm.h"
#include "sitetools/CleanErrForm.h"
#include "sitetools/DocDepForm.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/DocWeightForm.h"
#include "sitetools/FindExForm.h"
#include "sitetools/FtpTransport.h"
#include "sitetools/ImageWorkForm.h"
#include "sitetools/PrevForm.h"
#include "sitetools/PrevPrinter.h"
#include "sitetools/QuickStart.h"
#include "sitetools/ReplaceExForm.h"
#include "sitetools/ServerConfigForm.h"
#include "sitetools/SiteMapItemForm.h"
#include "sitetools/SiteMapMainForm.h"
#include "sitetools/SpecialCharCheckForm.h"
#include "sitetools/TableDesignDialogs.h"
#include "sitetools/TableWizardForm.h"
#include "sitetools/TidyForm.h"
#include "sitetools/UploadFileForm.h"
#include "sitetools/W3CValidatorForm.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QPixmap>
#include <QUrl>
#include <QTextEdit>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

namespace
{

// An FTP client whose server never answers.
class SilentTransport : public FtpTransport
{
public:
    void setConnection(const FtpConnection &) override {}
    void login() override {}
    void changeFolder(const QString &) override {}
    void makeFolder(const QString &) override {}
    void store(const QString &, const QString &, const QString &) override {}
    void rename(const QString &, const QString &, const QString &) override {}
    void remove(const QString &, const QString &) override {}
    void quit() override {}
    void cancel() override {}
};

} // namespace

// Qt test object over the fixture, which supplies the per-case hooks, makeWindow and the m_files
// folder used below. The fields hold objects that a dialog borrows and that must outlive it; each
// dialog is destroyed when its test function returns, before cleanup resets these fields.
class TestDialogLayout : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Made on first use by mainWindow and reset in cleanup, so a row that never asks for the main
    // window never builds one.
    std::unique_ptr<TfrmTSEditor> m_window;
    // TPreviewForm is given *m_engine, so the engine lives here rather than inside the maker's
    // lambda, where it would die before the form.
    std::unique_ptr<TPreviewPrinter> m_engine;
    // Only the spelling and print preview makers set this editor, each with its own text.
    // SpellDialog is handed the raw pointer, so the editor must stay alive after the maker
    // returns.
    std::unique_ptr<QsciScintilla> m_memo;
    // Application font as it was before any row ran. Each scaled row multiplies this font, not the
    // current one, so 1.5 never compounds into 2.25. Cleanup puts it back.
    QFont m_defaultFont;

    // The main window, for the windows that work on it.
    TfrmTSEditor *mainWindow()
    {
        // Built lazily, at most once per case. Cleanup resets the pointer, so the next case gets a
        // fresh window.
        if (!m_window)
            m_window = makeWindow();
        return m_window.get();
    }

    // Makes the window of the row, or null for an unknown name.
    QWidget *makeDialog(const QString &name)
    {
        using Maker = std::function<QWidget *()>;
        // The map is rebuilt on every call. Lambdas that capture this can reach the fields and
        // mainWindow. Its keys must match the second member of each pair in windows(). If a key is
        // missing here, showDialog returns null and the row fails with that key.
        const std::map<QString, Maker> makers = {
            {"target", [] { return new TfrmInsertTarget; }},
            {"link", [] { return new TfrmLink; }},
            {"email", [] { return new TfrmEmail; }},
            {"image", [] { return new TfrmImage; }},
            {"font", [] { return new TfrmFont; }},
            {"list", [] { return new TfrmList; }},
            {"rule", [] { return new TfrmRule; }},
            {"sound", [] { return new TfrmSound; }},
            {"flash", [] { return new TfrmInsertFlash; }},
            {"newtable", [] { return new TfrmNewTable; }},
            {"form", [] { return new TfrmFormInsert; }},
            {"formlist", [] { return new TfrmFormList(FormListKind::ListBox); }},
            {"comment", [] { return new TfrmComment; }},
            {"csswizard", [] { return new TfrmCSSWizard; }},
            {"cssnewitem",
             [] {
                 // Filled as Insert > New Style Class fills it.
                 auto *form = new TfrmCSSNewItem;
                 // Title and texts are set from outside, so the layout is measured against these
                 // strings rather than whatever the form holds on its own.
                 form->setWindowTitle(QStringLiteral("New Style Sheet Class"));
                 form->lblPrompt->setText(QStringLiteral(
                     "Please enter a unique name for your new CLASS.\n(i.e. headline, note, footnote, etc...)"));
                 form->lblNote->setText(
                     QStringLiteral("NOTE: You can use a class as many times as you wish thoughout your document."));
                 return form;
             }},
            {"styleprompt", [] { return new TfrmStylePrompt; }},
            {"pagetrans", [] { return new TfrmPageTrans; }},
            {"quicktable", [] { return new TfrmQuickTable; }},
            {"framedes", [] { return new TfrmFrameDes; }},
            {"dhtmlmenu", [] { return new TfrmDHTMLMenu; }},
            {"dwindow", [] { return new TfrmDwindow; }},
            {"dwindowfont", [] { return new TfrmDWindowFont; }},
            {"edittext", [] { return new TfrmEditText; }},
            {"notallowed", [] { return new TfrmPreviewNotAllowed; }},
            {"about", [] { return new TfrmAbout; }},
            {"contact", [] { return new TfrmContact; }},
            {"newproject", [] { return new TfrmNewProject; }},
            {"newdocument", [] { return new TfrmNewDocument(false, false); }},
            {"switchalert", [] { return new TfrmSwitchAlert(false, [] { return false; }); }},
            {"snippetsalert", [] { return new TfrmSnippetsAlert; }},
            {"tip", [] { return new TfrmTipOfTheDay(TipsFileName(), 0); }},
            {"promptchoice",
             [] {
                 // Filled as the drop of a file fills it.
                 auto *form = new TfrmPromptChoice;
                 // The file path follows a blank line, so the prompt runs over several lines and
                 // the label must be tall as well as wide.
                 form->setWindowTitle(QStringLiteral("Select Insert or Open"));
                 form->lblPrompt->setText(QStringLiteral("Would you like to insert the following file as a link or "
                                                         "open it for editing?\n\n/home/user/site/index.html"));
                 // The buttons take their captions only here, so their width is judged against
                 // "Insert" and "Open".
                 form->btnOne->setText(QStringLiteral("Insert"));
                 form->btnTwo->setText(QStringLiteral("Open"));
                 return form;
             }},
            {"working", [] { return new TfrmWorkingPrompt; }},
            {"toolbarname", [] { return new TfrmToolbarCustomize(QStringLiteral("My Layout")); }},
            {"askaboutapp",
             [] { return new TfrmAskAboutApp(QStringLiteral("Code Cleaner"), QStringLiteral("/usr/bin/tidy")); }},
            {"savesnippet", [] { return new TfrmSaveSnippet(SnippetsFolder()); }},
            {"thesaurus", [] { return new TfrmThesaurus(Thesaurus::shared(), QStringLiteral("happy")); }},
            {"spelling",
             [this] {
                 // Any earlier editor is destroyed here. Within a single row only one maker runs,
                 // so nothing still uses it.
                 m_memo = std::make_unique<QsciScintilla>();
                 // The text holds a word that is not spelled right, so the dialog has a word and
                 // suggestions to lay out.
                 m_memo->setText(QStringLiteral("A mispelled word."));
                 return new SpellDialog(m_memo.get(), SpellDictionary::shared());
             }},
            {"barcustomize",
             [this] {
                 // Builds one entry per toolbar of the real main window: object name, title,
                 // whether it shows, and its items. The dialog then lists the same bars a user
                 // would see.
                 QList<TfrmBarCustomize::Bar> bars;
                 for (QToolBar *bar : mainWindow()->bars().toolBars)
                     bars.append({bar->objectName(), bar->windowTitle(), !bar->isHidden(), BarManager::barItems(bar)});
                 return new TfrmBarCustomize(bars);
             }},
            {"docprops", [] { return new TfrmDocProps; }},
            {"quickstart", [] { return new TfrmQuickStart; }},
            {"cleanerr", [] { return new TfrmCleanErr; }},
            {"docdep", [] { return new TfrmDocDep; }},
            {"docweight", [] { return new TfrmDocWeight; }},
            {"findex", [this] { return new TfrmFindEx(mainWindow()->documents()); }},
            {"replaceex", [this] { return new TfrmReplaceEx(mainWindow()->documents(), mainWindow()->SynEditor); }},
            {"imagesave", [this] { return new TfrmImageSave(m_files->filePath(QStringLiteral("photo.png"))); }},
            {"printpreview",
             [this] {
                 // The printer query always answers false, so the preview never depends on a
                 // printer being installed on the machine running the test.
                 m_engine = std::make_unique<TPreviewPrinter>();
                 m_engine->setPrinterInstalled([] { return false; });
                 m_memo = std::make_unique<QsciScintilla>();
                 m_memo->setText(QStringLiteral("<p>Printed</p>\n"));
                 // Pagination runs before the form is made, so the form opens with a page to show.
                 m_engine->PaginateSyntaxMemo(m_memo.get());
                 return new TPreviewForm(*m_engine);
             }},
            {"serverconfig", [] { return new TfrmSeverConfig; }},
            {"sitemapitem", [] { return new TfrmSiteMapItemProp; }},
            {"sitemap", [] { return new TfrmSiteMapMain; }},
            {"specchar",
             [this] {
                 // Rows are read from specchar.dat in the folder named by TESSALINE_DATA_DIR. The
                 // checker works on the main window's editor.
                 return new TfrmSpecialCharCheck(
                     mainWindow()->SynEditor,
                     ReadSpecialCharRows(qEnvironmentVariable("TESSALINE_DATA_DIR") + QStringLiteral("/specchar.dat")));
             }},
            {"splitcells", [] { return new TfrmSplitCells; }},
            {"pastespecial",
             [] {
                 // Two format names, so the list holds more than one entry.
                 return new TfrmPasteSpecial({QStringLiteral("Plain Text"), QStringLiteral("HTML Format")});
             }},
            {"tablewizard",
             [] {
                 // Registered before the wizard exists because the wizard opens a modal Table
                 // Properties window once it shows. The watcher clicks its OK button so the wizard
                 // can go on to its main pages. Cleanup deletes any watcher that never fired.
                 whenModalShown<TfrmNewTable>([](TfrmNewTable *table) { table->btnOk->click(); });
                 return new TfrmTableWizard(QString());
             }},
            {"tidy", [] { return new TfrmTidy; }},
            {"upload",
             [this] {
                 // Connecting to a server that never answers, so the window stays.
                 auto *form = new TfrmUploadFile(nullptr, new SilentTransport);
                 // The file comes from showDialog. A profile is named so the window shows a
                 // filled-in state.
                 form->setFiles({m_files->filePath(QStringLiteral("photo.png"))});
                 form->setProfile(QStringLiteral("Example"));
                 return form;
             }},
            {"validator", [] { return new TfrmW3CValidator; }},
            {"openweb", [] { return new TfrmOpenWeb; }},
            {"preferences", [] { return new TfrmPreferences; }},
            {"highlightstyle",
             [] {
                 // The script is loaded from html.tsm and handed to the form while it is still in
                 // scope. Only the form built from it is returned.
                 ParserScriptEdit script;
                 script.load(ParserScriptFile(QStringLiteral("html.tsm")));
                 return new TfrmHighlightStyle(script);
             }},
        };
        // Unknown names yield null and never throw. showDialog passes that null on to the test's
        // check.
        const auto maker = makers.find(name);
        return maker == makers.end() ? nullptr : maker->second();
    }

    // Every window of the program: its caption in the test rows, its key for makeDialog.
    static std::vector<std::pair<const char *, const char *>> windows()
    {
        // This one list feeds both dialogsFitTheirTexts_data and
        // textViewsReadNoPictureThemselves_data. Adding a pair here adds rows to both tests; the
        // caption becomes the row name.
        return {
            {"Insert Target", "target"},
            {"Insert Link", "link"},
            {"Insert E-mail Link", "email"},
            {"Insert Image", "image"},
            {"Insert Font Tag", "font"},
            {"Insert List", "list"},
            {"Insert Horizontal Rule", "rule"},
            {"Insert Sound", "sound"},
            {"Insert Flash Animation Tag", "flash"},
            {"Table Properties", "newtable"},
            {"Insert Form", "form"},
            {"Insert Listbox", "formlist"},
            {"Insert Comment", "comment"},
            {"Style Sheet Wizard", "csswizard"},
            {"New Style Sheet Class", "cssnewitem"},
            {"Style prompt", "styleprompt"},
            {"Page Transition Wizard", "pagetrans"},
            {"Quick Table", "quicktable"},
            {"Frame Designer", "framedes"},
            {"DHTML Menu Designer", "dhtmlmenu"},
            {"DHTML Window Designer", "dwindow"},
            {"DHTML window font", "dwindowfont"},
            {"Edit Text", "edittext"},
            {"not allowed notice", "notallowed"},
            {"About", "about"},
            {"Contact", "contact"},
            {"Create New Project", "newproject"},
            {"New document", "newdocument"},
            {"view switch alert", "switchalert"},
            {"snippets alert", "snippetsalert"},
            {"Tip of the Day", "tip"},
            {"insert or open", "promptchoice"},
            {"working folder prompt", "working"},
            {"Save Toolbar Layout", "toolbarname"},
            {"missing program", "askaboutapp"},
            {"Save Snippet", "savesnippet"},
            {"Thesaurus", "thesaurus"},
            {"Spelling", "spelling"},
            {"Customize toolbars", "barcustomize"},
            {"Document Properties", "docprops"},
            {"Quick Start", "quickstart"},
            {"Code Cleaner log", "cleanerr"},
            {"Document Dependencies", "docdep"},
            {"Document Weight", "docweight"},
            {"Find", "findex"},
            {"Replace", "replaceex"},
            {"Save Image As", "imagesave"},
            {"Print Preview", "printpreview"},
            {"Server profiles", "serverconfig"},
            {"Edit Site Map Item", "sitemapitem"},
            {"Site map wizard", "sitemap"},
            {"Special characters check", "specchar"},
            {"Split Cells", "splitcells"},
            {"Paste Special", "pastespecial"},
            {"Table Designer", "tablewizard"},
            {"Code Cleaner", "tidy"},
            {"Upload File", "upload"},
            {"Validate HTML", "validator"},
            {"Open From Web", "openweb"},
            {"Preferences", "preferences"},
            {"highlighting style", "highlightstyle"},
        };
    }

    // Makes the window of the row and shows it as a user sees it first.
    std::unique_ptr<QWidget> showDialog(const QString &dialog)
    {
        // A real 4×4 PNG is written before the two windows that name photo.png are made, so they
        // open an existing file.
        if (dialog == QLatin1String("imagesave") || dialog == QLatin1String("upload"))
            QImage(4, 4, QImage::Format_RGB32).save(m_files->filePath(QStringLiteral("photo.png")));
        std::unique_ptr<QWidget> window(makeDialog(dialog));
        if (!window)
            return nullptr;
        // The window is shown on its own, with no parent. Returning null when it is never exposed
        // turns a hang into a failed row.
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        // The table designer asks for its first table once it shows.
        if (dialog == QLatin1String("tablewizard") &&
            !QTest::qWaitFor([&] { return static_cast<TfrmTableWizard *>(window.get())->pcMain->isVisible(); }))
            return nullptr;
        // Ownership passes to the caller; the window is deleted when the test function returns.
        return window;
    }

private slots:
    void initTestCase()
    {
        // Resources are registered once for the whole run, before any window loads icons from
        // them.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
        // Set once, before any window is made, so every row sees the same application title.
        AppTitle = QStringLiteral("Tessaline HTML Editor 2005F");
        // Read before any row scales the font; every later scale starts from this value.
        m_defaultFont = QApplication::font();
    }
    void init()
    {
        // startCase can fail the case. When it does, returning here leaves the settings untouched.
        startCase();
        if (QTest::currentTestFailed())
            return;
        // Sounds are off for every row, so showing a window plays nothing.
        AppSettings->setPlayAppSounds(false);
    }
    void cleanup()
    {
        // Removes modal watchers still waiting as direct children of the application, for example
        // the table wizard's click when its table window never opened. Left alone, one could fire
        // during a later row.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        // By this point the row's own dialog is already gone, so the window, engine and editor it
        // borrowed can be freed in any order.
        m_window.reset();
        m_engine.reset();
        m_memo.reset();
        // Scaled rows change the application font globally; restoring it keeps the next row at its
        // own scale.
        QApplication::setFont(m_defaultFont);
        endCase();
    }

    // Two rows per window, named for example "About at 1x" and "About at 1.5x".
    void dialogsFitTheirTexts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<qreal>("scale");
        for (const auto &[caption, key] : windows())
            for (const qreal scale : {1.0, 1.5})
                QTest::addRow("%s at %sx", caption, scale == 1.0 ? "1" : "1.5") << QString::fromLatin1(key) << scale;
    }
    void dialogsFitTheirTexts()
    {
        QFETCH(QString, dialog);
        QFETCH(qreal, scale);
        // The font is scaled before the window is made, so its layout is computed at that size.
        // For example, a 9 pt default becomes 13.5 pt at 1.5.
        QFont font = m_defaultFont;
        font.setPointSizeF(m_defaultFont.pointSizeF() * scale);
        QApplication::setFont(font);
        const std::unique_ptr<QWidget> window = showDialog(dialog);
        QVERIFY2(window, qPrintable(dialog));
        // A window must carry an accessible name or a title, and an object name, so failures and
        // screenshots can name it.
        QVERIFY(!window->accessibleName().isEmpty() || !window->windowTitle().isEmpty());
        QVERIFY(!window->objectName().isEmpty());
        // Each clipped control comes back as a line of text. The row fails with all of them listed
        // at once rather than at the first.
        const QStringList clipped = LayoutProbes::clippedControls(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // Checks width against content and screen. The screen is the one main configures, when it
        // does.
        const QStringList wide = LayoutProbes::tooWide(window.get());
        QVERIFY2(wide.isEmpty(), qPrintable(wide.join(QLatin1Char('\n'))));
        // Screenshots are saved only at the default size, one per window.
        if (scale == 1.0)
            QVERIFY(Shots::saveShot(window.get(), QStringLiteral("dialog-%1.png").arg(dialog)));
    }

    // Every text view of every window, the main window's too, gets the pictures its pages
    // name through the program's picture reading: a TIFF picture under a PNG name, which
    // Qt decodes and the program does not read, comes to each as a placeholder. A text
    // view that read the file itself would show the TIFF.
    void textViewsReadNoPictureThemselves_data()
    {
        // An empty key stands for the main window itself; every other row names a window from
        // windows().
        QTest::addColumn<QString>("dialog");
        QTest::newRow("main window") << QString();
        for (const auto &[caption, key] : windows())
            QTest::newRow(caption) << QString::fromLatin1(key);
    }
    void textViewsReadNoPictureThemselves()
    {
        QFETCH(QString, dialog);
        // The picture is resolved against TESSALINE_TEST_DATA.
        const QUrl tiff = QUrl::fromLocalFile(qEnvironmentVariable("TESSALINE_TEST_DATA") +
                                              QStringLiteral("/pictures/tiff-named-png.png"));
        // Guards the test itself: Qt must decode this file to 37×21. A text view that hands back
        // that size has read the file on its own.
        QCOMPARE(QImage(tiff.toLocalFile()).size(), QSize(37, 21));
        std::unique_ptr<QWidget> shown;
        QWidget *window = nullptr;
        // The main window is used as already built; a dialog is made and shown through showDialog.
        if (dialog.isEmpty()) {
            window = mainWindow();
        } else {
            shown = showDialog(dialog);
            window = shown.get();
        }
        QVERIFY2(window, qPrintable(dialog));
        QStringList readers;
        // Finds text views at any depth, not only direct children.
        for (QTextEdit *view : window->findChildren<QTextEdit *>()) {
            // A document may hold a resource as a QImage, a QPixmap or raw bytes. Each form is
            // turned into a QImage so the size check covers all three. No resource gives an empty
            // image, which passes.
            const QVariant picture = view->document()->resource(QTextDocument::ImageResource, tiff);
            QImage image = picture.value<QImage>();
            if (picture.userType() == QMetaType::QPixmap)
                image = picture.value<QPixmap>().toImage();
            else if (picture.userType() == QMetaType::QByteArray)
                image.loadFromData(picture.toByteArray());
            // Only the exact 37×21 size counts as reading the file. A placeholder of any other
            // size passes.
            if (image.size() == QSize(37, 21))
                readers << view->metaObject()->className() + QStringLiteral(" ") + view->objectName();
        }
        QVERIFY2(readers.isEmpty(), qPrintable(readers.join(QLatin1Char('\n'))));
    }

    // The side panel's pages at the panel's usual width: each button's text whole.
    void sidePanelPagesFitTheirTexts_data()
    {
        // Scale is the only column; every page of the panel is checked in each row.
        QTest::addColumn<qreal>("scale");
        QTest::newRow("at 1x") << 1.0;
        QTest::newRow("at 1.5x") << 1.5;
    }
    void sidePanelPagesFitTheirTexts()
    {
        QFETCH(qreal, scale);
        QFont font = m_defaultFont;
        font.setPointSizeF(m_defaultFont.pointSizeF() * scale);
        QApplication::setFont(font);
        // Turned off before the main window is built, so the snippets alert does not open during
        // the row.
        AppSettings->setShowSnipAlert(false);
        TfrmTSEditor *window = mainWindow();
        QVERIFY(window);
        // Pinned, the panel stays open, so each page can be shown and measured at the panel's own
        // width.
        window->sidePanel()->setPinned(true);
        QStringList clipped;
        // Each page is made current in turn. The probe runs on the panel, not the page, so the
        // panel's own controls are checked with every page.
        for (int page = 0; page < window->pcFloat->count(); ++page) {
            window->pcFloat->setCurrentIndex(page);
            QWidget *sheet = window->pcFloat->currentWidget();
            // Switching pages is asynchronous in effect, so the check waits for the new page to
            // show.
            QTRY_VERIFY(sheet->isVisible());
            // The page is measured only at the panel's usual width; a different width fails before
            // any probe runs.
            QCOMPARE(window->pnlFloat->width(), SidePanelController::PanelWidth);
            // Each clipped line is prefixed with its page's tab text so the failure names the
            // page.
            for (const QString &line : LayoutProbes::clippedControls(window->pnlFloat))
                clipped << window->pcFloat->tabText(page) + QStringLiteral(": ") + line;
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    void panelsShowTheirTextsWhole_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("panelClass");
        // The table and cell rows load the same markup and differ only in the tag that is
        // selected.
        const QString table = QStringLiteral("<table><tr><td>x</td></tr></table>");
        QTest::newRow("image") << "<img src=\"a.gif\" align=\"absmiddle\">"
                               << "img"
                               << "TDHTMLPropImage";
        QTest::newRow("rule") << "<hr>"
                              << "hr"
                              << "TDHTMLPropRule";
        QTest::newRow("table") << table << "table"
                               << "TDHTMLPropTable";
        QTest::newRow("cell") << table << "td"
                              << "TDHTMLPropCell";
        QTest::newRow("form") << "<form></form>"
                              << "form"
                              << "TDHTMLPropForm";
        QTest::newRow("text area") << "<textarea></textarea>"
                                   << "textarea"
                                   << "TDHTMLPropTextArea";
        QTest::newRow("hidden") << "<input type=hidden>"
                                << "input"
                                << "TDHTMLPropHidden";
        // The input rows differ only in type, and each type picks a different panel class. A radio
        // button expects the checkbox panel.
        QTest::newRow("button") << "<input type=submit>"
                                << "input"
                                << "TDHTMLPropButton";
        QTest::newRow("radio") << "<input type=radio>"
                               << "input"
                               << "TDHTMLPropCheckbox";
        QTest::newRow("file") << "<input type=file>"
                              << "input"
                              << "TDHTMLPropFile";
        QTest::newRow("password") << "<input type=password>"
                                  << "input"
                                  << "TDHTMLPropEdit";
        QTest::newRow("link") << "<a href=\"x.html\">x</a>"
                              << "a"
                              << "TDHTMLPropLink";
    }
    void panelsShowTheirTextsWhole()
    {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QString, panelClass);
        // The fake editor holds the row's markup; selecting the tag makes it the element the panel
        // reads.
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        QVERIFY(editor.select(tag));
        QWidget window;
        window.setWindowTitle(panelClass);
        // The window is 900 wide and a little taller than the host's 100-pixel strip, so the panel
        // has room for its own height.
        window.resize(900, 120);
        auto *host = new TDHTMLPropPanel(&window);
        host->setGeometry(0, 0, 900, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The editor is attached only after the window is exposed, so the panel is chosen and laid
        // out while it shows.
        host->setDHTMLEdit(&editor);
        TCustomDHTMLProp *panel = host->CurrentPanel();
        QVERIFY(panel);
        // A wrong class would measure the wrong panel, so the class name is checked first.
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), panelClass);
        QTRY_VERIFY(panel->isVisible());

        const QStringList clipped = LayoutProbes::clippedControls(panel, LayoutProbes::Heights::Text);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // No control lies over another, and all of them lie inside the strip.
        QList<QWidget *> controls;
        // Only direct children that would show within the panel are compared; hidden controls and
        // nested ones are left out.
        for (QObject *child : panel->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisibleTo(panel))
                controls.append(w);
        // Every control must lie inside the panel's rect. Each pair is compared once, j running
        // past i, and a failure names both classes and their text.
        for (int i = 0; i < controls.size(); ++i) {
            QVERIFY2(panel->rect().contains(controls.at(i)->geometry()),
                     qPrintable(controls.at(i)->objectName() + QLatin1Char(' ') +
                                QString::fromLatin1(controls.at(i)->metaObject()->className())));
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls.at(i)->geometry().intersects(controls.at(j)->geometry()),
                         qPrintable(QStringLiteral("%1 \"%2\" and %3 \"%4\"")
                                        .arg(QString::fromLatin1(controls.at(i)->metaObject()->className()),
                                             controls.at(i)->property("text").toString(),
                                             QString::fromLatin1(controls.at(j)->metaObject()->className()),
                                             controls.at(j)->property("text").toString())));
        }
        // The host must take exactly the panel's height, neither cutting it off nor leaving space.
        QCOMPARE(host->height(), panel->height());
        // Fitting again changes nothing.
        const QRect before = controls.first()->geometry();
        // A second fitting must leave the first control where it was.
        panel->fitControls();
        QCOMPARE(controls.first()->geometry(), before);
        // Showing and fitting the panel must write nothing back to the document.
        QVERIFY(editor.writes().isEmpty());
    }

    // The image panel's align box shows its longest caption whole.
    void imageAlignBoxShowsItsLongestCaption()
    {
        FakeVisualEditor editor;
        // absbottom is chosen so the box shows "Absolute Bottom" selected.
        editor.loadSource(QStringLiteral("<img align=\"absbottom\">"), QString());
        QVERIFY(editor.select(QStringLiteral("img")));
        QWidget window;
        auto *host = new TDHTMLPropPanel(&window);
        window.resize(900, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        host->setDHTMLEdit(&editor);
        auto *align = host->CurrentPanel()->findChild<QComboBox *>(QStringLiteral("alignBox"));
        QVERIFY(align);
        QCOMPARE(align->currentText(), QStringLiteral("Absolute Bottom"));
        // The widest caption's advance in the box's own font. The box width is compared with text
        // alone, with nothing added for the arrow or frame.
        int widest = 0;
        for (int i = 0; i < align->count(); ++i)
            widest = std::max(widest, align->fontMetrics().horizontalAdvance(align->itemText(i)));
        QVERIFY2(align->width() >= widest, qPrintable(QStringLiteral("%1 < %2").arg(align->width()).arg(widest)));
    }
};

// Windows are measured on a small laptop's screen rather than on the offscreen platform's
// default one, which is smaller than any desktop: what a window may take depends on it.
int main(int argc, char **argv)
{
    // The directory holds the screen file and lives until main returns, so the file stays on disk
    // while the application reads it.
    QTemporaryDir config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Only an unset or offscreen platform gets the configured screen; any other platform keeps its
    // real screens.
    if (platform.isEmpty() || platform == "offscreen") {
        // One screen, LayoutProbes::ScreenWidth wide and 768 high, at 96 dpi and a pixel ratio of
        // 1, so text sizes map to pixels the same way on every run.
        const QJsonObject screen{{"name", "laptop"},
                                 {"x", 0},
                                 {"y", 0},
                                 {"width", LayoutProbes::ScreenWidth},
                                 {"height", 768},
                                 {"logicalDpi", 96},
                                 {"logicalBaseDpi", 96},
                                 {"dpr", 1}};
        // Frame margins are on, so window frames count in what a window takes.
        const QJsonObject settings{
            {"synchronousWindowSystemEvents", false}, {"windowFrameMargins", true}, {"screens", QJsonArray{screen}}};
        QFile file(config.filePath(QStringLiteral("screen.json")));
        // Exit code 2 marks a failure to write the file, before any test runs.
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(settings).toJson()) <= 0)
            return 2;
        file.close();
        // The platform string names the file through QFile::encodeName, so a path with non-ASCII
        // characters still reaches Qt as a local file name.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
    }
    // The home folder is isolated before the application exists, so nothing read at startup comes
    // from the user's real settings.
    TestSupport::isolateHome();
    QApplication app(argc, argv);
    // Fonts are measured at 96 dpi, whatever the screen reports.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDialogLayout tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_dialoglayout.moc"
