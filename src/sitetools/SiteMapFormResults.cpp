/*
 * Runs a scan of the site folder, builds the site map tree from what the scan reports, lets the
 * user edit that tree and pick the output, and then writes the map. ScanSiteFolder clears every
 * trace of the last scan and starts m_scanner. While it runs, the scan handlers and AddSiteMapNode
 * fill a pending log and a tree of SiteMapTreeItem nodes held apart from the view, and a timer
 * flushes the log into the ScanLog model in batches. scanFinished attaches the tree, prunes empty
 * folders and moves on to page 2. WriteSiteMapOutput later flattens the edited tree through
 * mapNodes and sends the HTML to the chosen target.
 */
#include "authoring/ColorPickerButton.h"
#include "sitetools/SiteMapFormParts.h"

#include "authoring/DialogSupport.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/GeneralUtils.h"
#include "sitetools/GlobeFrames.h"
#include "sitetools/SiteMapItemForm.h"
#include "sitetools/SiteMapScan.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <tuple>

using namespace SiteMapFormParts;

namespace
{

// A node of the results tree. Its record, picture and icon are members answered through
// data(): a tree of many thousand nodes then holds no variant per field and node, and
// every node of a kind shares its kind's icon.
class SiteMapTreeItem : public QTreeWidgetItem
{
public:
    // The icon is passed in from the form's per-kind cache, so nodes of one kind hold the same
    // QIcon, which Qt shares implicitly rather than copying its pixmaps.
    SiteMapTreeItem(const TDataRec &record, int picture, const QIcon &icon)
        : QTreeWidgetItem(QTreeWidgetItem::UserType)
        , m_record(record)
        , m_picture(picture)
        , m_icon(icon)
    {
        // The link text lives only in the caption, so an edit made in the tree needs no second
        // copy kept in step; mapNodes puts it back into the record from text(0).
        m_record.LinkText.clear(); // the caption holds it
        setText(0, record.LinkText);
        setFlags(flags() | Qt::ItemIsEditable);
    }

    // In column 0 the node fields, the tooltip (the path) and the icon come from members; every
    // other role, including the caption set with setText, falls back to the base item's own
    // storage.
    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case RolePath:
            case Qt::ToolTipRole:
                return m_record.NodePath;
            case RoleFolder:
                return m_record.NodeFolder;
            case RoleIsFolder:
                return m_record.IsFolder;
            case RoleURL:
                return m_record.LinkURL;
            case RolePicture:
                return m_picture;
            case Qt::DecorationRole:
                return m_icon;
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    const TDataRec &record() const { return m_record; }
    int picture() const { return m_picture; }

