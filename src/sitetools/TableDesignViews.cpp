/*
 * Builds the widgets that show and edit a design. TableDesignSurface lays blocks out as a vertical
 * list of slots: each run of consecutive paragraph blocks shares one DesignTextEdit, and each
 * table block gets a QTableView. That view uses a TableCellModel, which reads cells live from the
 * document's design, and a TableCellDelegate that draws and edits them. An edit flows one way:
 * editor text is read back into paragraphs, a changed copy of the design goes to
 * TableDesignDocument::apply with a typing key, and the document's changed signal comes back. For
 * the surface's own edits (m_ownEdit) only the tables refresh; any other change rebuilds every
 * widget and restores m_caret.
 */
#include "sitetools/TableDesignViews.h"

#include "shell/PictureTextView.h"
#include "sitetools/TableDesignText.h"
#include "sitetools/TableDesignUndo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace TableDesigns;

namespace
{

// Keys the designer's own items take, even while an editor has the focus.
bool isDesignerKey(const QKeyEvent *key)
{
    // A key counts only on an exact match with one of these sequences, so Ctrl+Shift+Delete, for
    // example, stays with the editor.
    static const QList<QKeySequence> keys{QKeySequence::Undo,  QKeySequence(Qt::CTRL | Qt::Key_Q),
                                          QKeySequence::Cut,   QKeySequence::Copy,
                                          QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_Delete)};
    const QKeySequence pressed(key->keyCombination());
    return std::any_of(keys.cbegin(), keys.cend(),
                       [&pressed](const QKeySequence &k) { return k.matches(pressed) == QKeySequence::ExactMatch; });
}

// The hash of block, row and column is masked to a non-negative int, because TableDesignStep
// treats a negative key as "not typing" and would then never merge.
int typingKey(int block, int row, int column)
{
    return int(qHashMulti(0, block, row, column) & 0x7fffffff);
}

// The margin of 2 matches the one the editors get, so a painted cell and its open editor line up.
// A width of zero or less leaves the text width unset, so the document lays out at its natural
// width.
void layOutDocument(QTextDocument &document, const QList<Paragraph> &paragraphs, qreal width)
{
    document.setDocumentMargin(2);
    TableDesignText::fill(&document, paragraphs);
    if (width > 0)
        document.setTextWidth(width);
}

} // namespace

// --- DesignTextEdit ------------------------------------------------------------------------

DesignTextEdit::DesignTextEdit(QWidget *parent) : QTextEdit(parent)
{
    // Undo is off because the history lives in TableDesignDocument. Rich text is not accepted, so
    // paste brings plain text, and Tab moves focus instead of typing a tab.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

QVariant DesignTextEdit::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && !IsProgramResource(name))
        return TextViewResource(PictureForTextView(name, QUrl()));
    return QTextEdit::loadResource(type, name);
}

