/*
 * Implements the visual editor helpers on top of VisualEditor's selected tag, selected element and
 * style calls. A layer move needs a selected tag from PositionableTags and a position style of
 * absolute or relative; StepLayer then rewrites z-index by one. Every helper that takes an editor
 * accepts a null one.
 */
#include "design/ProfDHTMLEditUtils.h"

#include "platform/VisualEditor.h"

const QStringList PositionableTags = {
    QStringLiteral("APPLET"),   QStringLiteral("BUTTON"),  QStringLiteral("DIV"),     QStringLiteral("EMBED"),
    QStringLiteral("FIELDSET"), QStringLiteral("HR"),      QStringLiteral("IFRAME"),  QStringLiteral("IMG"),
    QStringLiteral("INPUT"),    QStringLiteral("MARQUEE"), QStringLiteral("OBJECT"),  QStringLiteral("SELECT"),
    QStringLiteral("SPAN"),     QStringLiteral("TABLE"),   QStringLiteral("TEXTAREA")};

namespace
{

bool isPositionable(VisualEditor *editor)
{
    const QString tag = editor->selectedTagName();
    // An empty tag name is rejected before the lookup. The lookup ignores case, so "div" matches
    // "DIV".
    return !tag.isEmpty() && PositionableTags.contains(tag, Qt::CaseInsensitive);
}

bool hasLayerPosition(const VisualElement *element)
{
    const QString position = element->styleProperty(QStringLiteral("position"));
    // Only absolute and relative make an element a layer; any other position value does not.
    return position.compare(QLatin1String("absolute"), Qt::CaseInsensitive) == 0 ||
           position.compare(QLatin1String("relative"), Qt::CaseInsensitive) == 0;
}

} // namespace

const VisualElement *GetSelectedElement(VisualEditor *editor)
{
    return editor ? editor->selectedElement() : nullptr;
}

bool IsPositionedElement(VisualEditor *editor)
{
    if (!editor || !isPositionable(editor))
        return false;
    const VisualElement *element = GetSelectedElement(editor);
    return element && hasLayerPosition(element);
}

bool StepLayer(VisualEditor *editor, bool up)
{
    if (!editor || !isPositionable(editor))
        return false;
    const VisualElement *element = GetSelectedElement(editor);
    if (!element || !hasLayerPosition(element))
        return false;
    bool ok = false;
    // z-index must read as an integer after trimming. "auto" or empty fails, so nothing is
    // written. "3" becomes "4" going up and "2" going down.
    const int z = element->styleProperty(QStringLiteral("z-index")).trimmed().toInt(&ok);
    if (!ok)
        return false;
    editor->setStyleProperty(QStringLiteral("z-index"), QString::number(up ? z + 1 : z - 1));
    return true;
}

int FontSizeToPoints(int size)
{
    static const int points[] = {8, 10, 12, 14, 18, 24, 36};
    // Sizes 1 to 7 index the table, e.g. 3 gives 12 and 7 gives 36; any other size returns 2.
    if (size < 1 || size > 7)
        return 2;
    return points[size - 1];
}

void MoveCaretToPoint(VisualEditor *editor, int x, int y)
{
    if (editor)
        editor->moveCaretToPoint(QPoint(x, y));
}

bool SetAttributeValue(VisualEditor *editor, const QString &name, const QString &value)
{
    // A null editor also gives a null element here, so the write below always has an editor.
    if (!GetSelectedElement(editor))
        return false;
    // The attribute is written under its own name ("class" included): the page is a standard DOM.
    editor->setAttribute(name, value);
    return true;
}
