/*
 * Fills run-time sub-menus each time they open: applications from the ini file, the Window menu's
 * document list, toolbar layouts, and two quick-link trees. One tree covers open documents and
 * their anchors; the other covers folders and files around the active document. Each fill starts
 * with clearMenu, so refilling on every aboutToShow never piles up entries. Nested sub-menus from
 * addFilledSubMenu fill only when they open and empty themselves (queued) when they close, so
 * folder trees are read only as the user walks them.
 */
#include "app/RunTimeMenus.h"

#include "app/RunTimeItems.h"
#include "app/tsEditorForm.h"
#include "core/DocumentText.h"
#include "core/GeneralHelpers.h"
#include "core/HTMLParser.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "platform/Ini_Unit.h"
#include "shell/BarLayouts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include <algorithm>

namespace CC = CommandCode;

namespace
{

// Anchor lists and folder contents in the order people read them.
void sortNames(QStringList &names)
{
    // Comparison is locale-aware and ignores case. stable_sort keeps names the collator deems
    // equal in their incoming order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

// The parent of a folder given with its trailing "/" ("/a/b/" gives "/a/"); "/" has none.
QString parentFolder(const QString &folder)
{
    // Trailing slashes are stripped first. For "/a/b/" this gives "/a/b"; its last slash is at
    // index 2, so the result is "/a/". A path with no slash, or the root alone, has no parent.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || path == QLatin1String("/"))
        return QString();
    return path.left(slash + 1);
}

void addAnchorItems(QMenu *menu, const CommandHost &host, const QString &target, const QStringList &names, int noneCode)
{
    // An empty list still gets a separator and a disabled entry whose description is the target,
    // so the sub-menu never opens blank.
    if (names.isEmpty()) {
        menu->addSeparator();
        addInertItem(menu, noneCode, QStringLiteral("(No Anchors)"), target);
        return;
    }
    menu->addSeparator();
    for (const QString &name : names) {
        // The caption is the bare anchor name, while description and hint hold the full
        // target#name link.
        const QString link = target + QLatin1Char('#') + name;
        QAction *item = addRunTimeItem(menu, host, CC::QuickLinkItem, name, escapeMenuText(name), link, link);
        borrowIcon(item, "miTarget");
    }
}

QAction *addTopOfFile(QMenu *menu, const CommandHost &host, const QString &target)
{
    const QString caption = QStringLiteral("(Top of file)");
    QAction *item = addRunTimeItem(menu, host, CC::QuickLinkItem, caption, caption, target, target);
    borrowIcon(item, "miNew");
    return item;
}

// A nested sub-menu that fills itself each time it opens and empties itself (queued) when
// it closes.
QMenu *addFilledSubMenu(QMenu *menu, int code, const QString &caption, const QString &shownText, const QString &target,
                        const char *icon, std::function<void(QMenu *)> fill)
{
    QMenu *sub = addRunTimeSubMenu(menu, code, caption, shownText, target, target);
    borrowIcon(sub->menuAction(), icon);
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, fill = std::move(fill)] { fill(sub); });
    clearWhenClosed(sub);
    return sub;
}

} // namespace