    // Only the URL is writable into the record, which is how editItemProperties stores a changed
    // URL; caption edits and any other role go to the base storage.
    void setData(int column, int role, const QVariant &value) override
    {
        if (column == 0 && role == RoleURL) {
            m_record.LinkURL = value.toString();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    // The node's fields as the scan gave them, except LinkText, which is always empty here.
    TDataRec m_record;
    // The picture value exactly as AddSiteMapNode got it; only the icon lookup clamps it.
    int m_picture;
    QIcon m_icon;
};

} // namespace

// ---- Page 1: the scan ---------------------------------------------------------------------

bool TfrmSiteMapMain::isScanning() const
{
    return m_scanner->isRunning();
}

// Everything the previous scan left is dropped before starting: AddSiteMapNode counts into
// m_filesFound and m_foldersFound and finds parents in m_folderNodes, so stale entries would give
// wrong counts or hang new nodes under deleted ones. qDeleteAll frees nodes built but not yet
// handed to the view.
void TfrmSiteMapMain::ScanSiteFolder()
{
    m_filesFound = 0;
    m_foldersFound = 0;
    lblStatusTitle->setText(QStringLiteral("Searching for files, please wait...."));
    btnNext->setEnabled(false);
    btnBack->setEnabled(false);
    m_scanLog->clear();
    tvMap->clear();
    qDeleteAll(m_scannedTop);
    m_scannedTop.clear();
    m_folderNodes.clear();
    m_skippedFolders.clear();
    m_pendingLog.clear();
    m_lookingIn.clear();
    m_fileFound.clear();
    lblLinkFileName->setText(QStringLiteral("[none]"));
    lblFileCount->setText(QStringLiteral("0"));
    // The globe animation runs only when its frames were loaded, and it always starts from the
    // first frame.
    if (!m_globe.isEmpty()) {
        imgGlobe->setPixmap(m_globe.first());
        m_globeTimer->start();
    }

    SiteMapScanOptions options;
    options.root = indexFolder();
    options.fileTypes = m_profile.FileTypes;
    // Folders to ignore are given a trailing slash, the form a folder node's NodePath takes in
    // AddSiteMapNode.
    for (const QString &folder : listLines(lstIgnoreFolders))
        options.ignoreFolders.insert(AppendSlash(folder));
    for (const QString &file : listLines(lstIgnoreFiles))
        options.ignoreFiles.insert(file);
    // Only file and insert outputs name a file; it is made absolute and cleaned so the scan gets
    // one fixed form of the path. Clipboard and editor output leave outputFile as the options set
    // it.
    if (m_profile.OutputType == moutFile)
        options.outputFile = QDir::cleanPath(QFileInfo(m_profile.OutputFileName).absoluteFilePath());
    else if (m_profile.OutputType == moutInsert)
        options.outputFile = QDir::cleanPath(QFileInfo(m_profile.OutputInsert).absoluteFilePath());
    options.usePageTitles = m_profile.UsePageTitles;
    m_scanner->start(options);
}

// Lines are only buffered here. The first line after a flush starts the progress timer, and later
// lines don't restart it, so a burst of thousands of lines waits at most one timer interval and
// then goes into the view in a single insert.
void TfrmSiteMapMain::logLine(const QString &line)
{
    m_pendingLog.append(line);
    if (!m_progressTimer->isActive())
        m_progressTimer->start();
}

// Stopping the timer first lets the next logLine start it again. The whole batch goes into ScanLog
// as one row insertion, and the labels show only the latest folder and file.
void TfrmSiteMapMain::showScanProgress()
{
    m_progressTimer->stop();
    if (!m_pendingLog.isEmpty()) {
        m_scanLog->append(m_pendingLog);
        m_pendingLog.clear();
        memoFiles->scrollToBottom();
    }
    lblLookingIn->setText(m_lookingIn);
    lblFileFound->setText(m_fileFound);
    lblFileCount->setText(QString::number(m_filesFound));
}

// The folder is kept for the label, which changes on the next flush instead of on every report.
void TfrmSiteMapMain::scanLookingIn(const QString &folder, bool ignored)
{
    m_lookingIn = folder;
    logLine((ignored ? QStringLiteral("Ignoring Folder: ") : QStringLiteral("Scanning Folder: ")) + folder);
}

void TfrmSiteMapMain::scanFileListed(const QString &path)
{
    m_fileFound = path;
    logLine(QStringLiteral("  ") + path);
}

// A folder not yet registered gives null, and AddSiteMapNode then makes the node a top-level one.
QTreeWidgetItem *TfrmSiteMapMain::FindFolderNode(const QString &folder) const
{
    return m_folderNodes.value(folder, nullptr);
}

// A parent must be added before its children, because the lookup only sees folders registered
// earlier. For a folder the parent key comes from its path: "site/docs/" chopped to "site/docs",
// cut after its last '/', gives "site/"; a path with no inner slash gives an empty key.
void TfrmSiteMapMain::AddSiteMapNode(const TDataRec &rec, int picture)
{
    QTreeWidgetItem *parent = nullptr;
    if (rec.IsFolder) {
        QString path = rec.NodePath;
        path.chop(1);
        parent = FindFolderNode(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
        ++m_foldersFound;
    } else {
        parent = FindFolderNode(rec.NodeFolder);
        ++m_filesFound;
    }
    // One icon per kind for the whole tree, so its picture is decoded and cached once.
    const size_t kind = size_t(qBound(0, picture, int(m_nodeIcons.size()) - 1));
    if (m_nodeIcons[kind].isNull()) {
        static const QStyle::StandardPixmap icons[] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon,
                                                       QStyle::SP_FileDialogContentsView};
        m_nodeIcons[kind] = style()->standardIcon(icons[kind]);
    }
    auto *item = new SiteMapTreeItem(rec, picture, m_nodeIcons[kind]);
    // The tree is built apart from the view and joins it when the scan ends: the view
    // then lays it out once rather than once for every node.
    if (parent)
        parent->addChild(item);
    else
        m_scannedTop.append(item);
    // Only the first folder under a given NodeFolder is registered; a later one with the same key
    // does not replace it.
    if (rec.IsFolder && !m_folderNodes.contains(rec.NodeFolder))
        m_folderNodes.insert(rec.NodeFolder, item);
}

// The skip is logged now and also kept for the warning scanFinished shows after a full scan.
void TfrmSiteMapMain::scanFolderSkipped(const QString &folder, const QString &reason)
{
    const QString line = folder + QStringLiteral(" (") + reason + QLatin1Char(')');
    logLine(QStringLiteral("Cannot Read Folder: ") + line);
    m_skippedFolders.append(line);
}

// The order matters. The final log is flushed, then m_folderNodes is emptied before the nodes join
// the view, because the view may delete them later. A stopped scan still shows its partial tree
// but gets no warning, pruning or page change.
void TfrmSiteMapMain::scanFinished(int filesFound, bool stopped)
{
    m_globeTimer->stop();
    logLine(QStringLiteral("Total Files: ") + QString::number(filesFound));
    showScanProgress();
    m_folderNodes.clear();
    tvMap->addTopLevelItems(m_scannedTop);
    m_scannedTop.clear();
    if (stopped)
        return;
    if (!m_skippedFolders.isEmpty()) {
        prompts().message(kTitle,
                          QStringLiteral("These folders could not be read; what they hold is not in the site "
                                         "map:\n\n") +
                              m_skippedFolders.join(QLatin1Char('\n')),
                          PromptIcon::Warning, PromptButtons::Ok, this);
    }
    // Pruning runs after the tree is in the view, because RemoveEmptyFolders walks tvMap.
    RemoveEmptyFolders();
    // The tree may be empty, for example when every folder was ignored, and then there is no first
    // item to select.
    if (QTreeWidgetItem *first = tvMap->topLevelItem(0)) {
        first->setExpanded(true);
        tvMap->expandAll();
        tvMap->setCurrentItem(first);
        tvMap->scrollToItem(first);
        lblLinkFileName->setText(first->data(0, RolePath).toString());
    }
    lblLookingIn->clear();
    lblFileFound->clear();
    lblStatusTitle->setText(QStringLiteral("Search Complete! Press Next to View Results."));
    // The results page opens only if the user is still on the scan page.
    if (m_page == 1)
        showPage(2);
}

// The items are gathered in pre-order and visited backward, so children come before their parents.
// A folder whose only children are empty folders loses them first and is then removed too: with a/
// holding only an empty b/, b/ goes, then a/.
void TfrmSiteMapMain::RemoveEmptyFolders()
{
    QList<QTreeWidgetItem *> all;
    for (QTreeWidgetItemIterator it(tvMap); *it; ++it)
        all.append(*it);
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = all[i];
        // Deleting a childless item frees only that item, so the pointers still waiting in the
        // list stay valid.
        if (item->data(0, RoleIsFolder).toBool() && item->childCount() == 0)
            delete item;
    }
}

// The reserve is only a size hint; counts from a scan whose nodes were later deleted just
// overestimate it.
QList<SiteMapNode> TfrmSiteMapMain::mapNodes() const
{
    QList<SiteMapNode> nodes;
    nodes.reserve(m_filesFound + m_foldersFound);
    // Tree order: each node, then its children, one level deeper.
    const std::function<void(const QTreeWidgetItem *, int)> add = [&](const QTreeWidgetItem *item, int level) {
        // Every node is one AddSiteMapNode made.
        const auto *mapItem = static_cast<const SiteMapTreeItem *>(item);
        SiteMapNode node;
        node.data = mapItem->record();
        // The caption may have been edited in the tree, so it overrides the record's empty
        // LinkText.
        node.data.LinkText = item->text(0);
        node.picture = SiteMapPicture(mapItem->picture());
        node.level = level;
        nodes.append(std::move(node));
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i), level + 1);
    };
    for (int i = 0; i < tvMap->topLevelItemCount(); ++i)
        add(tvMap->topLevelItem(i), 0);
    return nodes;
}

