/*
 * Handles the File and Document menu commands and fills their run-time sub-menus. fileCommand and
 * documentCommand switch on the invocation code. The document commands first need an open
 * document, while the file commands only give the editor the focus. EditDocumentProperties either
 * patches the code editor's text with the dialog's result, or in the visual view asks the visual
 * editor for its source asynchronously and writes back only the fields the user changed. Page
 * setup lives in a PageSetupHolder child of the window and is found again on each print or setup.
 * The sub-menus are rebuilt each time they open, and the recent files menu is also rebuilt
 * whenever that list changes.
 */
#include "app/FileCommands.h"

#include "app/RunTimeItems.h"
#include "app/tsEditorForm.h"
#include "authoring/HTMLUtils.h"
#include "core/GeneralHelpers.h"
#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/RecentFiles.h"
#include "shell/SynEditUtil.h"
#include "shell/SynMemo.h"
#include "shell/Templates.h"
#include "shell/tsMenus.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/DocPropText.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace CC = CommandCode;

namespace
{

// Filters are written as label and pattern pairs, all joined by "|".
const char AllFilesFilter[] = "All Files (*.*)|*.*";
const char TemplateFilter[] = "All Files (*.*)|*.*|HTML Files (*.htm;*.html)|*.htm;*.html";

// The page settings live as long as the window that owns them.
class PageSetupHolder : public QObject
{
public:
    using QObject::QObject;
    // A HighResolution printer kept on the holder, so paper and margins chosen in page setup carry
    // over to each later print.
    QsciPrinter printer{QPrinter::HighResolution};
};

// The text is trimmed, then must parse as a whole integer, or std::runtime_error is thrown. " 7 "
// gives 7, while "12a" and an empty string throw.
int integerOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

void fileCommand(const CommandHost &host, const CommandInvocation &command)
{
    // The focus moves before every file command, including Exit.
    if (host.focusEditor)
        host.focusEditor();
    DocumentList *documents = host.documents;
    switch (command.code) {
    // The close waits for a zero-length timer, so it runs after this handler has returned. The
    // QPointer turns it into nothing if the window was destroyed in between.
    case CC::Exit:
        // The normal shutdown, once this command has finished.
        if (host.window)
            QTimer::singleShot(0, host.window, [window = QPointer<QWidget>(host.window)] {
                if (window)
                    window->window()->close();
            });
        break;
    case CC::Close:
        documents->DocumentClose(-1);
        break;
    case 20111:
        documents->DocumentCloseAll();
        break;
    case 20100:
    case 20118:
        documents->DocumentNewPrompt();
        break;
    case 20103:
        documents->DocumentBrowseToOpen();
        break;
    case 20104:
    case 20119:
        // -1 stands for the active document, here and in SaveAs and Close.
        documents->DocumentSaveByType(-1);
        break;
    case 20105:
        documents->DocumentSaveAs(-1);
        break;
    case 20106:
        documents->DocumentSaveAll();
        break;
    case CC::RecentFileItem:
        documents->DocumentOpen(command.caption, 0);
        break;
    case 20121:
        NewFromTemplate(host);
        break;
    case 20122:
        SaveAsTemplate(host);
        break;
    case CC::CloseTab: {
        // With no popupTabIndex callback the index is -1, which closes the active document. With
        // three documents, tab 2 right-clicked and one document since closed, the count is 2, so 2
        // < 2 fails and nothing closes.
        const int index = host.popupTabIndex ? host.popupTabIndex() : -1;
        // A tab that has gone since it was right-clicked closes nothing; -1 is the active one.
        if (index < documents->DocumentCount())
            documents->DocumentClose(index);
        break;
    }
    default:
        break;
    }
}

void documentCommand(const CommandHost &host, const CommandInvocation &command)
{
    // Every document command needs an open document; with none, the code is ignored.
    if (!documentsOpen(host))
        return;
    TSynMemo *editor = host.editor;
    switch (command.code) {
    case CC::SetBookmark:
        // The item caption "Bookmark &3" selects bookmark 3 (see BookmarkNumberOf).
        editor->ToggleBookmark(BookmarkNumberOf(command.caption));
        break;
    case CC::GotoBookmark:
        // The catch takes any exception, whether it comes from BookmarkNumberOf or from
        // GotoBookmark.
        try {
            editor->GotoBookmark(BookmarkNumberOf(command.caption));
        } catch (...) {
            // A bookmark that is not set: nothing to go to.
        }
        break;
    case 21009:
        editor->ClearBookmark(-1);
        break;
    case 21003:
        EditDocumentProperties(host);
        break;
    case CC::HighlighterItem: {
        // The item's description holds the highlighter's index as text. A description that is not
        // a number throws out of integerOf before anything changes.
        const int type = integerOf(command.description);
        // The record's file type is updated only when there is an active record, but the parser is
        // loaded either way.
        if (TDocumentRec *rec = host.documents->DocumentGet(-1))
            rec->FileType = type;
        editor->LoadParserForType(type);
        // The document list loads a highlighter on activation only when the type shown
        // differs; it must know this one is shown now.
        editor->setProperty("tessalineParserType", type + 1);
        break;
    }
    default:
        break;
    }
}

} // namespace

