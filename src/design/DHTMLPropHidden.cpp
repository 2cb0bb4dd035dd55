/*
 * Panel for a hidden input: its name and its value, both written to the element as typed and shown
 * again on each refresh.
 */
#include "design/DHTMLPropHidden.h"

#include <QLineEdit>

TDHTMLPropHidden::TDHTMLPropHidden(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("input");
    m_name = addNameBox(QStringLiteral("HiddenField Name: "));
    AddLabel(QStringLiteral("Value: "), RowTop1, 102, RowHeight, 90);
    m_value = AddEdit(RowTop2, 102, RowHeight, 90);
    m_value->setObjectName(QStringLiteral("valueBox"));
    connect(m_value, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("value"), text);
    });
}

void TDHTMLPropHidden::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    showName(m_name);
    // The name box is refreshed even with no element selected; the value box only when one is.
    if (const VisualElement *e = selectedElement())
        showText(m_value, e->attribute(QStringLiteral("value")));
}
