#pragma once
// The designer's document with its undo history. Every change is one named step on a
// QUndoStack that holds the design before and after it, so undo and redo give back the
// exact design; consecutive typing in one place folds into a single "Typing" step.

#include "sitetools/TableDesign.h"

#include <QObject>
#include <QString>

class QUndoStack;

class TableDesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit TableDesignDocument(QObject *parent = nullptr);

    const TableDesigns::Design &design() const { return m_design; }
    QUndoStack *undoStack() const { return m_stack; }

    // Records the change from the current design to the new one as a step with that name;
    // nothing when they are equal. A typing step in the same block folds into the one before.
    void apply(const QString &name, const TableDesigns::Design &changed, int typingBlock = -1);
    // A design of its own (New, Open): the history starts afresh.
    void reset(const TableDesigns::Design &design);

    // "Undo " / "Redo " with the step's name; the bare word when no step is there.
    QString undoCaption() const;
    QString redoCaption() const;

    static QString typingName() { return QStringLiteral("Typing"); }

signals:
    // The design changed (a step, undo, redo or reset).
    void changed();

private:
    friend class TableDesignStep;
    void setDesign(const TableDesigns::Design &design);

    TableDesigns::Design m_design;
    QUndoStack *m_stack;
};
