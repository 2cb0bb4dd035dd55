/*
 * Fills a tree widget either with tags read from the .ttg files of a data subfolder (HTML or
 * XHTML), or with four PHP categories whose entries are read from .dat files on first expansion.
 * LoadTagsTab chooses the mode and turns off tree updates during the load. It then hands off to a
 * loader and afterwards reports, in one message, every file that was skipped. The mode the tree
 * holds is stored as a dynamic property on the tree itself, so asking again for the loaded mode
 * does nothing. Each PHP category starts with a "Loading..." child, and expanded() swaps that
 * child for the category's entries.
 */
#include "shell/tsTabRoutines.h"

#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace
{

// Name of the dynamic property on the tree; while it is unset or reset it reads as 0, which is
// None.
const char ModeProperty[] = "tagsMode";
const QString LoadingText = QStringLiteral("Loading...");
// Appended to attribute names that take a value, so inserting the node leaves an empty value ready
// to fill in.
const QString EmptyValueSuffix = QStringLiteral("=\"\"");

enum ImageIndex { AttributeImage = 7, TagImage = 8, CategoryImage = 10, EntryImage = 12 };

// Bytes are decoded as Latin-1, and CRLF and lone CR both become LF before the split, so
// "a\r\nb\r\n" gives ["a","b"]. Empty input yields an empty list. Blank lines in the middle are
// kept, so callers must skip them.
QStringList splitLines(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the line break that ends the last line
    return lines;
}

// With a null parent the node goes in at top level. The image index is kept under Qt::UserRole of
// column 0.
QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, int image)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
    item->setData(0, Qt::UserRole, image);
    return item;
}

// The destructor restores the cursor on every way out of the scope, so override and restore stay
// paired even when a load returns early.
struct TagListWaitCursor {
    TagListWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TagListWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace TagData
{

// Trace for the line "<TABLE>","</TABLE>": the text from the first '<' is cut at the first double
// quote, giving <TABLE>. The closing part "</TABLE>" is then appended with its last character (the
// quote) chopped. The result is lower-cased to <table></table>. An opening part without a closing
// '>' gets one added, and a bare "<!--" becomes "<!-- -->".
QString TagLineText(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('<'));
    QString text = open < 0 ? line : line.mid(open);
    const qsizetype quote = text.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        text.truncate(quote);
    if (text == QLatin1String("<!--"))
        text = QStringLiteral("<!-- -->");
    else if (!text.endsWith(QLatin1Char('>')))
        text += QLatin1Char('>');
    // The closing tag is taken from the original line, not from the truncated text.
    const qsizetype close = line.indexOf(QLatin1String("</"));
    if (close >= 0)
        text += line.mid(close).chopped(1);
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    return text.toLower();
}

// Example: with remaining `"href", Custom, Text` this returns href and leaves ` Custom, Text`.
QString SplitTagField(QString &remaining)
{
    const qsizetype comma = remaining.indexOf(QLatin1Char(','));
    QString field = comma < 0 ? remaining : remaining.left(comma);
    if (comma >= 0)
        remaining = remaining.mid(comma + 1);
    return field.remove(QLatin1Char('"')).trimmed();
}

AttributeFields SplitAttributeLine(const QString &line)
{
    QString remaining = line;
    AttributeFields fields;
    fields.name = SplitTagField(remaining);
    fields.kind = SplitTagField(remaining);
    fields.type = SplitTagField(remaining);
    return fields;
}

// The comparisons are case-sensitive. For the line `"HREF",Custom,Text` the node text is href="",
// while a line whose kind and type are anything else gives only the name.
QString AttributeNodeText(const QString &line)
{
    const AttributeFields fields = SplitAttributeLine(line);
    QString text = fields.name.toLower();
    if (fields.kind == QLatin1String("Custom") || fields.type == QLatin1String("Text"))
        text += EmptyValueSuffix;
    return text;
}

} // namespace TagData

TagsTab::TagsTab(QTreeWidget *tree, const QString &dataFolder, QObject *parent)
    : QObject(parent), m_tree(tree), m_dataFolder(IncludeBackslash(dataFolder))
{
    // Expansion drives the lazy loading of PHP categories.
    connect(m_tree, &QTreeWidget::itemExpanded, this, &TagsTab::expanded);
}

int TagsTab::loadedMode() const
{
    return m_tree->property(ModeProperty).toInt();
}

