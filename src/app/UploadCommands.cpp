/*
 * Fills the Upload to Server menu and carries out uploads. Each time the menu opens it is rebuilt
 * with one sub-menu per server profile, and each sub-menu is filled with that profile's folders
 * when it opens. A folder item carries "profile|folder" as its description and the
 * ServerFolderItem code, whose handler gathers the files, splits the description and opens the
 * upload dialog. Actions made here are tagged with a property, so each refill removes only them
 * and keeps the designed items. RegisterUploadCommands connects the handlers and the menu.
 */
#include "app/UploadCommands.h"

#include "app/CommandHost.h"
#include "app/RunTimeItems.h"
#include "app/SiteToolCommands.h"
#include "app/tsEditorForm.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/FileBrowser.h"
#include "shell/tsEditorConst.h"
#include "sitetools/ServerConfigForm.h"
#include "sitetools/ServerProfiles.h"
#include "sitetools/UploadFileForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>

namespace CC = CommandCode;

namespace
{

constexpr int ServerConfigCode = 20117;
// Set only on actions made here; dropRunTimeItems removes just the actions carrying it, so
// designed items such as "miServerConfig" survive every refill.
const char RunTimeProperty[] = "tessalineUploadItem";

// Takes the items an earlier fill made out of the menu. They are deleted later, not now:
// the click that opened this menu may still be on its way through one of them.
void dropRunTimeItems(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!action->property(RunTimeProperty).toBool())
            continue;
        menu->removeAction(action);
        if (QMenu *sub = action->menu())
            sub->deleteLater();
        action->deleteLater();
    }
}

// Tags the action and hands it back, so it can wrap a new QAction in one expression.
QAction *markRunTime(QAction *action)
{
    action->setProperty(RunTimeProperty, true);
    return action;
}

// The focus counts as inside the view when it is the view itself or any descendant; null on either
// side gives false.
bool isUnder(const QWidget *focus, const QWidget *view)
{
    return view && focus && (focus == view || view->isAncestorOf(focus));
}

// The names of the selected rows of a list, in row order.
QStringList selectedNames(QTreeView *view)
{
    QStringList names;
    if (!view || !view->selectionModel())
        return names;
    QModelIndexList rows = view->selectionModel()->selectedRows(0);
    // selectedRows lists rows in the order they were selected; sorting keeps the names in row
    // order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : std::as_const(rows)) {
        // The UserRole value is preferred, with the shown text as fallback. fileName drops any
        // folder part, so "docs/a.html" becomes "a.html".
        QString name = index.data(Qt::UserRole).toString();
        if (name.isEmpty())
            name = index.data(Qt::DisplayRole).toString();
        names.append(QFileInfo(name).fileName());
    }
    return names;
}

// Keeps only names of existing regular files, as absolute paths. With folder "/site" and names
// {"index.html", "img"}, where img is a folder, the result is {"/site/index.html"}.
QStringList existingFiles(const QString &folder, const QStringList &names)
{
    QStringList files;
    const QString base = AppendSlash(folder);
    for (const QString &name : names) {
        const QFileInfo info(base + name);
        if (!name.isEmpty() && info.isFile())
            files.append(info.absoluteFilePath());
    }
    return files;
}

} // namespace

// Splits at the first bar. "Main|/www|old" gives "Main" and "/www|old"; text without a bar is all
// profile, with an empty folder.
void SplitUploadDescription(const QString &description, QString &profile, QString &folder)
{
    const qsizetype bar = description.indexOf(QLatin1Char('|'));
    profile = bar < 0 ? description : description.left(bar);
    folder = bar < 0 ? QString() : description.mid(bar + 1);
}

