#pragma once
// Helpers over the visual editor's page: the selected element, layers of positioned elements,
// font sizes and attribute writes. None of them reports anything; a missing editor or element
// gives the neutral result.

#include <QPoint>
#include <QStringList>

class VisualEditor;
class VisualElement;

// Tags whose elements can be positioned and layered, compared without regard to case.
extern const QStringList PositionableTags;

// The element that holds the selection (a picture, rule, table or form field selected as a
// whole is that element), or null. Valid until the next write or return to the event loop.
const VisualElement *GetSelectedElement(VisualEditor *editor);
bool IsPositionedElement(VisualEditor *editor);
// Moves the selected positioned element one layer up or down; false when nothing changed.
bool StepLayer(VisualEditor *editor, bool up);
int FontSizeToPoints(int size);
void MoveCaretToPoint(VisualEditor *editor, int x, int y);
// Writes an attribute of the selected element; false when there is none.
bool SetAttributeValue(VisualEditor *editor, const QString &name, const QString &value);
