/*
 * Panel for a check box or radio input: its name, its checked value and its initial state, which
 * is the checked attribute. One layout serves both kinds; RefreshFromElement relabels the name row
 * from the input type.
 */
#include "design/DHTMLPropCheckbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TDHTMLPropCheckbox::TDHTMLPropCheckbox(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("input");
    // addNameBox also hands back its label, which RefreshFromElement rewrites for each element.
    m_name = addNameBox(QStringLiteral("Name: "), &m_firstLabel);
    AddLabel(QStringLiteral("Checked Value: "), RowTop1, 102, RowHeight, 90);
    AddLabel(QStringLiteral("Initial State: "), RowTop1, 200, RowHeight, 70);
    m_checked = AddRadioButton(QStringLiteral("Checked"), RowTop1, 278, RowHeight, 90);
    m_value = AddEdit(RowTop2, 102, RowHeight, 90);
    m_unchecked = AddRadioButton(QStringLiteral("Unchecked"), RowTop2, 278, RowHeight, 90);
    m_value->setObjectName(QStringLiteral("valueBox"));
    m_checked->setObjectName(QStringLiteral("checkedRadio"));
    m_unchecked->setObjectName(QStringLiteral("uncheckedRadio"));

    connect(m_value, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("value"), text);
    });
    // Connected to clicked, not toggled, so only a user's click writes; the setChecked calls of a
    // refresh do not.
    connect(m_checked, &QRadioButton::clicked, this, &TDHTMLPropCheckbox::writeChecked);
    connect(m_unchecked, &QRadioButton::clicked, this, &TDHTMLPropCheckbox::writeChecked);
}

void TDHTMLPropCheckbox::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    showName(m_name);
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    const bool checkbox = e->inputType == QLatin1String("checkbox");
    // Any input type other than "checkbox" is labelled as a radio button.
    m_firstLabel->setText((checkbox ? QStringLiteral("Checkbox") : QStringLiteral("Radiobutton")) +
                          QStringLiteral(" Name:"));
    showText(m_value, e->attribute(QStringLiteral("value")));
    // The two radios always show opposite states, following whether the checked attribute is
    // present.
    const bool checked = e->hasAttribute(QStringLiteral("checked"));
    m_checked->setChecked(checked);
    m_unchecked->setChecked(!checked);
}

void TDHTMLPropCheckbox::writeChecked()
{
    if (Updating())
        return;
    // The initial state lives in the markup, so it is the attribute that changes.
    SetBooleanAttribute(QStringLiteral("checked"), m_checked->isChecked());
}
