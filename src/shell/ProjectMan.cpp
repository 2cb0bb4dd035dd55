/*
 * Implements the project file format and the manager that holds the one open project. OpenProject
 * reads and parses a file into the manager's fields and rebuilds the folder tree. AddProjectPath
 * and RemoveProjectPath edit Paths, rebuild the tree and write the file through SaveProject.
 * Between BeginUpdate and EndUpdate the Updating flag turns SaveProject and RebuildTree into
 * no-ops. EndUpdate then redraws the tree once, and the caller saves explicitly. Member paths are
 * compared in their cleaned absolute form, and a trailing "/" marks a folder.
 */
#include "shell/ProjectMan.h"

#include "core/FileWrite.h"
#include "core/GeneralHelpers.h"
#include "core/PathNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>

namespace
{

// Stored under Qt::UserRole on the root node and on every folder node that RebuildTree creates.
constexpr int FolderImage = 1;

// A missing path is not a file, so AddProjectPath and RebuildTree treat it as a folder.
bool isFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Two member paths name the same member: the same place, and both files or both folders
// (a folder member ends in "/").
bool sameProjectMember(const QString &a, const QString &b)
{
    // Example: "/w/./a/" and "/w/a/" name the same member, but "/w/a/" and "/w/a" do not, because
    // one is a folder and the other a file.
    return a.endsWith(QLatin1Char('/')) == b.endsWith(QLatin1Char('/')) && CleanProjectPath(a) == CleanProjectPath(b);
}

} // namespace

// Relative paths are resolved against the process's current folder, so the result depends on that
// folder. cleanPath drops "." and ".." parts, doubled separators and a trailing separator. Empty
// input stays empty instead of becoming the current folder.
QString CleanProjectPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// A folder is not inside itself. Appending "/" before startsWith is what stops the prefix test at
// a separator. The root "/" already ends in one, so nothing is added to it.
bool PathInsideFolder(const QString &path, const QString &folder)
{
    const QString p = CleanProjectPath(path);
    const QString f = CleanProjectPath(folder);
    if (p.isEmpty() || f.isEmpty() || p == f)
        return false;
    return p.startsWith(f == QLatin1String("/") ? f : f + QLatin1Char('/'));
}

bool ParseProjectFile(const QString &text, ProjectFileData *data, QString *error)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // The four header lines are required. A file with the header and no members is valid.
    if (lines.size() < 4) {
        if (error)
            *error = QStringLiteral("Invalid Project File Format, too few lines!");
        return false;
    }
    data->name = lines.at(0);
    data->version = lines.at(1);
    // The prefix is found in any letter case and anywhere on the line, and only its first
    // occurrence is removed: "version=2.1" gives "2.1". A line without the prefix is kept whole.
    const qsizetype at = data->version.indexOf(QLatin1String("Version="), 0, Qt::CaseInsensitive);
    if (at >= 0)
        data->version.remove(at, 8);
    data->rootLine = lines.at(2);
    data->paths.clear();
    // The fourth, reserved line is skipped without being read, and blank member lines are dropped.
    for (qsizetype i = 4; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            data->paths.append(lines.at(i));
    return true;
}