bool DesignTextEdit::event(QEvent *event)
{
    // Ignoring the ShortcutOverride without passing it to QTextEdit keeps the editor from claiming
    // these keys, so the application's shortcuts fire instead.
    if (event->type() == QEvent::ShortcutOverride && isDesignerKey(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

// --- TableCellModel ------------------------------------------------------------------------

TableCellModel::TableCellModel(const TableDesignDocument *document, int block, QObject *parent)
    : QAbstractTableModel(parent), m_document(document), m_block(block)
{
}

const Table &TableCellModel::table() const
{
    // The table is looked up in the document's current design on every call, so the model never
    // holds a stale copy. m_block must name a table block, which is why moveTo is called when
    // paragraphs before it are added or removed.
    return m_document->design().blocks.at(m_block).table;
}

int TableCellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table().rowCount();
}

int TableCellModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table().columnCount();
}

QVariant TableCellModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const Table &t = table();
    const Cell &cell = t.at(index.row(), index.column());
    // Covered cells, which lie under another cell's span, return nothing for every role.
    if (cell.isCovered())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cell.plainText();
    // The cell's own fill comes first, then the table colour, then the view's default.
    case Qt::BackgroundRole:
        if (cell.fill.isValid())
            return QBrush(cell.fill);
        if (t.properties.color.isValid())
            return QBrush(t.properties.color);
        return QVariant();
    case Qt::TextAlignmentRole: {
        Qt::Alignment vertical = Qt::AlignVCenter;
        if (cell.valign == VAlign::Top)
            vertical = Qt::AlignTop;
        else if (cell.valign == VAlign::Bottom)
            vertical = Qt::AlignBottom;
        // The horizontal part is always left. Paragraph alignment is drawn by the delegate from
        // the cell's paragraphs.
        return int(Qt::AlignLeft | vertical);
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags TableCellModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Covered cells are enabled but neither selectable nor editable, so the current cell cannot
    // land inside a span.
    if (table().at(index.row(), index.column()).isCovered())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TableCellModel::cellsChanged()
{
    // A single dataChanged covers the whole grid. With no rows or no columns nothing is sent,
    // because index(-1, ...) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// --- TableCellDelegate ---------------------------------------------------------------------

TableCellDelegate::TableCellDelegate(const TableDesignDocument *document, CellEdited edited, QObject *parent)
    : QStyledItemDelegate(parent), m_document(document), m_edited(std::move(edited))
{
}

const Cell *TableCellDelegate::cellAt(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TableCellModel *>(index.model());
    if (!model || index.row() >= model->rowCount() || index.column() >= model->columnCount())
        return nullptr;
    // The pointer goes into the document's design and is only good until the next change to that
    // design.
    return &model->table().at(index.row(), index.column());
}

// The standard item background and selection are drawn with the text cleared, then the cell's
// paragraphs are drawn over them.
void TableCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const Cell *cell = cellAt(index);
    if (!cell || cell->isCovered())
        return;
    QTextDocument document;
    layOutDocument(document, cell->paragraphs, option.rect.width());
    // Example: a cell 60 high with a document 20 high leaves 40 free, giving an offset of 20 for
    // centred, 40 for Bottom and 0 for Top. A document 80 high leaves -20 free, so it starts at
    // the top and is clipped.
    const qreal free = option.rect.height() - document.size().height();
    qreal offset = free / 2;
    if (cell->valign == VAlign::Top || free < 0)
        offset = 0;
    else if (cell->valign == VAlign::Bottom)
        offset = free;
    painter->save();
    painter->translate(option.rect.topLeft() + QPointF(0, offset));
    // The clip is in translated coordinates and starts at -offset, so it covers exactly the cell
    // rectangle.
    painter->setClipRect(QRectF(0, -offset, option.rect.width(), option.rect.height()));
    document.drawContents(painter);
    painter->restore();
}

QSize TableCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Cell *cell = cellAt(index);
    if (!cell || cell->isCovered())
        return QSize(20, 20);
    QTextDocument document;
    // With no width known yet the document is laid out unwrapped. The hint is never smaller than
    // 20x20.
    layOutDocument(document, cell->paragraphs, option.rect.width() > 0 ? option.rect.width() : -1);
    return document.size().toSize().expandedTo(QSize(20, 20));
}

QWidget *TableCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new DesignTextEdit(parent);
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setAccessibleName(QStringLiteral("Cell text"));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // createEditor is const, but connecting and emitting commitData need a non-const delegate.
    auto *self = const_cast<TableCellDelegate *>(this);
    // Every change goes to the design at once, so the views and the commands see it.
    connect(editor, &QTextEdit::textChanged, self, [self, editor] {
        // fill in setEditorData also fires textChanged. Waiting for "filled" keeps that first fill
        // from being committed as an edit.
        if (editor->property("filled").toBool())
            emit self->commitData(editor);
    });
    return editor;
}

void TableCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *text = qobject_cast<QTextEdit *>(editor);
    const Cell *cell = cellAt(index);
    // Filled once: later repaints of the cell must not move the caret of the one typing.
    if (!text || !cell || text->property("filled").toBool())
        return;
    text->document()->setDocumentMargin(2);
    TableDesignText::fill(text->document(), cell->paragraphs);
    // A freshly opened editor puts the caret at the end of the cell's text.
    text->moveCursor(QTextCursor::End);
    text->setProperty("filled", true);
}

void TableCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *text = qobject_cast<QTextEdit *>(editor);
    const auto *cells = qobject_cast<TableCellModel *>(model);
    if (!text || !cells || !text->property("filled").toBool())
        return;
    const QList<Paragraph> paragraphs = TableDesignText::paragraphs(text->document());
    // The callback runs only when the paragraphs really differ from the cell, so a commit with no
    // change records nothing.
    if (cellAt(index) && cellAt(index)->paragraphs != paragraphs)
        m_edited(cells->block(), index.row(), index.column(), paragraphs);
}

void TableCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    // option.rect spans the whole merged area of a spanned cell, so the editor covers it.
    editor->setGeometry(option.rect);
}

// --- TableDesignSurface --------------------------------------------------------------------