// ---- Page 2 -------------------------------------------------------------------------------

void TfrmSiteMapMain::showSelectedFile()
{
    // The path shows only when exactly one node is selected; none or several give "[none]".
    const QList<QTreeWidgetItem *> selected = tvMap->selectedItems();
    lblLinkFileName->setText(selected.size() == 1 ? selected.first()->data(0, RolePath).toString()
                                                  : QStringLiteral("[none]"));
}

void TfrmSiteMapMain::editItemProperties(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QString text = item->text(0);
    QString url = item->data(0, RoleURL).toString();
    // The dialog edits copies, and the item changes only if it was accepted; the URL goes in
    // through SiteMapTreeItem::setData into the record.
    if (EditSiteMapItem(item->data(0, RolePath).toString(), text, url, this)) {
        item->setText(0, text);
        item->setData(0, RoleURL, url);
    }
}

void TfrmSiteMapMain::deleteSelectedNodes()
{
    const QList<QTreeWidgetItem *> selected = tvMap->selectedItems();
    if (selected.isEmpty())
        return;
    // The question is asked only when the profile's ConfirmDelete is set; any answer other than
    // Yes keeps the nodes.
    if (m_profile.ConfirmDelete &&
        prompts().message(QStringLiteral("Confirm Removal"),
                          QStringLiteral("Do you wish to remove the selected site map nodes from the tree?"),
                          PromptIcon::Question, PromptButtons::YesNo, this) != PromptAnswer::Yes)
        return;
    // A selected node inside another selected one goes with its ancestor.
    QList<QTreeWidgetItem *> roots;
    // Deleting a node also frees its subtree, so deleting a selected child after its selected
    // parent would free it twice. With a/ and a/x.html both selected, only a/ is kept in roots.
    for (QTreeWidgetItem *item : selected) {
        bool inside = false;
        for (QTreeWidgetItem *p = item->parent(); p && !inside; p = p->parent())
            inside = selected.contains(p);
        if (!inside)
            roots.append(item);
    }
    qDeleteAll(roots);
    showSelectedFile();
}

