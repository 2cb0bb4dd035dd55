/*
 * Panel for a file input: its name, its character width (the size attribute) and its maximum
 * length (maxlength). buildSizeRows and refreshSizes stand apart so the text-field panel reuses
 * the same rows. The write handlers return while Updating() holds, which RefreshFromElement sets
 * while it fills the boxes.
 */
#include "design/DHTMLPropFile.h"

#include <QLineEdit>

TDHTMLPropFile::TDHTMLPropFile(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("input");
    m_name = addNameBox(QStringLiteral("FileField Name: "));
    buildSizeRows();
}

void TDHTMLPropFile::buildSizeRows()
{
    AddLabel(QStringLiteral("Char Width: "), RowTop1, 102, RowHeight, 70);
    m_width = AddEdit(RowTop1, 180, RowHeight, 45);
    AddLabel(QStringLiteral("Max Chars: "), RowTop2, 102, RowHeight, 70);
    m_maximum = AddEdit(RowTop2, 180, RowHeight, 45);
    m_width->setObjectName(QStringLiteral("widthBox"));
    m_maximum->setObjectName(QStringLiteral("maximumBox"));
    makeNumberBox(m_width, true);
    makeNumberBox(m_maximum, true);
    connect(m_width, &QLineEdit::textChanged, this, &TDHTMLPropFile::writeSize);
    connect(m_maximum, &QLineEdit::textChanged, this, &TDHTMLPropFile::writeMaximum);
}

void TDHTMLPropFile::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    showName(m_name);
    refreshSizes(selectedElement());
}

void TDHTMLPropFile::refreshSizes(const VisualElement *e)
{
    if (!e)
        return;
    showText(m_width, e->attribute(QStringLiteral("size")));
    const QString maximum = e->attribute(QStringLiteral("maxlength"));
    // A maxlength equal to NoLimitValue means the markup sets none, so the box shows blank.
    showText(m_maximum, maximum == QLatin1String(NoLimitValue) ? QString() : maximum);
}

void TDHTMLPropFile::writeSize()
{
    if (Updating())
        return;
    // Whether the size is set or cleared, a style width on the selected element is removed, so no
    // CSS width stays beside the size attribute.
    const QString text = m_width->text().trimmed();
    if (!text.isEmpty()) {
        if (selectedElement())
            DHTMLEdit()->removeStyleProperty(QStringLiteral("width"));
        SetElementAttribute(QStringLiteral("size"), text);
    } else {
        RemoveElementAttribute(QStringLiteral("size"));
        if (selectedElement())
            DHTMLEdit()->removeStyleProperty(QStringLiteral("width"));
    }
}

void TDHTMLPropFile::writeMaximum()
{
    if (Updating())
        return;
    // Blank or whitespace-only text removes maxlength; anything else is written trimmed.
    const QString text = m_maximum->text().trimmed();
    if (!text.isEmpty())
        SetElementAttribute(QStringLiteral("maxlength"), text);
    else
        RemoveElementAttribute(QStringLiteral("maxlength"));
}