QStringList QuickLinkAnchorNames(const QString &text)
{
    QStringList names = GetAnchorNames(text, QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    sortNames(names);
    return names;
}

QStringList QuickLinkAnchorNamesFromFile(const QString &path)
{
    QStringList names = GetAnchorNamesFromFile(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    sortNames(names);
    return names;
}

bool InsertQuickLink(DocumentList &documents, const QString &target)
{
    // Nothing is inserted without an open document or with an empty target.
    if (!documents.DocumentsOpen() || target.isEmpty())
        return false;
    // "page.html#name": the page is the longest-standing file the target starts with, so a
    // "#" in a file name stays part of the name.
    QString file = target;
    QString anchor;
    bool hasAnchor = false;
    // A target that is itself an existing file is taken whole. Otherwise each '#' is tried from
    // the left, and the first prefix that is an existing file wins. Example: "a#b.html#top", with
    // only a#b.html on disk, tries "a" and then "a#b.html", giving the anchor "top". A target
    // starting with '#' is not split at all, since the loop needs at > 0.
    if (!QFileInfo(target).isFile()) {
        for (qsizetype at = target.indexOf(QLatin1Char('#')); at > 0; at = target.indexOf(QLatin1Char('#'), at + 1)) {
            if (QFileInfo(target.left(at)).isFile()) {
                file = target.left(at);
                anchor = target.mid(at + 1);
                hasAnchor = true;
                break;
            }
        }
    }
    // The file part is made relative to the active document's URL base. The anchor is
    // percent-encoded except for the listed characters, and the link goes in as a start and end
    // tag pair.
    QString url = MakeRelativeURL(file, documents.DocumentURLBase(-1));
    if (hasAnchor)
        url += QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(anchor, "!$'()*+,;=:@/?"));
    documents.DocumentInsertTags(DocumentText::LinkStartTag(url), DocumentText::LinkEndTag(), QString());
    return true;
}

void FillApplicationsMenu(QMenu *menu, const CommandHost &host, const QString &iniFile)
{
    clearMenu(menu);
    // There are five slots, keyed application0 to application4. A slot missing from the ini file
    // shows "Application N Unspecified", with N counted from 1, and carries the path "default".
    // Codes rise from ApplicationItemFirst, one per slot.
    for (int k = 0; k < 5; ++k) {
        const QString key = QStringLiteral("application") + QString::number(k);
        const QString caption = IniReadString(iniFile, QStringLiteral("AppDescription"), key,
                                              QStringLiteral("Application %1 Unspecified").arg(k + 1));
        const QString path = IniReadString(iniFile, QStringLiteral("Application"), key, QStringLiteral("default"));
        addRunTimeItem(menu, host, CC::ApplicationItemFirst + k, caption, escapeMenuText(caption), path, path);
    }
}

void FillOpenDocumentLinksMenu(QMenu *menu, const CommandHost &host)
{
    clearMenu(menu);
    DocumentList *documents = host.documents;
    if (!documents)
        return;
    for (int i = 0; i < documents->DocumentCount(); ++i) {
        const TDocumentRec *rec = documents->DocumentGet(i);
        if (!rec)
            continue;
        const QString name = rec->FileName;
        // Untitled documents show as disabled entries. Saved ones get an anchors sub-menu that
        // reads the document only when it opens.
        if (rec->Untitled) {
            borrowIcon(addInertItem(menu, CC::UnsavedDocumentItem, escapeMenuText(name), name), "miNew");
            continue;
        }
        addFilledSubMenu(menu, CC::OpenDocumentSubMenu, name, escapeMenuText(name), name, "miNew",
                         [host, name](QMenu *sub) { FillDocumentAnchorsMenu(sub, host, name); });
    }
}

void FillDocumentAnchorsMenu(QMenu *menu, const CommandHost &host, const QString &fileName)
{
    clearMenu(menu);
    addTopOfFile(menu, host, fileName);
    QStringList names;
    // The live text: the code editor's or the visual editor's for the document shown, the
    // kept text for the others. Nothing is written back.
    if (host.documents) {
        // A file name no longer in the list (index -1) leaves names empty, which gives the "(No
        // Anchors)" entry.
        const int index = host.documents->DocumentIndexOf(fileName);
        if (index >= 0)
            names = QuickLinkAnchorNames(host.documents->DocumentGetTextOf(index));
    }
    addAnchorItems(menu, host, fileName, names, CC::NoAnchorsItem);
}

void FillRelativeLinksMenu(QMenu *menu, const CommandHost &host, const QString &folderOrEmpty)
{
    clearMenu(menu);
    QString folder = folderOrEmpty;
    // An empty folder means the active document's own folder. An untitled or missing document
    // yields only a disabled notice.
    if (folder.isEmpty()) {
        DocumentList *documents = host.documents;
        const TDocumentRec *rec = documents && documents->DocumentsOpen() ? documents->DocumentGet(-1) : nullptr;
        if (!rec || rec->Untitled) {
            addInertItem(menu, CC::QuickLinkItem, QStringLiteral("File must be saved first"));
            return;
        }
        folder = QFileInfo(rec->FileName).absolutePath();
    }
    folder = AppendSlash(folder);

    // The up-one-folder entry appears unless the folder is the root, so walking up stops at "/".
    const QString parent = parentFolder(folder);
    if (!parent.isEmpty())
        addFilledSubMenu(menu, CC::UpOneFolderItem, QStringLiteral(".. Up One Folder"),
                         QStringLiteral(".. Up One Folder"), parent, "miFolder",
                         [host, parent](QMenu *sub) { FillRelativeLinksMenu(sub, host, parent); });

    QStringList folders = ListSubfolders(folder);
    sortNames(folders);
    if (!folders.isEmpty())
        menu->addSeparator();
    for (const QString &name : folders) {
        // Sub-folder paths keep their trailing slash, the same form AppendSlash gives the top
        // level, so parentFolder and the next fill see matching input.
        const QString path = folder + name + QLatin1Char('/');
        addFilledSubMenu(menu, CC::None, name + QLatin1Char('/'), escapeMenuText(name) + QLatin1Char('/'), path,
                         "miFolder", [host, path](QMenu *sub) { FillRelativeLinksMenu(sub, host, path); });
    }

    QStringList files = ListFolderFiles(folder);
    sortNames(files);
    if (!files.isEmpty())
        menu->addSeparator();
    for (const QString &name : files) {
        const QString path = folder + name;
        // Files matching the page masks get an anchors sub-menu read from disk when opened. Other
        // files become plain link items, and images borrow the insert-image picture.
        if (MatchesMaskList(name, QString::fromLatin1(QuickLinkPageMasks))) {
            addFilledSubMenu(menu, CC::RelativePageSubMenu, name, escapeMenuText(name), path, "miNew",
                             [host, path](QMenu *sub) { FillFileAnchorsMenu(sub, host, path); });
            continue;
        }
        QAction *item = addRunTimeItem(menu, host, CC::QuickLinkItem, name, escapeMenuText(name), path, path);
        if (MatchesMaskList(name, ImageFileMasks))
            borrowIcon(item, "miInsertImage");
    }
}

void FillFileAnchorsMenu(QMenu *menu, const CommandHost &host, const QString &path)
{
    clearMenu(menu);
    addTopOfFile(menu, host, path);
    addAnchorItems(menu, host, path, QuickLinkAnchorNamesFromFile(path), CC::None);
}

void FillToolbarsMenu(QMenu *menu, const CommandHost &host, const CommandBars &bars, const QString &programFolder)
{
    clearMenu(menu);
    // The fixed table actions are only linked in and are owned by the window, so the next
    // clearMenu just unlinks them. A name missing from the bars is skipped.
    for (const char *name : {"miToolbarCustomize", "miToolbarSave", "-", "miToolbarDefault"}) {
        if (qstrcmp(name, "-") == 0)
            menu->addSeparator();
        else if (QAction *item = bars.action(QString::fromLatin1(name)))
            menu->addAction(item);
    }
    // The description carries the layout's file, which the item loads.
    for (const BarLayoutEntry &layout : BarLayoutEntries(programFolder))
        addRunTimeItem(menu, host, CC::BarLayoutItem, layout.name, escapeMenuText(layout.name), layout.fileName,
                       layout.name);
}

void FillWindowMenu(QMenu *menu, const CommandHost &host)
{
    clearMenu(menu);
    DocumentList *documents = host.documents;
    const int count = documents ? documents->DocumentCount() : 0;
    if (count == 0) {
        addInertItem(menu, CC::None, QStringLiteral("None"));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const TDocumentRec *rec = documents->DocumentGet(i);
        if (!rec)
            continue;
        // Numbering starts at 1, with '&' before the number, so its first digit becomes the
        // accelerator: the third document shows as "&3 name".
        const QString number = QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ');
        QAction *item = addRunTimeItem(menu, host, CC::WindowListItem, number + rec->FileName,
                                       number + escapeMenuText(rec->FileName), rec->FileName, rec->FileName);
        // The window itself answers these items (by the hint), not a command handler.
        item->setEnabled(true);
    }
}

void RegisterRunTimeMenus(TfrmTSEditor &window)
{
    // host is copied into each lambda by value, while bars is held by reference in the toolbars
    // lambda. The connections use the window as their context, so they end when the window is
    // destroyed.
    const CommandHost host = commandHostFor(window);
    const CommandBars &bars = window.bars();
    const auto onShow = [&window](QMenu *menu, std::function<void()> fill) {
        if (menu)
            QObject::connect(menu, &QMenu::aboutToShow, &window, std::move(fill));
    };
    QMenu *applications = bars.menu(QStringLiteral("miApplications"));
    onShow(applications, [applications, host] { FillApplicationsMenu(applications, host, IniFileName); });
    QMenu *windows = bars.menu(QStringLiteral("mnuWindow"));
    onShow(windows, [windows, host] { FillWindowMenu(windows, host); });
    QMenu *toolbars = bars.menu(QStringLiteral("miToolbars"));
    onShow(toolbars, [toolbars, host, &bars] { FillToolbarsMenu(toolbars, host, bars, ProgramFolder); });
    QMenu *openLinks = bars.menu(QStringLiteral("miQuickLinkOpen"));
    onShow(openLinks, [openLinks, host] { FillOpenDocumentLinksMenu(openLinks, host); });
    QMenu *relativeLinks = bars.menu(QStringLiteral("miQuickLinkRel"));
    onShow(relativeLinks, [relativeLinks, host] { FillRelativeLinksMenu(relativeLinks, host, QString()); });
    // Only the two quick-link menus are also emptied on close. The others keep their entries until
    // the next open refills them.
    for (QMenu *menu : {openLinks, relativeLinks})
        if (menu)
            clearWhenClosed(menu);
}