// The widget with focus picks the source: the file browser's list, then the project list, and
// otherwise the active document. proceed is false only when a message stopped it or the save was
// declined. A list with no usable selection still proceeds, with no files.
UploadSelection CollectUploadFiles(TfrmTSEditor &window)
{
    UploadSelection selection;
    QWidget *focus = QApplication::focusWidget();
    if (isUnder(focus, window.jslFiles)) {
        const QString folder = window.fileBrowser() ? window.fileBrowser()->folder() : QString();
        selection.files = existingFiles(folder, selectedNames(window.jslFiles));
        selection.proceed = true;
        return selection;
    }
    if (isUnder(focus, window.lvProjects)) {
        selection.files = existingFiles(window.ProjectFolder, selectedNames(window.lvProjects));
        selection.proceed = true;
        return selection;
    }
    DocumentList *documents = window.documents();
    if (!documents || !documents->DocumentsOpen()) {
        prompts().message(ApplicationTitle(),
                          QStringLiteral("This action uploads the current document in the Editor.\n\n"
                                         "Please open a file before trying to upload."),
                          PromptIcon::Information, PromptButtons::Ok, &window);
        return selection;
    }
    if (documents->DocumentIsUntitled(-1)) {
        prompts().message(ApplicationTitle(), QStringLiteral("Please save the file before trying to upload."),
                          PromptIcon::Information, PromptButtons::Ok, &window);
        return selection;
    }
    // What is uploaded is the file: edits not yet saved would not go with it.
    if (documents->DocumentIsModified(-1) &&
        !SaveActiveDocumentFirst(*documents,
                                 QStringLiteral("The document must be saved before it can be uploaded.\r\n\r\n"
                                                "Would you like to save it now?"),
                                 &window))
        return selection;
    selection.files = {documents->DocumentGet(-1)->FileName};
    selection.proceed = true;
    return selection;
}

void ExecuteUpload(TfrmTSEditor &window, const QString &description)
{
    // Nothing happens when the collection was stopped; the user has already been told why.
    const UploadSelection selection = CollectUploadFiles(window);
    if (!selection.proceed)
        return;
    QString profile, folder;
    SplitUploadDescription(description, profile, folder);
    ExecuteUploadDialog(selection.files, profile, folder, &window);
}

void FillServerFoldersMenu(QMenu *menu, const QString &profile, const CommandHost &host)
{
    // Clearing first keeps repeated openings from adding the folders again.
    dropRunTimeItems(menu);
    for (const QString &folder : ServerProfiles::folders(profile)) {
        auto *item = markRunTime(new QAction(menu));
        item->setData(CC::ServerFolderItem);
        setCommandCaption(item, folder, escapeMenuText(folder));
        // SplitUploadDescription reads this text back when the item is chosen.
        setCommandDescription(item, profile + QLatin1Char('|') + folder);
        setCommandHint(item, folder);
        borrowIcon(item, "miServerItem");
        menu->addAction(item);
        // Items get wired only when the host provides the hook.
        if (host.wireRunTimeItem)
            host.wireRunTimeItem(item);
    }
}

void FillServersMenu(QMenu *menu, const CommandHost &host)
{
    dropRunTimeItems(menu);
    QAction *config = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String("miServerConfig"))
            config = action;
    // Taken after the old items are gone, so the profiles go ahead of the designed items. On an
    // empty menu it is null, and insertAction then appends.
    QAction *before = menu->actions().value(0);
    for (const QString &profile : ServerProfiles::profileNames()) {
        auto *sub = new QMenu(menu);
        sub->setTitle(escapeMenuText(profile));
        sub->setAccessibleName(profile);
        QAction *item = markRunTime(sub->menuAction());
        item->setData(CC::ServerProfileItem);
        setCommandDescription(item, profile);
        setCommandHint(item, QStringLiteral("miServer") + profile);
        borrowIcon(item, "miServer");
        menu->insertAction(before, item);
        // Filling on every show lets folder changes appear without rebuilding the profile menu.
        // host is captured by value, so it does not depend on the caller's copy.
        QObject::connect(sub, &QMenu::aboutToShow, sub,
                         [sub, profile, host] { FillServerFoldersMenu(sub, profile, host); });
    }
    if (config) {
        // Marked like the profile items, so the next fill removes it rather than stacking
        // separators before the config item.
        QAction *separator = markRunTime(new QAction(menu));
        separator->setSeparator(true);
        menu->insertAction(config, separator);
    }
}

void RegisterUploadCommands(TfrmTSEditor &window)
{
    CommandDispatcher &dispatcher = window.dispatcher();
    TfrmTSEditor *form = &window;
    dispatcher.registerHandler(ServerConfigCode, [form](const CommandInvocation &) { ShowServerConfig(form); });
    dispatcher.registerHandler(CC::ServerFolderItem,
                               [form](const CommandInvocation &command) { ExecuteUpload(*form, command.description); });
    const CommandHost host = commandHostFor(window);
    if (QMenu *menu = window.bars().menu(QStringLiteral("miUploadToServer")))
        QObject::connect(menu, &QMenu::aboutToShow, &window, [menu, host] { FillServersMenu(menu, host); });
}
