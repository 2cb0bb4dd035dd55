/*
 * Backs the Tools and Help menu commands: testing the page in browsers, the Applications list,
 * companion website programs and web links, toolbar layouts, the thesaurus and local help pages.
 * Program paths come from AppSettings or the settings file IniFileName and are resolved by
 * ResolveProgram. An unusable entry leads to a file chooser whose answer is stored again.
 * RegisterToolsCommands binds each code or code range to a handler that captures the main window.
 * It also hooks several menus' aboutToShow so browser captions, link items and their sub-menus
 * follow the settings each time a menu opens. The bar layout functions each build a temporary
 * BarManager over the window's bars.
 */
#include "app/ToolsCommands.h"

#include "app/HelpWindow.h"
#include "app/tsEditorForm.h"
#include "platform/Ini_Unit.h"
#include "platform/Prompts.h"
#include "platform/ShellRun.h"
#include "platform/VisualEditor.h"
#include "shell/BarCustomizeForm.h"
#include "shell/BarManager.h"
#include "shell/CommandCodes.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/GeneralUtils.h"
#include "shell/SmallPrompts.h"
#include "shell/SynMemo.h"
#include "shell/Thesaurus.h"
#include "shell/ThesaurusForm.h"
#include "shell/WebLinks.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace CC = CommandCode;

