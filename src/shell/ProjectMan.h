#pragma once
// A project: a named set of files below one root folder, kept in a project file
// (".tpf") in that folder. The manager holds the open project, keeps the Projects
// page's folder tree in step with it and writes the file after every change.
//
// Project file, UTF-8 text, lines ending in CR LF when written (any line break is
// read): 1 the name, 2 "Version=" + the version, 3 the root folder as chosen,
// 4 "Reserved", then one member per line: a file's full path, or a folder's full
// path ending in "/".
//
// Paths are compared exactly (file names differ by letter case on Linux), and
// "inside a folder" means a prefix of the cleaned absolute path at a separator, so
// "/w/site2" is not inside "/w/site". A project file may come from anywhere:
// members outside its root are kept in the file but shown nowhere.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QTreeWidget>

// The cleaned absolute form of a path, without a trailing "/" (except for "/").
QString CleanProjectPath(const QString &path);
// True when path lies strictly inside folder (both cleaned first).
bool PathInsideFolder(const QString &path, const QString &folder);

// The parsed content of a project file.
struct ProjectFileData {
    QString name, version, rootLine;
    QStringList paths;
};
// False with the reason when the text has fewer than four lines.
bool ParseProjectFile(const QString &text, ProjectFileData *data, QString *error);
// The file's text: the four header lines and the members, each line ending in CR LF.
QString ProjectFileText(const ProjectFileData &data);

class TProjectMan : public QObject
{
    Q_OBJECT

public:
    explicit TProjectMan(QObject *parent = nullptr);

    static QString noProjectText() { return QStringLiteral("No Project is Currently Open."); }

    QString ProjectFile; // as given; empty when no project is open
    QStringList Paths;
    QString ProjectName;
    QString Version;
    QString RootLine;
    QString RootFolder;
    bool Updating = false;

    QTreeWidget *Tree() const { return m_tree; }
    void setTree(QTreeWidget *tree) { m_tree = tree; }

    // Each returns false with the message in error when it fails; a failed save leaves
    // the old file as it was.
    bool OpenProject(const QString &path, QString *error);
    bool SaveProject(QString *error);
    bool AddProjectPath(const QString &path, QString *error);
    bool RemoveProjectPath(const QString &path, QString *error);
    bool CloseProject(QString *error);
    void ClearProject();
    void BeginUpdate() { Updating = true; }
    void EndUpdate();
    void RebuildTree();
    void PackPathList();
    // The folder of the tree's selected node with a trailing "/": empty for none or the
    // project node, the root folder for the root node, else the root + relative folder.
    QString SelectedFolder() const;
    // The folder of a tree node, as SelectedFolder.
    QString FolderOfNode(const QTreeWidgetItem *node) const;
    bool IsProjectOpen() const { return !ProjectFile.isEmpty(); }
    // Whether the path is a member, in any spelling of it (relative, with ".." or "//").
    bool ContainsPath(const QString &path) const;
    // A member the project shows: inside the root folder.
    bool ShowsPath(const QString &path) const;

private:
    QPointer<QTreeWidget> m_tree;
};
