/*
 * Panel for a form's name, action and method. The method list holds a caption and, as item data,
 * the attribute value, empty for Default; a refresh matches against that data and a choice writes
 * it.
 */
#include "design/DHTMLPropForm.h"

#include <QComboBox>
#include <QLineEdit>

TDHTMLPropForm::TDHTMLPropForm(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("form");
    m_name = addNameBox(QStringLiteral("Form Name: "));
    AddLabel(QStringLiteral("Action: "), RowTop1, 102, RowHeight, 50);
    m_action = AddEdit(RowTop1, 160, RowHeight, 240);
    AddLabel(QStringLiteral("Method: "), RowTop2, 102, RowHeight, 50);
    m_method = AddComboBox(RowTop2, 160, RowHeight, 240, false);
    m_action->setObjectName(QStringLiteral("actionBox"));
    m_method->setObjectName(QStringLiteral("methodList"));

    connect(m_action, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("action"), text);
    });
    // Choosing Default, or having no row (-1), passes an empty method value.
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("method"), row < 0 ? QString() : m_method->itemData(row).toString());
    });
}

void TDHTMLPropForm::fillMethods()
{
    // A list already filled is left alone, so repeated refreshes add no rows.
    if (m_method->count() > 0)
        return;
    m_method->addItem(QStringLiteral("Default"), QString());
    m_method->addItem(QStringLiteral("GET"), QStringLiteral("GET"));
    m_method->addItem(QStringLiteral("POST"), QStringLiteral("POST"));
}

void TDHTMLPropForm::RefreshFromElement()
{
    {
        // The list is filled at every refresh attempt, even one that goes no further.
        UpdatingScope fill(this);
        // The scope keeps the index change caused by the first added item from writing a method.
        fillMethods();
    }
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    showName(m_name);
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    showText(m_action, e->attribute(QStringLiteral("action")));
    const QString method = e->attribute(QStringLiteral("method"));
    int row = 0;
    // Item data from row 1 on is compared case-insensitively: method "post" selects POST, while a
    // missing or unknown method selects Default.
    for (int i = 1; i < m_method->count(); ++i)
        if (m_method->itemData(i).toString().compare(method, Qt::CaseInsensitive) == 0)
            row = i;
    m_method->setCurrentIndex(row);
}