namespace
{

// Codes handled only in this file; the others come from CommandCode.
constexpr int CustomizeCode = 20611, SaveLayoutCode = 20612, ResetBarsCode = 20613;
constexpr int ImageMapToolCode = 20620, ThesaurusCode = 20626, TipOfTheDayCode = 20722;
// Four codes map to browser entries 1 to 4, since TestInBrowser gets code - AdditionalBrowserFirst
// + 1. For example, 20651 uses entry 1 and 20654 entry 4, the same entries UpdateBrowserCaptions
// names in miBrowser1 to miBrowser4.
constexpr int AdditionalBrowserFirst = 20651, AdditionalBrowserLast = 20654;

const char ApplicationFilterTitle[] = "Select an Application...";
// On Linux a program has no ".exe": both entries list every file.
const char ApplicationFileFilter[] = "Applications (*.exe)|*|All Files (*.*)|*.*";

// The reason follows after a blank line only when it is not empty.
void reportStartFailure(const QString &program, const QString &reason, QWidget *owner)
{
    prompts().message(QStringLiteral("Error"),
                      QStringLiteral("Unable to execute file:\n\n") + program +
                          (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
                      PromptIcon::Warning, PromptButtons::Ok, owner);
}

// Opens a file or starts a program the way the desktop does, reporting a failure.
bool shellRun(const QString &path, QWidget *owner)
{
    bool reported = false;
    const int code = ShellExecuteFile(path, QString(), QString(), &reported);
    // Results above 32 count as success. Lower values are error codes, shown by
    // ShowShellExecuteError unless the call has already reported them itself.
    if (code > 32)
        return true;
    if (!reported)
        ShowShellExecuteError(code, owner, path);
    return false;
}

// A program the user picks; empty when cancelled or when the file is no program.
QString chooseProgram(const QString &title, QWidget *owner)
{
    const QString chosen = commandDialogs().programFileName(owner, title, QString());
    if (chosen.isEmpty())
        return QString();
    // A chosen file that ResolveProgram rejects, because it is not an executable file, is refused
    // with a warning and not returned.
    if (ResolveProgram(chosen).isEmpty()) {
        prompts().message(QString::fromLatin1(ApplicationFilterTitle),
                          QStringLiteral("This file is not a program that can be run:\n\n") + chosen,
                          PromptIcon::Warning, PromptButtons::Ok, owner);
        return QString();
    }
    return chosen;
}

// A file for the Applications list: a program is run, any other file opens with the
// desktop's application for it. Empty when cancelled.
QString chooseApplicationFile(QWidget *owner)
{
    // Multiple selection is off. value(0) gives an empty string when the dialog returns no names.
    return commandDialogs()
        .openFileNames(owner, QString::fromLatin1(ApplicationFilterTitle), QString(),
                       QString::fromLatin1(ApplicationFileFilter), false)
        .value(0);
}

// A sub-menu whose items are all hidden would open empty: it hides with them.
void showSubMenuByItems(QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    // Separators do not count. A menu holding only hidden items and separators is hidden; one
    // visible item shows it again.
    menu->menuAction()->setVisible(
        std::any_of(items.cbegin(), items.cend(), [](const QAction *item) { return !item->isSeparator() && item->isVisible(); }));
}

bool reportIniFailure(bool written, QWidget *owner)
{
    // Only a failed write shows a message. The callers go on to run the file either way.
    if (!written)
        prompts().message(QStringLiteral("Error"),
                          QStringLiteral("The settings file could not be written:\n\n") + IniFileName,
                          PromptIcon::Error, PromptButtons::Ok, owner);
    return written;
}

} // namespace

// ---- Browsers and programs ------------------------------------------------------------------

QString ResolveProgram(const QString &pathOrName)
{
    // A value with a slash is a path. It must name an executable file and is returned absolute; a
    // relative path is read from the current folder. Any other value is a bare name looked up on
    // the search path by findExecutable.
    const QString value = pathOrName.trimmed();
    if (value.isEmpty())
        return QString();
    if (value.contains(QLatin1Char('/'))) {
        const QFileInfo info(value);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(value);
}

QString BrowserPath(int n, QWidget *owner)
{
    // n indexes the settings' browser list; 0 is the favourite browser.
    if (!AppSettings || n < 0)
        return QString();
    // A reference into the settings, so storing a chosen browser below changes the settings' list
    // itself.
    QStringList &entries = AppSettings->BrowserExe();
    const QString program = ResolveProgram(entries.value(n));
    if (!program.isEmpty())
        return program;
    const QString chosen = chooseProgram(
        n == 0 ? QStringLiteral("Select Your Favorite Browser") : QStringLiteral("Select a Browser"), owner);
    if (chosen.isEmpty())
        return QString();
    // The list is padded so index n exists. For example, with two entries and n = 3, two empty
    // strings are appended and the chosen path goes in the last one.
    while (entries.size() <= n)
        entries.append(QString());
    entries[n] = chosen;
    // Resolved again so the caller gets an absolute path to the program.
    return ResolveProgram(chosen);
}

bool TestInBrowser(TfrmTSEditor &window, int n)
{
    DocumentList *documents = window.documents();
    if (!documents || !documents->DocumentsOpen())
        return false;
    const TDocumentRec *rec = documents->DocumentGet(-1);
    if (!rec)
        return false;
    // An unsaved or changed document is shown from a temporary copy rather than from its file.
    const bool copied = rec->Untitled || documents->DocumentIsModified(-1);
    // A copy is an .html page whatever the page's own name.
    if (!copied && !window.PreviewRules.CanPreview(rec->FileName, true))
        return false;
    // The browser is found before any copy is written.
    const QString program = n < 0 ? QString() : BrowserPath(n, &window);
    // n < 0 uses the desktop's handler for the file and needs no program. For n >= 0 an unresolved
    // browser, such as a cancelled chooser, ends here before anything is written.
    if (n >= 0 && program.isEmpty())
        return false;
    // The browser shows what the user sees in the editor, not the file on disk: the
    // document's copy beside the page, so that every address resolves as in the page.
    if (copied && !documents->DocumentSaveTempFile(-1)) {
        // A failed copy is removed so no partial file is left beside the page.
        documents->DocumentRemoveTempFile(-1);
        return false;
    }
    const QString file = copied ? documents->DocumentTempFileName(-1) : rec->FileName;
    if (file.isEmpty())
        return false;
    PlayAppSound(QStringLiteral("loading.wav"));
    QString error;
    // The default browser opens the file the way the desktop does. A numbered browser is started
    // with the file as its only argument.
    if (n < 0 ? shellRun(file, &window) : ShellRun::startProgram(program, {file}, QString(), &error))
        return true;
    if (n >= 0)
        reportStartFailure(program, error, &window);
    // No browser took the copy: it is not left beside the page.
    if (copied)
        documents->DocumentRemoveTempFile(-1);
    return false;
}

void UpdateBrowserCaptions(const CommandBars &bars)
{
    // Browser entries 1 to 4 give the captions of miBrowser1 to miBrowser4; entry 0, the
    // favourite, is not used here. A missing item is skipped.
    for (int i = 1; i <= 4; ++i) {
        QAction *item = bars.action(QStringLiteral("miBrowser") + QString::number(i));
        if (!item)
            continue;
        const QString description = AppSettings ? AppSettings->BrowserDes().value(i) : QString();
        // The caption is passed in plain form and in escaped menu-text form.
        setCommandCaption(item, QStringLiteral("Test with ") + description,
                          QStringLiteral("Test with ") + escapeMenuText(description));
    }
}

bool ListedApplicationUnset(const QString &stored)
{
    const QString value = stored.trimmed();
    // Blank or "default" counts as not set, so the user is asked before choosing.
    return value.isEmpty() || value == QLatin1String("default");
}

QString ListedApplicationFile(const QString &stored)
{
    const QString value = stored.trimmed();
    // Only an absolute path counts as a file. A relative value gives an empty string and is
    // treated as not found.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

bool RunListedApplication(int code, const QString &path, QWidget *owner)
{
    // Codes outside the Applications range are refused.
    if (code < CC::ApplicationItemFirst || code > CC::ApplicationItemLast)
        return false;
    const QString file = ListedApplicationFile(path);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        return shellRun(file, owner);
    // An entry that is set but not usable skips the question and goes straight to the chooser.
    if (ListedApplicationUnset(path)) {
        const QString question = QStringLiteral("Application %1 of the Applications list is not set yet.\n\n"
                                                "Choose the program or file it opens?")
                                     .arg(code - CC::ApplicationItemFirst + 1);
        if (prompts().message(QStringLiteral("Applications"), question, PromptIcon::Question, PromptButtons::YesNo,
                              owner) != PromptAnswer::Yes)
            return false;
    }
    const QString chosen = chooseApplicationFile(owner);
    if (chosen.isEmpty())
        return false;
    // The key is 0-based, so the first code writes application0. The description gets the bare
    // file name and Application the full path. Because of &&, the second write is skipped when the
    // first fails.
    const QString key = QStringLiteral("application") + QString::number(code - CC::ApplicationItemFirst);
    const bool written =
        IniWriteString(IniFileName, QStringLiteral("AppDescription"), key, QFileInfo(chosen).fileName()) &&
        IniWriteString(IniFileName, QStringLiteral("Application"), key, chosen);
    reportIniFailure(written, owner);
    // The chosen file runs even when the settings could not be written.
    return shellRun(chosen, owner);
}

QString WebsiteAppPath(int code, const QString &iniFile)
{
    if (code < CC::WebsiteAppFirst || code > CC::WebsiteAppLast)
        return QString();
    // The key is the code in decimal under [WebsiteApps], so each code has its own entry.
    return ResolveProgram(IniReadString(iniFile, QStringLiteral("WebsiteApps"), QString::number(code), QString()));
}

bool OpenWebLink(int code, QWidget *owner)
{
    const QString address = WebLinks::address(code, IniFileName);
    if (address.isEmpty())
        return false;
    if (code == WebLinks::SoftwarePage)
        PlayAppSound(QStringLiteral("downloads.wav"));
    else if (code == 20717)
        PlayAppSound(QStringLiteral("support.wav"));
    // The result of ShellOpen is not checked: true means only that an address was set.
    ShellOpen(address, owner);
    return true;
}

bool RunWebsiteApp(int code, QWidget *owner)
{
    const QString program = WebsiteAppPath(code, IniFileName);
    if (!program.isEmpty())
        return shellRun(program, owner);
    const QString configured =
        IniReadString(IniFileName, QStringLiteral("WebsiteApps"), QString::number(code), QString());
    // The dialog names the configured file, or a generic name when no entry exists.
    const QString name = configured.isEmpty() ? QStringLiteral("Companion Program") : QFileInfo(configured).fileName();
    // GoGetIt only opens the software page and never runs a program, so it gives false. FindIt
    // stores the chosen program under the same key and runs it. Any other answer does nothing.
    switch (AskAboutMissingProgram(name, configured, owner)) {
    case TfrmAskAboutApp::GoGetIt:
        if (!OpenWebLink(WebLinks::SoftwarePage, owner))
            prompts().message(QStringLiteral("Go Get It"), QStringLiteral("No address is set for the software page."),
                              PromptIcon::Information, PromptButtons::Ok, owner);
        return false;
    case TfrmAskAboutApp::FindIt: {
        const QString chosen = chooseProgram(QString::fromLatin1(ApplicationFilterTitle), owner);
        if (chosen.isEmpty())
            return false;
        reportIniFailure(IniWriteString(IniFileName, QStringLiteral("WebsiteApps"), QString::number(code), chosen),
                         owner);
        return shellRun(chosen, owner);
    }
    default:
        return false;
    }
}

void UpdateLinkItems(const CommandBars &bars, const QString &iniFile)
{
    // Website program items show only when their program resolves, and their caption becomes the
    // program's file name.
    for (int code = CC::WebsiteAppFirst; code <= CC::WebsiteAppLast; ++code) {
        const QString program = WebsiteAppPath(code, iniFile);
        for (QAction *item : bars.actionsForCode(code)) {
            item->setVisible(!program.isEmpty());
            if (!program.isEmpty()) {
                const QString name = QFileInfo(program).fileName();
                setCommandCaption(item, name, escapeMenuText(name));
            }
        }
    }
    // Web link items show only when the settings give them an address.
    for (int code : WebLinks::codes()) {
        const bool hasAddress = !WebLinks::address(code, iniFile).isEmpty();
        for (QAction *item : bars.actionsForCode(code))
            item->setVisible(hasAddress);
    }
    // Marks the items governed by the settings. Only menus that contain such an item are shown or
    // hidden as a whole; every other menu is left alone.
    const auto followsSettings = [](const QAction *item) {
        const int code = commandCode(item);
        return WebLinks::isWebLinkCode(code) || (code >= CC::WebsiteAppFirst && code <= CC::WebsiteAppLast);
    };
    for (QMenu *menu : bars.menus) {
        const QList<QAction *> items = menu->actions();
        if (std::any_of(items.cbegin(), items.cend(), followsSettings))
            showSubMenuByItems(menu);
    }
}

QString LocalHelpPage(int code)
{
    // Two codes share the guide page. Any other code gives an empty path.
    switch (code) {
    case 20714:
    case 20720:
        return HelpPagePath(QStringLiteral("guide.html"));
    case 20716:
        return HelpPagePath(QStringLiteral("html_faq.html"));
    default:
        return QString();
    }
}

namespace
{

bool RunCompanionProgram(QWidget *owner)
{
    const QString configured =
        IniReadString(IniFileName, QStringLiteral("General"), QStringLiteral("AreamarkExe"), QString());
    // A blank entry and one that does not resolve get different messages; nothing runs in either
    // case.
    const QString program = ResolveProgram(configured);
    if (program.isEmpty()) {
        prompts().message(QStringLiteral("Image Map"),
                          configured.isEmpty()
                              ? QStringLiteral("No image-map program is set (AreamarkExe in the [General] section "
                                               "of the settings file).")
                              : QStringLiteral("The image-map program could not be found:\n\n") + configured,
                          PromptIcon::Information, PromptButtons::Ok, owner);
        return false;
    }
    return shellRun(program, owner);
}

} // namespace

// ---- Bar layouts ----------------------------------------------------------------------------

bool SaveBarLayout(TfrmTSEditor &window)
{
    // The question starts from the layout name used last.
    QString name = window.BarLayoutName;
    QString problem;
    // The layout's file is its name with ".tb": a layout of that name is replaced only when
    // the user says so; No asks for another name.
    const auto askName = [&](const QString &) -> SaveDialogChoice {
        if (!AskBarLayoutName(name, &window))
            return {};
        problem = BarLayoutNameProblem(name);
        if (!problem.isEmpty())
            return {};
        // The layout file lives in the program folder: for example, the name "web" becomes
        // ProgramFolder + "web.tb".
        return {ProgramFolder + name + QStringLiteral(".tb"), QString()};
    };
    ReplaceQuestion question;
    question.caption = QStringLiteral("Save Toolbar Layout");
    const QString path = SaveNames::settle(askName, QString(), QString(), {}, &window, question);
    if (!problem.isEmpty()) {
        prompts().message(QStringLiteral("Save Toolbar Layout"), problem, PromptIcon::Warning, PromptButtons::Ok,
                          &window);
        return false;
    }
    if (path.isEmpty())
        return false;
    // The name is remembered once a path is settled, before the save is tried.
    window.BarLayoutName = name;
    QString error;
    if (BarManager(&window, window.bars()).save(path, &error))
        return true;
    prompts().message(QStringLiteral("Save Toolbar Layout"),
                      QStringLiteral("The toolbar layout could not be saved:\n\n") + path + QStringLiteral("\n\n") +
                          error,
                      PromptIcon::Error, PromptButtons::Ok, &window);
    return false;
}

bool LoadBarLayout(TfrmTSEditor &window, const QString &fileName, bool quiet)
{
    // fileName is relative to the program folder.
    const QString path = ProgramFolder + fileName;
    bool loaded = false;
    if (!QFileInfo::exists(path)) {
        if (!quiet)
            prompts().message(AppTitle, QStringLiteral("The toolbar file could not be found:\n\n") + path,
                              PromptIcon::Information, PromptButtons::Ok, &window);
    } else {
        QString error;
        loaded = BarManager(&window, window.bars()).load(path, &error);
        if (!loaded && !quiet)
            prompts().message(AppTitle,
                              QStringLiteral("The toolbar file could not be loaded:\n\n") + path +
                                  QStringLiteral("\n\n") + error,
                              PromptIcon::Warning, PromptButtons::Ok, &window);
    }
    // The thesaurus item's visibility is set again from the installed data after every attempt,
    // whatever the layout holds.
    UpdateThesaurusItem(window.bars());
    // A quiet load shows no messages and leaves the command states as they are.
    if (!quiet)
        window.UpdateCommandStates();
    return loaded;
}

void ResetBars(TfrmTSEditor &window)
{
    // The thesaurus visibility and command states are applied again after the reset, as after a
    // load.
    BarManager(&window, window.bars()).reset();
    UpdateThesaurusItem(window.bars());
    window.UpdateCommandStates();
}

bool CustomizeBars(TfrmTSEditor &window)
{
    const CommandBars &bars = window.bars();
    // Each toolbar is copied with its name, title, visibility and items for the dialog to edit.
    QList<TfrmBarCustomize::Bar> list;
    for (QToolBar *bar : bars.toolBars)
        list.append({bar->objectName(), bar->windowTitle(), !bar->isHidden(), BarManager::barItems(bar)});
    // Items that show only while customising are shown for the dialog's time.
    applyCommandStates(&window, UpdateCommandStates(window.commandStateInput()), window.dispatcher(), true);
    TfrmBarCustomize dialog(list, &window);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        const BarManager manager(&window, bars);
        // Edited bars are matched back by name; a name that no longer exists is skipped.
        for (const TfrmBarCustomize::Bar &edited : dialog.bars()) {
            QToolBar *bar = bars.toolBar(edited.name);
            if (!bar)
                continue;
            manager.setBarItems(bar, edited.items);
            bar->setVisible(edited.visible);
        }
    }
    // Command states are computed again even after Cancel. This hides the items that were shown
    // only while customising.
    window.UpdateCommandStates();
    return accepted;
}

bool SaveStartupBarLayout(TfrmTSEditor &window, QString *error)
{
    // The layout read at startup is saved as toolbar.dat in the program folder.
    return BarManager(&window, window.bars()).save(ProgramFolder + QStringLiteral("toolbar.dat"), error);
}

// ---- Thesaurus --------------------------------------------------------------

void UpdateThesaurusItem(const CommandBars &bars)
{
    // Whether the data is installed; it is read only when the thesaurus is first used.
    const bool available = !Thesaurus::installedIndexFile().isEmpty();
    // Every item carrying the thesaurus code follows this, wherever it sits in the bars.
    for (QAction *item : bars.actionsForCode(ThesaurusCode))
        item->setVisible(available);
}

bool ShowThesaurus(TfrmTSEditor &window)
{
    DocumentList *documents = window.documents();
    if (!documents || !documents->DocumentsOpen())
        return false;
    const Thesaurus &thesaurus = Thesaurus::shared();
    // Without valid data, a message is shown and the dialog does not open.
    if (!thesaurus.isValid()) {
        prompts().message(QStringLiteral("Thesaurus"), QStringLiteral("No thesaurus data is installed."),
                          PromptIcon::Information, PromptButtons::Ok, &window);
        return false;
    }
    const ViewPage page = window.commandStateInput().page;
    // The visual editor is used only when both the window's page and the document's active view
    // are visual.
    VisualEditor *visual = page == ViewPage::Visual && documents->ActiveView() == DocumentList::VisualView
                               ? documents->DesignEditor()
                               : nullptr;
    TSynMemo *editor = window.SynEditor;
    // Any other page, or a code page without an editor, does nothing.
    if (!visual && (page != ViewPage::Code || !editor))
        return false;

    QString word;
    if (visual) {
        word = visual->selection().selectedText.trimmed();
    } else {
        word = editor->SelText();
        if (word.isEmpty()) {
            // The word the caret stands in or beside.
            QsciScintilla *sci = editor->Editor();
            // Scintilla positions are 0-based byte offsets. With onlyWordCharacters true, a caret
            // inside "table" gives that word's start and end. A caret in spaces away from any word
            // gives start == end, so the dialog opens with no word.
            const long caret = sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
            const long start = sci->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, caret, true);
            const long end = sci->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, caret, true);
            if (start < end) {
                // The word is selected so that setSelText below replaces it.
                sci->SendScintilla(QsciScintilla::SCI_SETSEL, start, end);
                word = editor->SelText();
            }
        }
    }