TableDesignSurface::TableDesignSurface(TableDesignDocument *document, QWidget *parent)
    : QScrollArea(parent), m_document(document), m_canvas(new QWidget), m_layout(new QVBoxLayout(m_canvas))
{
    setObjectName(QStringLiteral("rvMain"));
    setAccessibleName(QStringLiteral("Table design"));
    setWidgetResizable(true);
    m_canvas->setObjectName(QStringLiteral("designCanvas"));
    m_canvas->setBackgroundRole(QPalette::Base);
    m_canvas->setAutoFillBackground(true);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(4);
    // The stretch stays last, keeping the blocks at the top; rebuild inserts each widget just
    // before it.
    m_layout->addStretch(1);
    setWidget(m_canvas);
    connect(m_document, &TableDesignDocument::changed, this, &TableDesignSurface::designChanged);
    rebuild();
}

QTextEdit *TableDesignSurface::focusedEditor() const
{
    auto *editor = qobject_cast<QTextEdit *>(QApplication::focusWidget());
    // Only a QTextEdit inside this surface counts, including an open cell editor.
    return editor && isAncestorOf(editor) ? editor : nullptr;
}

QTableView *TableDesignSurface::tableView(int block) const
{
    for (const Slot &slot : m_slots)
        if (slot.kind == Block::TableBlock && slot.first == block)
            return qobject_cast<QTableView *>(slot.widget.data());
    return nullptr;
}

QTextEdit *TableDesignSurface::paragraphEditor(int block) const
{
    for (const Slot &slot : m_slots)
        if (slot.kind == Block::ParagraphBlock && block >= slot.first && block < slot.first + slot.count)
            return qobject_cast<QTextEdit *>(slot.widget.data());
    return nullptr;
}

void TableDesignSurface::setCaret(const Caret &caret)
{
    m_caret = caret;
    const int blocks = int(m_document->design().blocks.size());
    // The block is clamped to the design: block 7 in a design of 5 blocks becomes 4, and an empty
    // design gives 0.
    m_caret.block = std::clamp(m_caret.block, 0, std::max(blocks - 1, 0));
    if (QTableView *view = tableView(m_caret.block)) {
        auto *model = view->model();
        m_caret.row = std::clamp(m_caret.row, 0, model->rowCount() - 1);
        m_caret.column = std::clamp(m_caret.column, 0, model->columnCount() - 1);
        view->setFocus();
        view->setCurrentIndex(model->index(m_caret.row, m_caret.column));
        // selectRange reports the caret itself, so only one of the two reporting paths runs.
        if (caret.selection)
            selectRange(*caret.selection);
        else
            viewCaretMoved(view);
        return;
    }
    if (QTextEdit *editor = paragraphEditor(m_caret.block)) {
        const int first = m_slots[slotOf(editor)].first;
        // The caret goes to the end of its paragraph inside the shared editor; the paragraph's
        // index in the editor is its block minus the slot's first block.
        QTextCursor cursor(editor->document()->findBlockByNumber(m_caret.block - first));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor->setTextCursor(cursor);
        editor->setFocus();
        editorCaretMoved(editor);
    }
}

void TableDesignSurface::selectRange(const CellRange &range)
{
    // The selection is made in the table at m_caret.block, so setCaret must set m_caret first. It
    // replaces any earlier selection with the top-left to bottom-right rectangle.
    QTableView *view = tableView(m_caret.block);
    if (!view)
        return;
    QAbstractItemModel *model = view->model();
    const QItemSelection selection(model->index(range.top, range.left), model->index(range.bottom, range.right));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    viewCaretMoved(view);
}

void TableDesignSurface::rebuild()
{
    // m_building turns off the caret and edit handlers while widgets are deleted and made. fill in
    // a new editor fires textChanged, and deleting a focused widget can move focus.
    m_building = true;
    for (Slot &slot : m_slots)
        delete slot.widget.data();
    m_slots.clear();
    const QList<Block> &blocks = m_document->design().blocks;
    // Runs of paragraphs share a slot: blocks P P T P give an editor (first 0, count 2), a table
    // (first 2) and an editor (first 3, count 1).
    for (int n = 0; n < blocks.size();) {
        Slot slot;
        slot.kind = blocks[n].kind;
        slot.first = n;
        if (slot.kind == Block::TableBlock) {
            slot.count = 1;
            slot.widget = makeTableView(n);
            slot.model = qobject_cast<TableCellModel *>(qobject_cast<QTableView *>(slot.widget.data())->model());
        } else {
            int end = n;
            while (end < blocks.size() && blocks[end].kind == Block::ParagraphBlock)
                ++end;
            slot.count = end - n;
            slot.widget = makeParagraphEditor(n, slot.count);
        }
        m_layout->insertWidget(m_layout->count() - 1, slot.widget);
        n += slot.count;
        m_slots.append(slot);
    }
    m_building = false;
    // The caret from before the rebuild is applied again, clamped to the new design.
    setCaret(m_caret);
}