void TfrmSiteMapMain::treeContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = tvMap->itemAt(pos);
    if (!item)
        return;
    tvMap->setCurrentItem(item);
    // The first top-level item is the map's root; it can be edited but never ignored or deleted.
    const bool first = item == tvMap->topLevelItem(0);
    const bool folder = item->data(0, RoleIsFolder).toBool();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmMap"));
    menu.setAccessibleName(QStringLiteral("Site map item"));
    QAction *ignoreFolder = menu.addAction(QStringLiteral("Add Folder to Ignore List"));
    ignoreFolder->setEnabled(folder && !first);
    QAction *ignoreFile = menu.addAction(QStringLiteral("Add File to Ignore List"));
    ignoreFile->setEnabled(!folder && !first);
    QAction *remove = menu.addAction(QStringLiteral("Delete Item and SubItems"));
    remove->setEnabled(!first);
    menu.addSeparator();
    QAction *editText = menu.addAction(QStringLiteral("Edit Item Text"));
    QAction *properties = menu.addAction(QStringLiteral("Properties..."));
    QAction *chosen = menu.exec(tvMap->viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    if (chosen == ignoreFolder) {
        // The folder path comes from RoleFolder and a file from RolePath, and each is added to its
        // list only once. After the list is stored, the node and its subtree leave the tree.
        const QString path = item->data(0, RoleFolder).toString();
        if (lstIgnoreFolders->findItems(path, Qt::MatchExactly).isEmpty())
            lstIgnoreFolders->addItem(path);
        storeIgnoreLists();
        delete item;
    } else if (chosen == ignoreFile) {
        const QString path = item->data(0, RolePath).toString();
        if (lstIgnoreFiles->findItems(path, Qt::MatchExactly).isEmpty())
            lstIgnoreFiles->addItem(path);
        storeIgnoreLists();
        delete item;
        showSelectedFile();
    } else if (chosen == remove) {
        // The selection is narrowed to this one item, so deleteSelectedNodes removes just it and
        // its subtree, still asking for confirmation when the profile says so.
        tvMap->clearSelection();
        item->setSelected(true);
        deleteSelectedNodes();
    } else if (chosen == editText) {
        tvMap->editItem(item);
    } else if (chosen == properties) {
        editItemProperties(item);
    }
}