    TfrmThesaurus dialog(thesaurus, word, &window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString replacement = dialog.replacement();
    if (replacement.isEmpty())
        return false;
    if (visual) {
        // insertText replaces the visual editor's selection with the chosen word.
        visual->execCommand(QStringLiteral("insertText"), replacement);
        return true;
    }
    // The replacement is one undo step.
    editor->BeginUndoGroup();
    editor->setSelText(replacement);
    editor->EndUndoGroup();
    return true;
}

// ---- Registration ---------------------------------------------------------------------------

void RegisterToolsCommands(TfrmTSEditor &window)
{
    CommandDispatcher &dispatcher = window.dispatcher();
    TfrmTSEditor *form = &window;
    // Test with favourite browser uses entry 0. The default browser passes -1, which opens the
    // file through the desktop.
    dispatcher.registerHandler(CC::TestFavoriteBrowser, [form](const CommandInvocation &) { TestInBrowser(*form, 0); });
    dispatcher.registerHandler(CC::TestDefaultBrowser, [form](const CommandInvocation &) { TestInBrowser(*form, -1); });
    dispatcher.registerHandler(AdditionalBrowserFirst, AdditionalBrowserLast, [form](const CommandInvocation &c) {
        TestInBrowser(*form, c.code - AdditionalBrowserFirst + 1);
    });
    dispatcher.registerHandler(CC::ApplicationItemFirst, CC::ApplicationItemLast, [form](const CommandInvocation &c) {
        // The item's description carries its stored path for RunListedApplication.
        RunListedApplication(c.code, c.description, form);
    });
    dispatcher.registerHandler(CustomizeCode, [form](const CommandInvocation &) { CustomizeBars(*form); });
    dispatcher.registerHandler(SaveLayoutCode, [form](const CommandInvocation &) { SaveBarLayout(*form); });
    dispatcher.registerHandler(ResetBarsCode, [form](const CommandInvocation &) { ResetBars(*form); });
    // The item names its layout's file ("X.TB" included); without one, the caption's.
    dispatcher.registerHandler(CC::BarLayoutItem, [form](const CommandInvocation &c) {
        // A load from a menu item shows its messages, since quiet is false.
        LoadBarLayout(*form, c.description.isEmpty() ? c.caption + QStringLiteral(".tb") : c.description, false);
    });
    dispatcher.registerHandler(ImageMapToolCode, [form](const CommandInvocation &) { RunCompanionProgram(form); });
    dispatcher.registerHandler(ThesaurusCode, [form](const CommandInvocation &) { ShowThesaurus(*form); });
    dispatcher.registerHandler(CC::WebsiteAppFirst, CC::WebsiteAppLast,
                               [form](const CommandInvocation &c) { RunWebsiteApp(c.code, form); });
    for (int code : WebLinks::codes())
        dispatcher.registerHandler(code, [form](const CommandInvocation &c) { OpenWebLink(c.code, form); });
    // These codes open local help pages through ShowHelpPage.
    for (int code : {20714, 20716, 20720})
        dispatcher.registerHandler(code, [](const CommandInvocation &c) { ShowHelpPage(LocalHelpPage(c.code)); });
    // The help pages, the Help menu's and every dialog's, show in the program's own help
    // window; once the window is gone, the desktop's browser is asked.
    const QPointer<TfrmTSEditor> guard(form);
    // guard is a QPointer and becomes null when the window is deleted. The viewer then returns
    // false instead of using a destroyed window.
    SetHelpViewer([guard](const QUrl &page) {
        return guard && ShowHelpWindow(page, guard.data(), guard->viewFactories().help);
    });
    dispatcher.registerHandler(TipOfTheDayCode, [form](const CommandInvocation &) { ShowTipOfTheDay(true, form); });

    const CommandBars &bars = window.bars();
    // Browser captions are refreshed each time one of these menus opens, so changed descriptions
    // show at once.
    for (const char *name : {"mnuTools", "miTestInBrowsers", "miTestInBrowsers2"})
        if (QMenu *menu = bars.menu(QString::fromLatin1(name)))
            QObject::connect(menu, &QMenu::aboutToShow, form, [form] { UpdateBrowserCaptions(form->bars()); });
    // The settings file may be edited while the program runs: the items follow it.
    for (const char *name : {"mnuTools", "dxBarSubItem4", "miWebsiteSoftware", "miOtherSoftware", "miFormItems"})
        if (QMenu *menu = bars.menu(QString::fromLatin1(name)))
            QObject::connect(menu, &QMenu::aboutToShow, form, [form] { UpdateLinkItems(form->bars(), IniFileName); });
    // Applied once at registration so the items are right before any menu is opened.
    UpdateBrowserCaptions(bars);
    UpdateLinkItems(bars, IniFileName);
    UpdateThesaurusItem(bars);
}
