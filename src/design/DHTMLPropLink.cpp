/*
 * Property panel for an a element. Edits to the href box and the target list write the href and
 * target attributes unless Updating() is set, and RefreshFromElement fills both from the selected
 * element.
 */
#include "design/DHTMLPropLink.h"

#include <QComboBox>
#include <QLineEdit>

TDHTMLPropLink::TDHTMLPropLink(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("a");
    AddLabel(QStringLiteral("Link: "), RowTop1, 4, RowHeight, 180);
    AddLabel(QStringLiteral("Target: "), RowTop1, 192, RowHeight, 90);
    m_href = AddEdit(RowTop2, 4, RowHeight, 180);
    m_target = AddComboBox(RowTop2, 192, RowHeight, 90);
    m_href->setObjectName(QStringLiteral("hrefBox"));
    m_target->setObjectName(QStringLiteral("targetBox"));

    connect(m_href, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("href"), text);
    });
    connect(m_target, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("target"), text);
    });
}

void TDHTMLPropLink::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    // The standard targets are added on the first refresh only.
    if (m_target->count() == 0)
        m_target->addItems(
            {QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"), QStringLiteral("_top")});
    showText(m_href, e->attribute(QStringLiteral("href")));
    const QString target = e->attribute(QStringLiteral("target"));
    // Skipped while beingEdited reports the list in use, so the text shown there is not replaced.
    if (!beingEdited(m_target)) {
        // A target that is not in the list gives row -1, which clears the selection. The edit text
        // is then set to the raw value, so a custom frame name still shows.
        const int row = m_target->findText(target);
        if (m_target->currentIndex() != row)
            m_target->setCurrentIndex(row);
        showEditText(m_target, target);
    }
}