QString ProjectFileText(const ProjectFileData &data)
{
    // The fourth line is always written as "Reserved". The final CR LF ends the last line, and
    // ParseProjectFile drops the empty line that follows it.
    QStringList lines{data.name, QStringLiteral("Version=") + data.version, data.rootLine, QStringLiteral("Reserved")};
    lines += data.paths;
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

TProjectMan::TProjectMan(QObject *parent) : QObject(parent) {}

// The file must exist and be readable before anything changes, so a missing or unreadable file
// leaves the open project as it was. A parse failure, however, clears whatever project was open.
bool TProjectMan::OpenProject(const QString &path, QString *error)
{
    if (!isFile(path)) {
        if (error)
            *error = QStringLiteral("Project File Not Found:\n\n") + path;
        return false;
    }
    QString text;
    QString reason;
    if (!FileToString(path, text, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    ProjectFileData data;
    if (!ParseProjectFile(text, &data, error)) {
        ClearProject();
        return false;
    }
    ProjectFile = path;
    ProjectName = data.name;
    Version = data.version;
    RootLine = data.rootLine;
    // RootLine keeps the root as the file spells it, so it is written back unchanged. RootFolder
    // is the form used for tree paths and for the inside-folder tests.
    RootFolder = AppendSlash(RootLine);
    Paths = data.paths;
    RebuildTree();
    return true;
}

bool TProjectMan::SaveProject(QString *error)
{
    // While updating, saving reports success without writing anything.
    if (Updating)
        return true;
    if (!IsProjectOpen()) {
        if (error)
            *error = noProjectText();
        return false;
    }
    // The header is rebuilt from the manager's public fields, so any change made to them directly
    // is saved too.
    const ProjectFileData data{ProjectName, Version, RootLine, Paths};
    QString reason;
    if (!FileWrite::replaceFile(ProjectFile, ProjectFileText(data).toUtf8(), &reason)) {
        if (error)
            *error = QStringLiteral("The project file could not be saved:\n\n%1\n\n%2").arg(ProjectFile, reason);
        return false;
    }
    return true;
}

bool TProjectMan::AddProjectPath(const QString &path, QString *error)
{
    if (!IsProjectOpen()) {
        if (error)
            *error = noProjectText();
        return false;
    }
    // Anything that is not a file counts as a folder; the member is checked in the
    // form it is stored in, so a folder is not listed twice.
    const QString member = isFile(path) ? path : AppendSlash(path);
    // A member already present in any spelling is not added again. The tree is still rebuilt and
    // the file still saved.
    if (!ContainsPath(member))
        Paths.append(member);
    RebuildTree();
    return SaveProject(error);
}

bool TProjectMan::RemoveProjectPath(const QString &path, QString *error)
{
    if (!IsProjectOpen()) {
        if (error)
            *error = noProjectText();
        return false;
    }
    // Every entry naming the same member is removed, but only one of the same kind: removing "a/"
    // leaves a file "a".
    Paths.removeIf([&path](const QString &entry) { return sameProjectMember(entry, path); });
    if (path.endsWith(QLatin1Char('/'))) {
        // Everything below the folder goes with it ("img/" keeps "images/").
        for (QString &entry : Paths)
            if (PathInsideFolder(entry, path))
                entry.clear();
        // Entries are blanked inside the loop and packed afterwards, so the loop never removes
        // from the list it is walking.
        PackPathList();
    }
    RebuildTree();
    return Updating ? true : SaveProject(error);
}

bool TProjectMan::CloseProject(QString *error)
{
    if (!IsProjectOpen())
        return true;
    // The project is cleared even when saving fails. The returned flag only tells the caller that
    // the last changes may not be on disk.
    const bool saved = SaveProject(error);
    ClearProject();
    return saved;
}

void TProjectMan::ClearProject()
{
    Paths.clear();
    ProjectFile.clear();
    RootLine.clear();
    RootFolder.clear();
    ProjectName.clear();
    Version.clear();
    // m_tree is a QPointer, so a tree deleted elsewhere reads as null and is skipped.
    if (m_tree)
        m_tree->clear();
}

void TProjectMan::EndUpdate()
{
    Updating = false;
    RebuildTree();
}

void TProjectMan::PackPathList()
{
    Paths.removeAll(QString());
}

bool TProjectMan::ContainsPath(const QString &path) const
{
    return std::any_of(Paths.cbegin(), Paths.cend(),
                       [&path](const QString &entry) { return sameProjectMember(entry, path); });
}

bool TProjectMan::ShowsPath(const QString &path) const
{
    return IsProjectOpen() && PathInsideFolder(path, RootFolder);
}

// Builds a project node with the root node under it, then adds one node per folder level for every
// member inside the root. A file adds the folders above it, and a folder member adds itself.
// Example: root line "/w/site" and member "/w/site/img/a.png" give project > site > img. Members
// at the root itself or outside it add nothing.
void TProjectMan::RebuildTree()
{
    if (!m_tree || Updating)
        return;
    m_tree->clear();
    auto *project = new QTreeWidgetItem(m_tree, {ProjectName});
    // A root line ending in "/" is shown in full. Otherwise its last part is shown, or the full
    // line when that part is empty.
    const QString rootText = RootLine.endsWith(QLatin1Char('/')) ? RootLine : QFileInfo(RootLine).fileName();
    auto *root = new QTreeWidgetItem(project, {rootText.isEmpty() ? RootLine : rootText});
    root->setData(0, Qt::UserRole, FolderImage);
    const QString rootClean = CleanProjectPath(RootFolder);
    for (const QString &entry : std::as_const(Paths)) {
        const QString folder = isFile(entry) ? QFileInfo(entry).absolutePath() : entry;
        const QString clean = CleanProjectPath(folder);
        if (clean == rootClean || !PathInsideFolder(clean, rootClean))
            continue;
        // The relative part starts after the root and its separator. For the root "/", only the
        // leading slash is skipped. Example: root "/w/site" and folder "/w/site/img/x" give
        // "img/x".
        const QString relative = clean.mid(rootClean == QLatin1String("/") ? 1 : rootClean.size() + 1);
        QTreeWidgetItem *node = root;
        for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            QTreeWidgetItem *next = nullptr;
            // An existing child whose text matches exactly is reused, so a folder shared by
            // several members is drawn once.
            for (int i = 0; i < node->childCount() && !next; ++i)
                if (node->child(i)->text(0) == part)
                    next = node->child(i);
            if (!next) {
                next = new QTreeWidgetItem(node, {part});
                next->setData(0, Qt::UserRole, FolderImage);
            }
            node = next;
        }
    }
    project->setExpanded(true);
    root->setExpanded(true);
    m_tree->scrollToItem(root);
    // Making the root current emits the tree's currentItemChanged whenever the current item
    // changes, so anything watching the selection sees the root after a rebuild.
    m_tree->setCurrentItem(root);
}

// Walks up from the node, collecting the text of each node below the root node. A top-level node
// has no parent and gives empty, and the root node gives RootFolder. Example: node "x" under "img"
// gives RootFolder + "img/x/".
QString TProjectMan::FolderOfNode(const QTreeWidgetItem *node) const
{
    if (!node || !node->parent())
        return QString();
    QStringList parts;
    for (const QTreeWidgetItem *n = node; n->parent() && n->parent()->parent(); n = n->parent())
        parts.prepend(n->text(0));
    return parts.isEmpty() ? RootFolder : RootFolder + parts.join(QLatin1Char('/')) + QLatin1Char('/');
}

QString TProjectMan::SelectedFolder() const
{
    return m_tree ? FolderOfNode(m_tree->currentItem()) : QString();
}