void TableDesignSurface::designChanged()
{
    // Own edits keep their widgets, so the editor being typed in keeps its caret and focus. Only
    // the table models refresh and the tables refit, since a cell edit can change row heights.
    if (!m_ownEdit) {
        rebuild();
        return;
    }
    for (const Slot &slot : m_slots)
        if (slot.model) {
            slot.model->cellsChanged();
            fitTableView(qobject_cast<QTableView *>(slot.widget.data()));
        }
}

QWidget *TableDesignSurface::makeParagraphEditor(int first, int count)
{
    auto *editor = new DesignTextEdit(m_canvas);
    editor->setObjectName(QStringLiteral("paragraphs%1").arg(first));
    editor->setAccessibleName(QStringLiteral("Paragraphs"));
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QList<Paragraph> paragraphs;
    for (int n = first; n < first + count; ++n)
        paragraphs.append(m_document->design().blocks[n].paragraph);
    editor->document()->setDocumentMargin(2);
    TableDesignText::fill(editor->document(), paragraphs);
    // The editor's height is fixed to its document height plus 4 and refitted on every layout size
    // change; with the scroll bar off, the surface scrolls instead of the editor.
    auto fitHeight = [editor] { editor->setFixedHeight(int(editor->document()->size().height()) + 4); };
    connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, editor, fitHeight);
    fitHeight();
    connect(editor, &QTextEdit::textChanged, this, [this, editor] { paragraphsEdited(editor); });
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this, editor] { editorCaretMoved(editor); });
    connect(editor, &QTextEdit::selectionChanged, this, [this, editor] { editorCaretMoved(editor); });
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint &at) { emit contextMenuWanted(editor->mapToGlobal(at)); });
    // The filter catches FocusIn, so coming back to this editor reports the caret.
    editor->installEventFilter(this);
    return editor;
}

QWidget *TableDesignSurface::makeTableView(int block)
{
    const Table &table = m_document->design().blocks[block].table;
    auto *view = new QTableView(m_canvas);
    view->setObjectName(table.name);
    view->setAccessibleName(QStringLiteral("Table ") + table.name);
    auto *model = new TableCellModel(m_document, block, view);
    view->setModel(model);
    // The delegate's callback sends committed cell text to cellEdited. The model and the delegate
    // are children of the view and go with it.
    view->setItemDelegate(new TableCellDelegate(
        m_document,
        [this](int b, int row, int column, const QList<Paragraph> &paragraphs) {
            cellEdited(b, row, column, paragraphs);
        },
        view));
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const Cell &cell = table.at(r, c);
            // Spans are set only on anchor cells with a span larger than 1; covered cells are
            // skipped.
            if (!cell.isCovered() && (cell.rowSpan > 1 || cell.colSpan > 1))
                view->setSpan(r, c, cell.rowSpan, cell.colSpan);
        }
    if (table.properties.bestWidth > 0)
        view->setMaximumWidth(table.properties.bestWidth + 2 * view->frameWidth());
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, view] { viewCaretMoved(view); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, view] { viewCaretMoved(view); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &at) { emit contextMenuWanted(view->viewport()->mapToGlobal(at)); });
    view->installEventFilter(this);
    fitTableView(view);
    return view;
}

void TableDesignSurface::fitTableView(QTableView *view) const
{
    if (!view)
        return;
    // The fixed height is the sum of the row heights plus two frame widths; headers are hidden, so
    // none are counted. Three rows of 24 with a frame of 1 give 74, and the table never scrolls.
    view->resizeRowsToContents();
    int height = 2 * view->frameWidth();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        height += view->rowHeight(r);
    view->setFixedHeight(height);
}

bool TableDesignSurface::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back to a view puts the caret there, as a click would.
    if (event->type() == QEvent::FocusIn && !m_building) {
        if (auto *view = qobject_cast<QTableView *>(watched))
            viewCaretMoved(view);
        else if (auto *editor = qobject_cast<QTextEdit *>(watched))
            editorCaretMoved(editor);
    }
    return QScrollArea::eventFilter(watched, event);
}

