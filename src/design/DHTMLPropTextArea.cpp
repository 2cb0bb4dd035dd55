/*
 * Text-area property panel. It builds a name box, two number boxes for the cols and rows
 * attributes and a memo for the element's text, and it writes each change straight back to the
 * selected element. RefreshFromElement reloads them while holding the updating guard, so the
 * change handlers, which all check Updating, do not write back the values it shows.
 */
#include "design/DHTMLPropTextArea.h"

#include "design/DHTMLPropFile.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TDHTMLPropTextArea::TDHTMLPropTextArea(QWidget *parent) : TCustomDHTMLProp(parent)
{
    // Passed as the tag name to OnAttribChange on every attribute write.
    m_tagName = QStringLiteral("textarea");
    m_name = addNameBox(QStringLiteral("TextArea Name: "));
    AddLabel(QStringLiteral("Char Width: "), RowTop1, 102, RowHeight, 70);
    m_columns = AddEdit(RowTop1, 180, RowHeight, 45);
    AddLabel(QStringLiteral("Initial Value: "), RowTop1, 233, RowHeight, 70);
    m_initial = AddMemo(RowTop1, 311, 47, 200);
    AddLabel(QStringLiteral("Num Lines: "), RowTop2, 102, RowHeight, 70);
    m_lines = AddEdit(RowTop2, 180, RowHeight, 45);
    m_columns->setObjectName(QStringLiteral("columnsBox"));
    m_lines->setObjectName(QStringLiteral("linesBox"));
    m_initial->setObjectName(QStringLiteral("initialMemo"));
    // Both boxes take digits and "."; anything else typed or pasted is refused before it can reach
    // the attribute.
    makeNumberBox(m_columns, true);
    makeNumberBox(m_lines, true);

    connect(m_columns, &QLineEdit::textChanged, this, &TDHTMLPropTextArea::writeColumns);
    connect(m_lines, &QLineEdit::textChanged, this, &TDHTMLPropTextArea::writeLines);
    connect(m_initial, &QPlainTextEdit::textChanged, this, [this]() {
        // Skipped while a refresh or write holds the guard, and when nothing is selected, since
        // then there is no element to write to.
        if (Updating() || !selectedElement())
            return;
        // Written back as text, the way it is shown, so "&amp;" or "<" stay what they are.
        DHTMLEdit()->setTextContent(m_initial->toPlainText());
    });
}

void TDHTMLPropTextArea::RefreshFromElement()
{
    if (!canRefresh())
        return;
    // Held for the whole refresh, so the textChanged handlers see Updating and leave the element
    // alone.
    UpdatingScope updating(this);
    showName(m_name);
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    showText(m_columns, e->attribute(QStringLiteral("cols")));
    const QString rows = e->attribute(QStringLiteral("rows"));
    // A rows value equal to NoLimitValue shows as an empty box rather than as that value.
    showText(m_lines, rows == QLatin1String(NoLimitValue) ? QString() : rows);
    if (m_initial->toPlainText() != e->innerText)
        showText(m_initial, e->innerText);
}

void TDHTMLPropTextArea::writeColumns()
{
    if (Updating())
        return;
    const QString text = m_columns->text().trimmed();
    // A non-empty cols value drops any inline width style before the attribute is written; an
    // empty box removes the attribute and the width style together.
    if (!text.isEmpty()) {
        if (selectedElement())
            DHTMLEdit()->removeStyleProperty(QStringLiteral("width"));
        SetElementAttribute(QStringLiteral("cols"), text);
    } else {
        RemoveElementAttribute(QStringLiteral("cols"));
        // removeStyleProperty needs an element, so it runs only when one is selected.
        if (selectedElement())
            DHTMLEdit()->removeStyleProperty(QStringLiteral("width"));
    }
}

void TDHTMLPropTextArea::writeLines()
{
    if (Updating())
        return;
    const QString text = m_lines->text().trimmed();
    if (!text.isEmpty())
        SetElementAttribute(QStringLiteral("rows"), text);
    else
        RemoveElementAttribute(QStringLiteral("rows"));
    // Runs in both branches, so the inline height style is cleared whether rows was set or
    // removed.
    if (selectedElement())
        DHTMLEdit()->removeStyleProperty(QStringLiteral("height"));
}