// In the code view this returns false when the dialog is cancelled and true once the text is
// written. In the visual view it returns true as soon as the source is requested, before the
// dialog opens.
bool EditDocumentProperties(const CommandHost &host)
{
    if (!documentsOpen(host))
        return false;
    DocumentList *documents = host.documents;
    const TDocumentRec *rec = documents->DocumentGet(-1);
    const QString fileName = rec ? rec->FileName : QString();
    if (documents->ActiveView() == DocumentList::CodeView) {
        const QString text = documents->DocumentGetText();
        QString edited = text;
        if (!ExecuteDocProps(edited, fileName))
            return false;
        TSynMemo *editor = host.editor;
        const QString current = editor->Text();
        // Only the changed stretch is replaced, as one undo step, so the caret and the
        // rest of the page stay as they were.
        qsizetype head = 0;
        // The shortest changed stretch is found as the common prefix (head) plus the common suffix
        // (tail), with the tail never reaching into the head. For "abcXdef" edited to "abcYYdef",
        // head is 3 and tail is 3, so "X" is replaced by "YY".
        if (current == text) {
            const qsizetype shorter = std::min(text.size(), edited.size());
            while (head < shorter && text.at(head) == edited.at(head))
                ++head;
            qsizetype tail = 0;
            while (tail < shorter - head && text.at(text.size() - 1 - tail) == edited.at(edited.size() - 1 - tail))
                ++tail;
            // Never split a CR LF pair.
            if (head > 0 && text.at(head - 1) == QLatin1Char('\r'))
                --head;
            // When the tail starts at an LF, it shrinks by one character, so the LF stays with its
            // CR inside the replaced stretch.
            if (tail > 0 && text.at(text.size() - tail) == QLatin1Char('\n'))
                --tail;
            // The caret goes back where it was (after the new stretch when it was inside the
            // old one); nothing is left selected.
            const qsizetype caret = editor->SelStart() - 1;
            const QString inserted = edited.mid(head, edited.size() - head - tail);
            qsizetype caretAfter = caret;
            // A caret in the unchanged tail moves by the change in length, a caret inside the
            // changed stretch goes to its end, and a caret in the head stays. In the example
            // above, caret 6 becomes 6 + 8 - 7 = 7.
            if (caret >= text.size() - tail)
                caretAfter = caret + edited.size() - text.size();
            else if (caret > head)
                caretAfter = head + inserted.size();
            // The replacement and the caret move form one undo group, so one undo restores the old
            // text.
            editor->BeginUndoGroup();
            editor->setSelStart(int(head) + 1);
            const QString replaced = text.mid(head, text.size() - head - tail);
            // The editor counts each CR LF as one position, so the length drops one per pair. For
            // example, a replaced "a\r\nb" of 4 characters selects 3.
            editor->setSelLength(int(replaced.size() - replaced.count(QStringLiteral("\r\n"))));
            editor->setSelText(inserted);
            editor->setSelStart(int(caretAfter) + 1);
            editor->EndUndoGroup();
        } else {
            // The editor held no text and the dialog worked on the blank page.
            editor->BeginUndoGroup();
            editor->setText(edited);
            editor->EndUndoGroup();
        }
        return true;
    }

    VisualEditor *designer = documents->DesignEditor();
    if (documents->ActiveView() != DocumentList::VisualView || !designer)
        return false;
    // The visual editor answers asynchronously; the dialog opens with its answer.
    QObject *context = host.window ? static_cast<QObject *>(host.window) : designer;
    designer->requestSource(
        context, [designer = QPointer<VisualEditor>(designer), fileName](bool ok, const QString &source) {
            if (!ok || !designer)
                return;
            const DocProps::PageProps props = DocProps::ReadPageProps(source);
            // The dialog edits the colours as HTML text, starting from the values read from the
            // page's current source.
            QString background = ColorToHTML(props.colors.background);
            QString text = ColorToHTML(props.colors.text);
            QString link = ColorToHTML(props.colors.link);
            QString visited = ColorToHTML(props.colors.visited);
            QString image = props.background;
            const QString oldTitle = designer->documentTitle();
            QString title = oldTitle;
            DocProps::FieldsSet set = {};
            // The dialog fills set with the fields the user touched. The title is not in set, so
            // it is compared with its old value instead.
            if (!ExecuteDocPropsFields(fileName, background, text, image, title, visited, link, &set) || !designer)
                return;
            // Only what the user changed is written; the page keeps the rest as it was.
            if (title != oldTitle)
                designer->setDocumentTitle(title);
            if (set[DocProps::BackgroundField])
                designer->setBodyAttribute(QStringLiteral("bgcolor"), background);
            if (set[DocProps::VisitedField])
                designer->setBodyAttribute(QStringLiteral("vlink"), visited);
            if (set[DocProps::LinkField])
                designer->setBodyAttribute(QStringLiteral("link"), link);
            if (set[DocProps::TextField])
                designer->setBodyAttribute(QStringLiteral("text"), text);
            if (set[DocProps::PictureField])
                designer->setBodyAttribute(QStringLiteral("background"), image);
        });
    return true;
}

