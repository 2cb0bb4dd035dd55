#pragma once
// The designer's editing surface: the design's blocks shown top to bottom, paragraphs in
// rich-text editors edited in place and each table in a QTableView over an adapter model.
// The design document is the only truth: typing is read back into it as a step, and every
// other change rebuilds the views from it.

#include "sitetools/TableDesign.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTextEdit>

#include <functional>

class QTableView;
class QVBoxLayout;
class TableDesignDocument;

// A text editor of the surface. Its own undo is off (the design's history serves), and the
// designer's shortcuts (undo, redo, clipboard, delete) reach the window's items instead of
// the editor's built-in ones.
class DesignTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit DesignTextEdit(QWidget *parent = nullptr);

    // The design gives the editor its pictures; any other a page names comes from
    // PictureForTextView, never from the file read by the editor itself.
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    bool event(QEvent *event) override;
};

// One table of the design as a grid: spans by setSpan, fill by BackgroundRole, vertical
// alignment by TextAlignmentRole.
class TableCellModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TableCellModel(const TableDesignDocument *document, int block, QObject *parent = nullptr);

    int block() const { return m_block; }
    // Paragraphs before the table were added or removed.
    void moveTo(int block) { m_block = block; }
    const TableDesigns::Table &table() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The cell's text changed in the design: repaint, without resetting the view.
    void cellsChanged();

private:
    const TableDesignDocument *m_document;
    int m_block;
};

// Paints a cell's paragraphs as rich text and edits them in a DesignTextEdit whose every
// change is handed to the surface.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using CellEdited = std::function<void(int block, int row, int column, const QList<TableDesigns::Paragraph> &)>;
    TableCellDelegate(const TableDesignDocument *document, CellEdited edited, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    const TableDesigns::Cell *cellAt(const QModelIndex &index) const;

    const TableDesignDocument *m_document;
    CellEdited m_edited;
};

class TableDesignSurface : public QScrollArea
{
    Q_OBJECT

public:
    explicit TableDesignSurface(TableDesignDocument *document, QWidget *parent = nullptr);

    const TableDesigns::Caret &caret() const { return m_caret; }
    // The editor with the keyboard focus (a paragraph editor or an open cell editor), if any.
    QTextEdit *focusedEditor() const;
    // The view of the table at a block, if that block is a table.
    QTableView *tableView(int block) const;
    // A paragraph editor showing a block, if that block is a paragraph.
    QTextEdit *paragraphEditor(int block) const;

    // Puts the caret into a block (a table's cell) and shows it there.
    void setCaret(const TableDesigns::Caret &caret);
    // Selects a range of the caret's table.
    void selectRange(const TableDesigns::CellRange &range);
    // The name the next change read from an editor is recorded under (a format item's name);
    // typing otherwise.
    void setNextEditName(const QString &name) { m_nextEditName = name; }

    // Builds every view afresh from the design.
    void rebuild();

signals:
    void caretChanged();
    void contextMenuWanted(const QPoint &globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot {
        TableDesigns::Block::Kind kind;
        int first = 0;
        int count = 0;
        QPointer<QWidget> widget;
        TableCellModel *model = nullptr;
    };

    void designChanged();
    void paragraphsEdited(QTextEdit *editor);
    void cellEdited(int block, int row, int column, const QList<TableDesigns::Paragraph> &paragraphs);
    void editorCaretMoved(QTextEdit *editor);
    void viewCaretMoved(QTableView *view);
    int slotOf(const QWidget *widget) const;
    void fitTableView(QTableView *view) const;
    QString takeEditName();
    QWidget *makeParagraphEditor(int first, int count);
    QWidget *makeTableView(int block);

    TableDesignDocument *m_document;
    QWidget *m_canvas;
    QVBoxLayout *m_layout;
    QList<Slot> m_slots;
    TableDesigns::Caret m_caret;
    QString m_nextEditName;
    bool m_ownEdit = false;
    bool m_building = false;
};