// ---- Page 3 -------------------------------------------------------------------------------

void TfrmSiteMapMain::outputTypeChosen(TMapOutputType type)
{
    m_profile.OutputType = type;
    setModified();
    updateOutputControls();
}

// The radio buttons and edits follow m_profile.OutputType, so a profile that is loaded or changed
// shows here in a single call.
void TfrmSiteMapMain::updateOutputControls()
{
    const TMapOutputType type = m_profile.OutputType;
    rbOutputFile->setChecked(type == moutFile);
    rbOutputEditor->setChecked(type == moutEditor);
    rbOutputClipBoard->setChecked(type == moutClipboard);
    rbOutputInsert->setChecked(type == moutInsert);
    editOutputFile->setEnabled(type == moutFile);
    btnOutputFileBrowse->setEnabled(type == moutFile);
    // Inserting is offered only to a profile that asks for it, and then its target shows.
    const bool insert = type == moutInsert;
    // The insert radio is one of these widgets, so after another output type is chosen the insert
    // option is no longer shown.
    for (QWidget *w :
         std::initializer_list<QWidget *>{rbOutputInsert, editOutputInsert, btnOutputInsertBrowse, lblInsertHelp}) {
        w->setVisible(insert);
        w->setEnabled(insert);
    }
    // Colours apply only to file and editor output, the two that WriteSiteMapOutput wraps into a
    // full page; clipboard and insert output get only the map's fragment.
    grpColors->setEnabled(type == moutFile || type == moutEditor);
}

void TfrmSiteMapMain::browseOutputFile(bool insert)
{
    const QString current = insert ? m_profile.OutputInsert : m_profile.OutputFileName;
    // With no file set yet, the dialog starts at sitemap.html in the index folder.
    const QString start = current.isEmpty() ? indexFolder() + QStringLiteral("sitemap.html") : current;
    const QString path = commandDialogs().saveFileName(this, QStringLiteral("Output File"), start,
                                                       QStringLiteral("HTML Files (*.htm, *.html)|*.htm;*.html"));
    if (path.isEmpty())
        return;
    // Picking the main output file by hand clears m_outputFollowsIndex; picking the insert target
    // leaves it alone.
    if (!insert)
        m_outputFollowsIndex = false;
    (insert ? editOutputInsert : editOutputFile)->setText(path);
}

void TfrmSiteMapMain::insertInstructions()
{
    const QString start = QLatin1String(SiteMapStartMarker);
    const QString end = QLatin1String(SiteMapEndMarker);
    const PromptAnswer answer = prompts().message(
        QStringLiteral("File Insert Instructions"),
        QStringLiteral("To insert the site map HTML into an existing file, simply place the following HTML comments "
                       "in the document:\n\n%1\n%2\n\nWhen the file is saved, all existing text between these "
                       "markers will be replaced with the currently generated site map.\n\nWould you like to copy "
                       "these HTML comments to the clipboard at this time?")
            .arg(start, end),
        PromptIcon::Question, PromptButtons::YesNo, this);
    if (answer == PromptAnswer::Yes)
        QApplication::clipboard()->setText(start + kCrLf + end);
}

void TfrmSiteMapMain::setPickerColor(TColorPickerButton *button, ColorValue color)
{
    // NoMapColor shows as an empty swatch captioned "None"; a real colour has no caption.
    button->setColor(color == NoMapColor ? ColorValues::None : color);
    button->setText(color == NoMapColor ? QStringLiteral("None") : QString());
}

