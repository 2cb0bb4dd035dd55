/*
 * Panel for text and password inputs, built on the file-field panel: it inherits the name box and
 * the Char Width and Max Chars rows, relabels the first label and adds an Initial Value box that
 * writes the value attribute.
 */
#include "design/DHTMLPropEdit.h"

#include <QLabel>
#include <QLineEdit>

TDHTMLPropEdit::TDHTMLPropEdit(QWidget *parent) : TDHTMLPropFile(parent)
{
    // The file field's rows are shared; only the first label and the value box differ.
    m_firstLabel = findChild<QLabel *>(QStringLiteral("firstLabel"));
    m_firstLabel->setText(QStringLiteral("TextField Name: "));
    AddLabel(QStringLiteral("Initial Value: "), RowTop1, 233, RowHeight, 90);
    m_value = AddEdit(RowTop2, 233, RowHeight, 200);
    m_value->setObjectName(QStringLiteral("valueBox"));
    connect(m_value, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("value"), text);
    });
}

void TDHTMLPropEdit::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    showName(m_name);
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    // Any input type other than "password" is labelled as a text field.
    const bool password = e->inputType == QLatin1String("password");
    m_firstLabel->setText(password ? QStringLiteral("Password Name: ") : QStringLiteral("TextField Name: "));
    refreshSizes(e);
    showText(m_value, e->attribute(QStringLiteral("value")));
}
