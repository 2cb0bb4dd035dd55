#pragma once
// The Tags page of the side panel: ready-made tags with their attributes (HTML and XHTML)
// and the words of PHP by category, read from the data folder's tag and PHP data files.

#include <QObject>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace TagData
{
// The node text of a tag file's first line, e.g. "<table></table>" for "<TABLE>","</TABLE>".
QString TagLineText(const QString &line);
// Takes the next comma-separated field off remaining (double quotes removed, trimmed).
// Without a comma remaining stays as it is, so a short line repeats its last field.
QString SplitTagField(QString &remaining);
struct AttributeFields {
    QString name, kind, type;
};
AttributeFields SplitAttributeLine(const QString &line);
// The node text of an attribute line: the name in lower case, with ="" when it takes a value.
QString AttributeNodeText(const QString &line);
} // namespace TagData

class TagsTab : public QObject
{
    Q_OBJECT

public:
    enum Mode { None = 0, HTML = 1, PHP = 2, XHTML = 3 };

    // dataFolder holds tagdata/, XHTMLdata/ and phpdata/.
    TagsTab(QTreeWidget *tree, const QString &dataFolder, QObject *parent = nullptr);

    // Loads mode (0: the mode last asked for, XHTML at first). Reports entries that could
    // not be used with "Error loading Tags Tab!".
    void LoadTagsTab(int mode);
    void LoadHTMLTags();
    void LoadXHTMLTags();
    void LoadPHPTree();
    void LoadPHPCategory(const QString &category, QTreeWidgetItem *node);

    int requestedMode() const { return m_requested; }
    // The mode the tree holds now (0 when none or when a load was cut short).
    int loadedMode() const;
    // The entries the last tag load skipped.
    QStringList skipped() const { return m_skipped; }

private:
    void loadTagFolder(const QString &folder, int mode);
    void expanded(QTreeWidgetItem *item);

    QTreeWidget *m_tree;
    QString m_dataFolder;
    int m_requested = None;
    QStringList m_skipped;
};
