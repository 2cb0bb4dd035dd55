/*
 * Keeps the undo history of TableDesignDocument. apply pushes a TableDesignStep that holds full
 * copies of the design before and after the change. QUndoStack::push runs redo at once, and that
 * call is what installs the new design and emits changed. Undo and redo simply put the stored copy
 * back.
 */
#include "sitetools/TableDesignUndo.h"

#include <QUndoCommand>
#include <QUndoStack>

class TableDesignStep : public QUndoCommand
{
public:
    TableDesignStep(TableDesignDocument *document, const QString &name, TableDesigns::Design before,
                    TableDesigns::Design after, int typingBlock)
        : QUndoCommand(name), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
          m_typingBlock(typingBlock)
    {
    }

    // Every typing step shares id 1 and every other step has -1. QUndoStack tries mergeWith only
    // between consecutive commands with the same non-negative id, so other steps never merge.
    int id() const override { return m_typingBlock >= 0 ? 1 : -1; }

    // Merging needs an identical typing key. The merged step keeps its first "before" and takes
    // the newest "after", so one undo returns to the design as it was before the first keystroke.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TableDesignStep *>(other);
        if (next->m_typingBlock != m_typingBlock)
            return false;
        m_after = next->m_after;
        return true;
    }

    void undo() override { m_document->setDesign(m_before); }
    void redo() override { m_document->setDesign(m_after); }

private:
    TableDesignDocument *m_document;
    TableDesigns::Design m_before;
    TableDesigns::Design m_after;
    int m_typingBlock;
};

TableDesignDocument::TableDesignDocument(QObject *parent) : QObject(parent), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(200);
}

void TableDesignDocument::apply(const QString &name, const TableDesigns::Design &changed, int typingBlock)
{
    // An unchanged design pushes no step, so the history never holds an empty undo.
    if (changed == m_design)
        return;
    m_stack->push(new TableDesignStep(this, name, m_design, changed, typingBlock));
}

void TableDesignDocument::reset(const TableDesigns::Design &design)
{
    m_stack->clear();
    setDesign(design);
}

QString TableDesignDocument::undoCaption() const
{
    return QStringLiteral("Undo ") + (m_stack->canUndo() ? m_stack->undoText() : QString());
}

QString TableDesignDocument::redoCaption() const
{
    return QStringLiteral("Redo ") + (m_stack->canRedo() ? m_stack->redoText() : QString());
}

void TableDesignDocument::setDesign(const TableDesigns::Design &design)
{
    m_design = design;
    emit changed();
}
