#pragma once
// What the files of the site map wizard share: its texts, the tags of its buttons, the
// roles its tree items keep their node fields in, and small helpers.

#include "core/PathNames.h"
#include "core/StringUtils.h"
#include "sitetools/SiteMapMainForm.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStringList>

// The scan's log as a list of lines, shown by a list view that lays out only the lines
// in sight: a scan of many thousand files adds them in a few batches.
class TfrmSiteMapMain::ScanLog : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(m_lines.at(index.row())) : QVariant();
    }
    void append(const QStringList &lines)
    {
        if (lines.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(m_lines.size()), int(m_lines.size() + lines.size() - 1));
        m_lines += lines;
        endInsertRows();
    }
    void clear()
    {
        beginResetModel();
        m_lines.clear();
        endResetModel();
    }

private:
    QStringList m_lines;
};

namespace SiteMapFormParts
{

inline const QString kTitle = QStringLiteral("Tessaline Linkchart");
inline const QString kProfileFilter = QStringLiteral("Tessaline Linkchart Profile (*.tlp)");
// The same in the "Label|masks" form of the program's save dialog.
inline const QString kProfileSaveFilter = QStringLiteral("Tessaline Linkchart Profile (*.tlp)|*.tlp");

enum ButtonTag {
    TagNext = 1,
    TagBack,
    TagCancel,
    TagOpenProfile,
    TagSaveProfile,
    TagAddFolder,
    TagRemoveFolder,
    TagResetTypes,
    TagBrowseIndex,
    TagOutputBrowse,
    TagInsertBrowse,
    TagSaveProfileAs,
    TagResetColors,
    TagViewOutput,
    TagFileAdd,
    TagFileRemove,
    TagCopyOutput,
};

// Node fields kept on the tree items; the caption is the link text.
enum NodeRole { RolePath = Qt::UserRole, RoleFolder, RoleIsFolder, RoleURL, RolePicture };

// The installed chooser, else the desktop's file dialogs.
const SiteMapFileChooser &chooser();

inline QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

inline void setBold(QLabel *label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

inline QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setBold(label, true);
    return label;
}

} // namespace SiteMapFormParts