void TfrmSiteMapMain::resetColors()
{
    // Each entry pairs a button with the profile field it mirrors, through a member pointer, and
    // that field's default colour, so one loop resets the button and the profile together.
    const std::tuple<TColorPickerButton *, ColorValue TMapProfile::*, ColorValue> defaults[] = {
        {clrBackground, &TMapProfile::clrBackground, ColorValues::White},
        {clrText, &TMapProfile::clrText, ColorValues::Black},
        {clrLink, &TMapProfile::clrLink, ColorValues::Blue},
        {clrVisited, &TMapProfile::clrVisited, ColorValues::Purple},
        {clrActive, &TMapProfile::clrActive, ColorValues::Red}};
    for (const auto &[button, field, color] : defaults) {
        setPickerColor(button, color);
        m_profile.*field = color;
    }
    setModified();
    refreshPreview();
}

void TfrmSiteMapMain::refreshPreview()
{
    // The preview is a small page built from the same body tag and colour text the real output
    // uses, so it shows the profile's current colours.
    const SiteMapPageOptions o = m_profile.pageOptions();
    const QString html =
        QStringLiteral("<html>\r\n") + BuildSiteMapBodyTag(o) +
        QStringLiteral("Page Text will look like this!<BR><BR>\r\n") +
        QStringLiteral("<font color=\"%1\"><u>Links will look like this!</u></font><BR>\r\n")
            .arg(SiteMapColorText(o.link)) +
        QStringLiteral("<font color=\"%1\"><U>Visited Links will look like this!</U></font><BR>\r\n")
            .arg(SiteMapColorText(o.visited)) +
        QStringLiteral("<font color=\"%1\"><U>Active Links will look like this!</U></font><BR><BR>\r\n")
            .arg(SiteMapColorText(o.active)) +
        QStringLiteral("</body>\r\n</html>");
    htmlPreview->setHtml(html);
}

// ---- Page 4 -------------------------------------------------------------------------------

