/*
 * Panel that edits a table cell's alignment, size, wrapping and colours. Each box writes its own
 * attribute as it changes, and Updating() turns the handlers off while RefreshFromElement fills
 * the boxes. The alignment lists are filled on the first refresh and mapped to and from attributes
 * by caption, with row 0, "Default", standing for no attribute.
 */
#include "design/DHTMLPropCell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

void selectCaption(QComboBox *box, const QString &value)
{
    // Captions from row 1 on are matched case-insensitively, the last hit kept; with no match, an
    // empty value included, row 0 stays. Align "CENTER" picks "Center", align "justify" picks
    // "Default".
    int row = 0;
    for (int i = 1; i < box->count(); ++i)
        if (box->itemText(i).compare(value, Qt::CaseInsensitive) == 0)
            row = i;
    // A box for which beingEdited holds is not touched, so its text is not replaced by the
    // element's value.
    if (TCustomDHTMLProp::beingEdited(box))
        return;
    // Index and edit text are set only where they differ from the target row.
    if (box->currentIndex() != row)
        box->setCurrentIndex(row);
    if (box->currentText() != box->itemText(row))
        box->setEditText(box->itemText(row));
}

} // namespace

TDHTMLPropCell::TDHTMLPropCell(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("td");
    // Room for three rows: horizontal alignment and width, vertical alignment and height, then the
    // colour buttons.
    setFixedHeight(80);
    AddLabel(QStringLiteral("H Align"), RowTop1, 4, RowHeight, 50);
    m_hAlign = AddComboBox(RowTop1, 62, RowHeight, 75);
    AddLabel(QStringLiteral("Width"), RowTop1, 145, RowHeight, 45);
    m_width = AddEdit(RowTop1, 198, RowHeight, 45);
    m_noWrap = AddCheckBox(QStringLiteral("No Wrap"), RowTop1, 251, RowHeight, 60);
    AddLabel(QStringLiteral("V Align"), RowTop2, 4, RowHeight, 50);
    m_vAlign = AddComboBox(RowTop2, 62, RowHeight, 75);
    AddLabel(QStringLiteral("Height"), RowTop2, 145, RowHeight, 45);
    m_height = AddEdit(RowTop2, 198, RowHeight, 45);
    QPushButton *bg = AddButton(QStringLiteral("BG Color..."), RowTop3, 4, RowHeight, 90);
    QPushButton *noBg = AddButton(QStringLiteral("No BG Color"), RowTop3, 102, RowHeight, 85);
    QPushButton *border = AddButton(QStringLiteral("Border Color..."), RowTop3, 199, RowHeight, 100);
    QPushButton *noBorder = AddButton(QStringLiteral("No Border Color"), RowTop3, 307, RowHeight, 100);

    m_hAlign->setObjectName(QStringLiteral("hAlignBox"));
    m_vAlign->setObjectName(QStringLiteral("vAlignBox"));
    m_width->setObjectName(QStringLiteral("widthBox"));
    m_height->setObjectName(QStringLiteral("heightBox"));
    m_noWrap->setObjectName(QStringLiteral("noWrapCheck"));
    bg->setObjectName(QStringLiteral("bgColorButton"));
    noBg->setObjectName(QStringLiteral("noBgColorButton"));
    border->setObjectName(QStringLiteral("borderColorButton"));
    noBorder->setObjectName(QStringLiteral("noBorderColorButton"));

    makeNumberBox(m_width, true);
    makeNumberBox(m_height, true);

    connect(m_width, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("width"), text);
    });
    connect(m_height, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("height"), text);
    });
    // Both lists write through writeAlign on every edit-text change, so what is written follows
    // chosenRow, not the raw text.
    connect(m_hAlign, &QComboBox::editTextChanged, this, [this]() { writeAlign(m_hAlign, QStringLiteral("align")); });
    connect(m_vAlign, &QComboBox::editTextChanged, this, [this]() { writeAlign(m_vAlign, QStringLiteral("valign")); });
    connect(m_noWrap, &QCheckBox::toggled, this, [this](bool checked) {
        if (!Updating())
            SetBooleanAttribute(QStringLiteral("nowrap"), checked);
    });
    // Each pair sets or clears one colour attribute: bgcolor for the background buttons,
    // bordercolor for the border ones.
    connectColorButtons(bg, noBg, QStringLiteral("bgcolor"));
    connectColorButtons(border, noBorder, QStringLiteral("bordercolor"));
}

void TDHTMLPropCell::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope scope(this);
    // The lists are filled on the first refresh that gets past canRefresh, inside the updating
    // scope, so adding the items writes nothing back.
    if (m_hAlign->count() == 0)
        m_hAlign->addItems(
            {QStringLiteral("Default"), QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    if (m_vAlign->count() == 0)
        m_vAlign->addItems({QStringLiteral("Default"), QStringLiteral("Top"), QStringLiteral("Middle"),
                            QStringLiteral("Bottom"), QStringLiteral("Baseline")});
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    showText(m_width, e->attribute(QStringLiteral("width")));
    showText(m_height, e->attribute(QStringLiteral("height")));
    m_noWrap->setChecked(e->hasAttribute(QStringLiteral("nowrap")));
    selectCaption(m_hAlign, e->attribute(QStringLiteral("align")));
    selectCaption(m_vAlign, e->attribute(QStringLiteral("valign")));
}

void TDHTMLPropCell::writeAlign(QComboBox *box, const QString &attribute)
{
    if (Updating())
        return;
    // Row 0 (Default), or no row, removes the attribute; any other row writes its caption
    // lower-cased, so "Middle" becomes valign="middle".
    const int row = chosenRow(box);
    if (row > 0)
        SetElementAttribute(attribute, box->itemText(row).toLower());
    else
        RemoveElementAttribute(attribute);
}
