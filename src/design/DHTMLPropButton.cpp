/*
 * Panel that edits a push-button input. The caption box writes the value attribute directly, while
 * the three radio buttons change the type by replacing the whole element through changeType.
 * RefreshFromElement sets every box inside an UpdatingScope, so the handlers ignore the signals
 * its own changes fire.
 */
#include "design/DHTMLPropButton.h"

#include <QLineEdit>
#include <QRadioButton>

TDHTMLPropButton::TDHTMLPropButton(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("input");
    m_name = addNameBox(QStringLiteral("Button Name: "));
    AddLabel(QStringLiteral("Caption: "), RowTop1, 102, RowHeight, 90);
    AddLabel(QStringLiteral("Action: "), RowTop1, 200, RowHeight, 45);
    m_submit = AddRadioButton(QStringLiteral("Submit Form"), RowTop1, 253, RowHeight, 90);
    m_none = AddRadioButton(QStringLiteral("None"), RowTop1, 351, RowHeight, 90);
    m_caption = AddEdit(RowTop2, 102, RowHeight, 90);
    m_reset = AddRadioButton(QStringLiteral("Reset Form"), RowTop2, 253, RowHeight, 90);
    m_caption->setObjectName(QStringLiteral("captionBox"));
    m_submit->setObjectName(QStringLiteral("submitRadio"));
    m_none->setObjectName(QStringLiteral("noneRadio"));
    m_reset->setObjectName(QStringLiteral("resetRadio"));

    // Each keystroke writes the attribute, an empty caption included.
    connect(m_caption, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("value"), text);
    });
    // Only a button that becomes checked changes the type; clicking the checked one does nothing.
    connect(m_submit, &QRadioButton::toggled, this, [this]() { changeType(m_submit, QStringLiteral("submit")); });
    connect(m_reset, &QRadioButton::toggled, this, [this]() { changeType(m_reset, QStringLiteral("reset")); });
    connect(m_none, &QRadioButton::toggled, this, [this]() { changeType(m_none, QStringLiteral("button")); });
}

void TDHTMLPropButton::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    showName(m_name);
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    showText(m_caption, e->attribute(QStringLiteral("value")));
    const QString &type = e->inputType;
    // Exclusive buttons cannot all be cleared one by one.
    for (QRadioButton *b : {m_submit, m_none, m_reset})
        b->setAutoExclusive(false);
    // Each setChecked fires toggled, which changeType ignores while Updating() holds; a type none
    // of the three names, such as "image", leaves all of them unchecked.
    m_submit->setChecked(type == QLatin1String("submit"));
    m_none->setChecked(type == QLatin1String("button"));
    m_reset->setChecked(type == QLatin1String("reset"));
    for (QRadioButton *b : {m_submit, m_none, m_reset})
        b->setAutoExclusive(true);
}

void TDHTMLPropButton::changeType(QRadioButton *button, const QString &type)
{
    // A switch makes two buttons emit toggled; the one being cleared stops here, as do the toggles
    // a refresh causes.
    if (Updating() || !button->isChecked())
        return;
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    // The new element is built through the DOM, so no value is ever parsed as markup.
    QList<VisualAttribute> attributes = {{QStringLiteral("type"), type},
                                         {QStringLiteral("name"), m_name->text()},
                                         {QStringLiteral("value"), m_caption->text()}};
    // The replacement takes name and value from the boxes, not from the old element, and of the
    // old attributes keeps only style; any other attribute is dropped.
    if (e->hasAttribute(QStringLiteral("style")))
        attributes.append({QStringLiteral("style"), e->attribute(QStringLiteral("style"))});
    DHTMLEdit()->replaceSelectedElement(QStringLiteral("input"), attributes);
}