// Reads the number after the first '&', so "Bookmark &3" gives 3. A caption without '&' passes an
// empty string to integerOf, which throws.
int BookmarkNumberOf(const QString &caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return integerOf(amp < 0 ? QString() : caption.mid(amp + 1));
}

// Uses the active file's folder if it still exists, else the last used folder if that exists, else
// the home folder. An empty name skips its step.
QString DialogStartFolder(const QString &activeFileName, const QString &lastUsedFolder)
{
    if (!activeFileName.isEmpty()) {
        const QString folder = QFileInfo(activeFileName).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    if (!lastUsedFolder.isEmpty() && QFileInfo(lastUsedFolder).isDir())
        return lastUsedFolder;
    return QDir::homePath();
}

QStringList ChooseFilesToOpen(QWidget *owner, const QString &filterList, const QString &folder)
{
    return commandDialogs().openFileNames(owner, QString(), folder, filterList, true);
}

SaveDialogChoice ChooseSaveFileName(QWidget *owner, const QString &filterList, const QString &folder,
                                    const QString &proposed)
{
    // Only the file-name part of the proposal is joined to the folder, so folder "/site" with
    // proposal "old/page.htm" starts at "/site/page.htm".
    const QString start = proposed.isEmpty() ? folder : QDir(folder).filePath(QFileInfo(proposed).fileName());
    return commandDialogs().chooseSaveName(owner, QString(), start, filterList);
}

bool NewFromTemplate(const CommandHost &host)
{
    // Only the first chosen file is opened, and it is opened with 1 as DocumentOpen's second
    // argument, where a recent file is opened with 0. A cancelled dialog returns false.
    const QStringList chosen = commandDialogs().openFileNames(host.window, QString(), TemplatesFolder(),
                                                              QString::fromLatin1(AllFilesFilter), false);
    if (chosen.isEmpty())
        return false;
    return host.documents->DocumentOpen(chosen.first(), 1);
}

bool SaveAsTemplate(const CommandHost &host)
{
    if (!documentsOpen(host))
        return false;
    const QString name = commandDialogs().saveFileName(host.window, QStringLiteral("Save as Template"),
                                                       TemplatesFolder(), QString::fromLatin1(TemplateFilter));
    if (name.isEmpty())
        return false;
    // The editor's text joins lines with CR LF; a new file is written with LF.
    QString text = host.documents->DocumentGetText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString error;
    // When the write fails, the message names the file and the error, and the command returns
    // false.
    if (!StringToFile(text, name, &error)) {
        prompts().message(QStringLiteral("Save as Template"),
                          QStringLiteral("The template could not be written:\n\n%1\n\n%2").arg(name, error),
                          PromptIcon::Error, PromptButtons::Ok, host.window);
        return false;
    }
    return true;
}

// The holder is searched for among the owner's direct children. The first call creates one, owned
// by the window or else the application, so every later call returns that same printer.
QsciPrinter &PageSetupRecord(const CommandHost &host)
{
    QObject *owner = host.window ? static_cast<QObject *>(host.window) : QCoreApplication::instance();
    for (QObject *child : owner->children())
        if (auto *holder = dynamic_cast<PageSetupHolder *>(child))
            return holder->printer;
    return (new PageSetupHolder(owner))->printer;
}

bool PrintDocument(const CommandHost &host)
{
    // Printing works only from the code page; every other page returns false without a dialog.
    if (!documentsOpen(host) || !host.page || host.page() != ViewPage::Code)
        return false;
    QsciPrinter &printer = PageSetupRecord(host);
    if (!commandDialogs().print(host.window, printer))
        return false;
    // The printer's page rectangle is the paper less the chosen margins.
    if (printer.printRange(host.editor->Editor()))
        return true;
    prompts().message(QStringLiteral("Print"), QStringLiteral("The document could not be printed."), PromptIcon::Error,
                      PromptButtons::Ok, host.window);
    return false;
}

bool PrinterSetup(const CommandHost &host)
{
    return commandDialogs().pageSetup(host.window, PageSetupRecord(host));
}

void FillRecentFilesMenu(QMenu *menu, const CommandHost &host)
{
    clearMenu(menu);
    // The loop reads a constant view of the list, and empty entries get no item.
    for (const QString &file : std::as_const(RecentFileList)) {
        if (file.isEmpty())
            continue;
        QAction *item = addRunTimeItem(menu, host, CC::RecentFileItem, file, escapeMenuText(file), file, file);
        borrowIcon(item, "miNew");
    }
}

void FillSetBookmarkMenu(QMenu *menu, const CommandHost &host)
{
    clearMenu(menu);
    // There is one item per bookmark number from 0 up to the last below Count. Ctrl+Shift plus the
    // digit sets a bookmark, while the goto menu uses Ctrl plus the digit.
    for (int n = 0; n < SynMemoBookmarks::Count; ++n) {
        const QString caption = QStringLiteral("Bookmark &") + QString::number(n);
        QAction *item = addRunTimeItem(menu, host, CC::SetBookmark, caption, caption,
                                       QStringLiteral("Bookmark ") + QString::number(n), QString::number(n));
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_0 + n)));
        borrowIcon(item, "miBookmarkSet");
    }
}