void TfrmSiteMapMain::WriteSiteMapOutput()
{
    const QList<SiteMapNode> nodes = mapNodes();
    const SiteMapPageOptions options = m_profile.pageOptions();
    // The range's maximum is at least 1: an empty map would otherwise give 0..0, which
    // QProgressBar draws as a busy bar.
    pbGenerate->setRange(0, qMax(1, int(nodes.size())));
    pbGenerate->setValue(0);
    btnViewOutputFile->setEnabled(false);
    btnCopyToClipboard->setEnabled(false);
    setBold(lblGenStatus, false);
    setBold(lblResult, false);
    lblResult->clear();
    lblGenStatus->clear();

    static const char *const kinds[] = {
        "Generating Site Map to the clipboard...", "Generating Site Map to specified file...",
        "Generating Site Map, Inserting into specified file...", "Generating Site Map to Open in Editor..."};
    // kinds is indexed by the output type's value, so its entries have to stay in the order of
    // TMapOutputType's values.
    lblGeneratingType->setText(QLatin1String(kinds[int(m_profile.OutputType)]));

    // Clipboard and insert output take the bare map; file and editor output are then wrapped into
    // a whole page by BuildSiteMapPage.
    const bool fragment = m_profile.OutputType == moutClipboard || m_profile.OutputType == moutInsert;
    m_generated = GenerateSiteMapHtml(nodes, options, fragment);
    // The HTML is built in one call, so the bar goes from empty straight to full.
    pbGenerate->setValue(pbGenerate->maximum());

    bool ok = true;
    QString error;
    switch (m_profile.OutputType) {
    case moutClipboard:
        QApplication::clipboard()->setText(m_generated);
        lblResult->setText(QStringLiteral("Your generated Site Map is on the Clipboard."));
        memoGenerated->setPlainText(m_generated);
        break;
    case moutFile: {
        m_generated = BuildSiteMapPage(std::move(m_generated), options);
        const QString path = m_profile.OutputFileName;
        // The page is saved as UTF-8 through an atomic write; on failure the error text from the
        // save goes into the prompt.
        ok = TextCodec::saveFileAtomic(path, m_generated.toUtf8(), &error);
        if (ok) {
            if (options.addImages)
                CopyMapPictures(path);
            lblResult->setText(QStringLiteral("Your generated Site Map was saved to the following file:\n") + path);
            btnViewOutputFile->setEnabled(true);
            btnCopyToClipboard->setEnabled(true);
        } else {
            prompts().message(kTitle, QStringLiteral("The site map could not be saved to %1:\n\n%2").arg(path, error),
                              PromptIcon::Error, PromptButtons::Ok, this);
            lblResult->setText(QStringLiteral("The site map was not saved."));
        }
        memoGenerated->setPlainText(m_generated);
        break;
    }
    case moutInsert: {
        const QString path = m_profile.OutputInsert;
        const SiteMapInsertResult result = InsertSiteMapIntoFile(path, m_generated, &error);
        // Only Inserted counts as success; each of the three failures gets its own message.
        ok = result == SiteMapInsertResult::Inserted;
        if (result == SiteMapInsertResult::FileMissing) {
            prompts().message(QStringLiteral("File Not Found"),
                              QStringLiteral("Could not locate the following file:\n\n%1\n\nPlease check the Output "
                                             "Settings.")
                                  .arg(path),
                              PromptIcon::Error, PromptButtons::Ok, this);
        } else if (result == SiteMapInsertResult::MarkersMissing) {
            prompts().message(QStringLiteral("Site Map Tags Missing"),
                              QStringLiteral("The file does not appear to have Site Map Tags in it.\n\nPlease ensure "
                                             "the file has the following tags in it:\n\n<!-- sitemap --><!-- sitemap "
                                             "end -->"),
                              PromptIcon::Error, PromptButtons::Ok, this);
        } else if (result == SiteMapInsertResult::WriteFailed) {
            prompts().message(kTitle, QStringLiteral("The site map could not be written to %1:\n\n%2").arg(path, error),
                              PromptIcon::Error, PromptButtons::Ok, this);
        }
        if (ok) {
            if (options.addImages)
                CopyMapPictures(path);
            lblResult->setText(QStringLiteral("Your generated Site Map was inserted into the following file:\n") +
                               path);
            btnViewOutputFile->setEnabled(true);
            btnCopyToClipboard->setEnabled(true);
            // After an insert the memo shows the whole file read back from disk, not only the
            // fragment.
            memoGenerated->setPlainText(TextCodec::readFile(path).text);
        } else {
            lblResult->setText(QStringLiteral("The site map was not inserted; the file was left as it was."));
            memoGenerated->setPlainText(m_generated);
        }
        break;
    }
    case moutEditor:
        m_generated = BuildSiteMapPage(std::move(m_generated), options);
        lblResult->setText(QStringLiteral("Your generated Site Map is ready to be opened in the Editor."));
        memoGenerated->setPlainText(m_generated);
        break;
    }
    // Whatever the result, Cancel becomes Close, because there is nothing left to cancel.
    lblGenStatus->setText(ok ? QStringLiteral("Generation Complete!") : QStringLiteral("Generation Failed!"));
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setAccessibleName(QStringLiteral("Close"));
    setBold(lblGenStatus, true);
    setBold(lblResult, true);
    // Editor output closes the wizard at once, leaving the full page in m_generated.
    if (ok && m_profile.OutputType == moutEditor)
        accept();
}

void TfrmSiteMapMain::viewOutputFile()
{
    // After an insert the file to open is the insert target; in every other case it is the output
    // file.
    const QString path = m_profile.OutputType == moutInsert ? m_profile.OutputInsert : m_profile.OutputFileName;
    // Through the shell as the other browser commands go, so a missing browser is said.
    ShellOpen(path, this);
}

void TfrmSiteMapMain::copyOutput()
{
    // The memo is copied rather than m_generated, so after an insert the whole file goes to the
    // clipboard.
    QApplication::clipboard()->setText(memoGenerated->toPlainText());
}