// A mode of None keeps the last request, and the very first call with None loads XHTML. A value
// outside HTML, PHP and XHTML is remembered but loads nothing. m_skipped is cleared here, so the
// report covers only this call.
void TagsTab::LoadTagsTab(int mode)
{
    if (mode != None)
        m_requested = mode;
    if (m_requested == None)
        m_requested = XHTML;
    TagListWaitCursor wait;
    m_tree->setUpdatesEnabled(false);
    m_skipped.clear();
    switch (m_requested) {
    case HTML:
        LoadHTMLTags();
        break;
    case PHP:
        LoadPHPTree();
        break;
    case XHTML:
        LoadXHTMLTags();
        break;
    default:
        break;
    }
    m_tree->setUpdatesEnabled(true);
    if (!m_skipped.isEmpty())
        prompts().message(QString(), QStringLiteral("Error loading Tags Tab!\n\n") + m_skipped.join(QLatin1Char('\n')),
                          PromptIcon::None, PromptButtons::Ok, m_tree->window());
}

void TagsTab::LoadHTMLTags()
{
    loadTagFolder(QStringLiteral("tagdata/"), HTML);
}

void TagsTab::LoadXHTMLTags()
{
    loadTagFolder(QStringLiteral("XHTMLdata/"), XHTML);
}

// Returns at once when the tree already holds this mode. The marker is reset before the tree is
// cleared, so the tree is never marked for contents it no longer has.
void TagsTab::loadTagFolder(const QString &folder, int mode)
{
    if (loadedMode() == mode)
        return;
    // Marked only once the load has run through, so a load cut short is tried again.
    m_tree->setProperty(ModeProperty, None);
    m_tree->clear();
    const QDir dir(m_dataFolder + folder);
    // Hidden and system entries are listed as well, then kept only when they match *.ttg. A
    // directory with a matching name reaches the loop and is reported as skipped.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &name) { return !MatchesMask(name, QStringLiteral("*.ttg")); }),
                names.end());
    names.sort();
    for (const QString &name : std::as_const(names)) {
        // An entry that cannot be used is skipped and named afterwards; the rest still load.
        QFile file(dir.filePath(name));
        if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) {
            m_skipped.append(name);
            continue;
        }
        const QStringList lines = splitLines(file.readAll());
        // The first line is the tag node itself, so a file without one has nothing to show and is
        // skipped. Blank attribute lines are passed over.
        if (lines.isEmpty() || lines.first().trimmed().isEmpty()) {
            m_skipped.append(name);
            continue;
        }
        QTreeWidgetItem *root = addNode(m_tree, nullptr, TagData::TagLineText(lines.first()), TagImage);
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines.at(i).trimmed().isEmpty())
                addNode(m_tree, root, TagData::AttributeNodeText(lines.at(i)), AttributeImage);
    }
    // The final order follows the node text, not the file names sorted above.
    m_tree->sortItems(0, Qt::AscendingOrder);
    m_tree->setProperty(ModeProperty, mode);
}

// Each category gets a placeholder child, so it shows as expandable before its entries are read.
void TagsTab::LoadPHPTree()
{
    if (loadedMode() == PHP)
        return;
    TagListWaitCursor wait;
    m_tree->clear();
    for (const char *category : {"Functions", "Keywords", "Predefined Constants", "Variables"}) {
        QTreeWidgetItem *root = addNode(m_tree, nullptr, QString::fromLatin1(category), CategoryImage);
        addNode(m_tree, root, LoadingText, EntryImage);
    }
    m_tree->sortItems(0, Qt::AscendingOrder);
    m_tree->setProperty(ModeProperty, PHP);
}

// The node must still have its placeholder child; a node with no children is left alone. On
// success the placeholder is deleted and each line of the .dat file becomes an entry, blank lines
// included. On failure the placeholder's text is replaced, so expanded() no longer matches it and
// the file is not retried until the PHP tree is rebuilt.
void TagsTab::LoadPHPCategory(const QString &category, QTreeWidgetItem *node)
{
    if (!node || node->childCount() == 0)
        return;
    m_tree->setUpdatesEnabled(false);
    const QString fileName = category + QStringLiteral(".dat");
    QFile file(m_dataFolder + QStringLiteral("phpdata/") + fileName);
    if (file.open(QIODevice::ReadOnly)) {
        delete node->takeChild(0);
        const QStringList lines = splitLines(file.readAll());
        for (const QString &line : lines)
            addNode(m_tree, node, line, EntryImage);
    } else {
        node->child(0)->setText(0, QStringLiteral("Data File Missing! (") + fileName + QLatin1Char(')'));
    }
    m_tree->setUpdatesEnabled(true);
}

// Reacts only in PHP mode, and only for a top-level node whose first child is still the
// placeholder.
void TagsTab::expanded(QTreeWidgetItem *item)
{
    if (loadedMode() == PHP && !item->parent() && item->childCount() > 0 && item->child(0)->text(0) == LoadingText)
        LoadPHPCategory(item->text(0), item);
}