int TableDesignSurface::slotOf(const QWidget *widget) const
{
    for (qsizetype n = 0; n < m_slots.size(); ++n)
        if (m_slots[n].widget == widget)
            return int(n);
    // Returns -1 for a widget not in the list, for example a new editor in rebuild before its slot
    // is appended.
    return -1;
}

QString TableDesignSurface::takeEditName()
{
    // A name set for the next edit is used once; after that, edits are named "Typing" again.
    QString name = m_nextEditName.isEmpty() ? TableDesignDocument::typingName() : m_nextEditName;
    m_nextEditName.clear();
    return name;
}

void TableDesignSurface::paragraphsEdited(QTextEdit *editor)
{
    const int index = slotOf(editor);
    if (m_building || index < 0)
        return;
    Slot &slot = m_slots[index];
    const QList<Paragraph> paragraphs = TableDesignText::paragraphs(editor->document());
    Design design = m_document->design();
    // The slot's blocks are replaced by the editor's paragraphs. With first 2 and count 3 and an
    // editor now holding 4 paragraphs, blocks 2 to 4 are removed, 4 new ones go in at 2 to 5, and
    // delta is +1.
    design.blocks.remove(slot.first, slot.count);
    for (qsizetype n = 0; n < paragraphs.size(); ++n)
        design.blocks.insert(slot.first + n, Block::of(paragraphs[n]));
    const int delta = int(paragraphs.size()) - slot.count;
    // The later views move with the paragraphs before them.
    slot.count = int(paragraphs.size());
    // Later slots and their table models shift before apply, because apply emits changed at once
    // and designChanged then refreshes models that must already read their new block.
    for (qsizetype n = index + 1; n < m_slots.size(); ++n) {
        m_slots[n].first += delta;
        if (m_slots[n].model)
            m_slots[n].model->moveTo(m_slots[n].first);
    }
    m_ownEdit = true;
    // m_ownEdit stops designChanged from rebuilding. The key uses the slot's first block with row
    // and column -1, so typing anywhere in one editor folds into one step.
    m_document->apply(takeEditName(), design, typingKey(slot.first, -1, -1));
    m_ownEdit = false;
    editorCaretMoved(editor);
}

void TableDesignSurface::cellEdited(int block, int row, int column, const QList<Paragraph> &paragraphs)
{
    Design design = m_document->design();
    if (block < 0 || block >= design.blocks.size() || design.blocks[block].kind != Block::TableBlock)
        return;
    Table &table = design.blocks[block].table;
    // A cell outside the table, or a covered one, is ignored and records no step.
    if (row >= table.rowCount() || column >= table.columnCount() || table.at(row, column).isCovered())
        return;
    table.at(row, column).paragraphs = paragraphs;
    m_ownEdit = true;
    // Each cell has its own key, so typing in another cell starts a new step.
    m_document->apply(takeEditName(), design, typingKey(block, row, column));
    m_ownEdit = false;
}

void TableDesignSurface::editorCaretMoved(QTextEdit *editor)
{
    const int index = slotOf(editor);
    if (m_building || index < 0)
        return;
    m_caret = Caret();
    // The caret holds only the block, found from the slot's first block plus the cursor's
    // paragraph in the editor; row, column and selection go back to their defaults.
    m_caret.block = m_slots[index].first + editor->textCursor().blockNumber();
    emit caretChanged();
}

void TableDesignSurface::viewCaretMoved(QTableView *view)
{
    const int index = slotOf(view);
    if (m_building || index < 0)
        return;
    Caret caret;
    caret.block = m_slots[index].first;
    const QModelIndex current = view->currentIndex();
    // With no current index, inCell is false and row and column are 0.
    caret.inCell = current.isValid();
    caret.row = current.isValid() ? current.row() : 0;
    caret.column = current.isValid() ? current.column() : 0;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    // A selection of more than one cell is stored as the rectangle around all selected indexes:
    // (1,2), (1,3), (2,2) and (2,3) give top 1, left 2, bottom 2, right 3. A single selected cell
    // stores no range.
    if (selected.size() > 1) {
        CellRange range{selected.first().row(), selected.first().column(), selected.first().row(),
                        selected.first().column()};
        for (const QModelIndex &i : selected) {
            range.top = std::min(range.top, i.row());
            range.left = std::min(range.left, i.column());
            range.bottom = std::max(range.bottom, i.row());
            range.right = std::max(range.right, i.column());
        }
        caret.selection = range;
    }
    m_caret = caret;
    emit caretChanged();
}