void FillGotoBookmarkMenu(QMenu *menu, const CommandHost &host)
{
    clearMenu(menu);
    // -1, either from the editor or because there is no editor, means no bookmark is set, so the
    // menu holds a single inert item.
    const int highest = host.editor ? host.editor->HighestBookmark() : -1;
    if (highest < 0) {
        addInertItem(menu, CC::None, QStringLiteral("(No Bookmarks are set)"));
        return;
    }
    for (int n = 0; n <= highest; ++n) {
        // Numbers up to the highest that are not set are skipped, so the goto menu lists only
        // bookmarks that are set.
        if (!host.editor->BookmarkIsSet(n))
            continue;
        const QString caption = QStringLiteral("Bookmark &") + QString::number(n);
        QAction *item = addRunTimeItem(menu, host, CC::GotoBookmark, caption, caption,
                                       QStringLiteral("Bookmark ") + QString::number(n), QString::number(n));
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        borrowIcon(item, "miBookmarkGoto");
    }
}

void FillHighlighterMenu(QMenu *menu, const CommandHost &host)
{
    clearMenu(menu);
    const TDocumentRec *rec = documentsOpen(host) ? host.documents->DocumentGet(-1) : nullptr;
    // The parser names are separated by CR LF, and each name's position is the file type it stands
    // for. The first entry, "Unknown", is shown as "(None)", and the item matching the active
    // document's type is checked.
    const QStringList names = ParserNameList().split(QStringLiteral("\r\n"));
    for (int n = 0; n < names.size(); ++n) {
        QString name = names.at(n);
        if (n == 0 && name == QLatin1String("Unknown"))
            name = QStringLiteral("(None)");
        QAction *item =
            addRunTimeItem(menu, host, CC::HighlighterItem, name, escapeMenuText(name), QString::number(n), name);
        item->setCheckable(true);
        item->setChecked(rec && rec->FileType == n);
    }
}

void RegisterFileCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    const auto file = [host](const CommandInvocation &command) { fileCommand(host, command); };
    // Every file code shares one handler and every document code shares another, each holding its
    // own copy of the host.
    for (int code : {int(CC::Exit), int(CC::Close), 20111, 20100, 20118, 20103, 20104, 20119, 20105, 20106,
                     int(CC::RecentFileItem), 20121, 20122, int(CC::CloseTab)})
        dispatcher.registerHandler(code, file);

    const auto document = [host](const CommandInvocation &command) { documentCommand(host, command); };
    for (int code : {21003, int(CC::SetBookmark), int(CC::GotoBookmark), 21009, int(CC::HighlighterItem)})
        dispatcher.registerHandler(code, document);
}

void RegisterFileCommands(TfrmTSEditor &window)
{
    const CommandHost host = commandHostFor(window);
    RegisterFileCommands(window.dispatcher(), host);

    const struct {
        const char *name;
        void (*fill)(QMenu *, const CommandHost &);
    } fills[] = {
        {"miRecentFiles", FillRecentFilesMenu},
        {"miBookmarkSet", FillSetBookmarkMenu},
        {"miBookmarkGoto", FillGotoBookmarkMenu},
        {"miCurrentParser", FillHighlighterMenu},
    };
    // Each named sub-menu is refilled on aboutToShow. A name missing from the bars gets no
    // connection.
    for (const auto &entry : fills)
        if (QMenu *menu = window.bars().menu(QString::fromLatin1(entry.name)))
            QObject::connect(menu, &QMenu::aboutToShow, &window, [menu, host, fill = entry.fill] { fill(menu, host); });
    // The recent files also change while nobody looks at the menu (every open and save);
    // the menu follows at once, so it is never shown empty or stale.
    if (QMenu *recent = window.bars().menu(QStringLiteral("miRecentFiles"))) {
        // Queued: a click on one of the menu's own items changes the list while that item
        // is still delivering its click.
        QObject::connect(
            &recentFilesNotifier(), &RecentFilesNotifier::changed, recent,
            [recent, host] { FillRecentFilesMenu(recent, host); }, Qt::QueuedConnection);
        // The menu is filled once now, so it has its items before the list first changes.
        FillRecentFilesMenu(recent, host);
    }
}
