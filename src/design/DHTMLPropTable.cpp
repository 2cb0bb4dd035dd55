/*
 * Property panel for a table element. The constructor lays out three rows of controls and wires
 * each one to write its attribute unless Updating() is set. Sizes go through writeSize, which adds
 * a percent sign when the unit list says so. Padding, spacing and border go through writeOrRemove,
 * which drops the attribute when the box is empty. RefreshFromElement fills the lists on first
 * use, splits each size into number and unit with sizeNumber, and keeps PercentWidth and
 * PercentHeight in step with the unit rows.
 */
#include "design/DHTMLPropTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Splits a size into its number and whether it was a percentage ("100%", "600", "600px").
QString sizeNumber(QString text, bool *percent)
{
    *percent = text.contains(QLatin1Char('%'));
    // "px" wins over "%": a value containing both counts as pixels, with both marks removed.
    text.remove(QLatin1Char('%'));
    if (text.contains(QLatin1String("px"))) {
        *percent = false;
        text.remove(QLatin1String("px"));
    }
    return text;
}

} // namespace

TDHTMLPropTable::TDHTMLPropTable(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("table");
    // Set taller than the two-row panels to make room for the third row of colour buttons.
    setFixedHeight(80);
    AddLabel(QStringLiteral("Table Name: "), RowTop1, 4, RowHeight, 90);
    AddLabel(QStringLiteral("Width "), RowTop1, 102, RowHeight, 45);
    m_width = AddEdit(RowTop1, 155, RowHeight, 45);
    m_widthUnit = AddComboBox(RowTop1, 208, RowHeight, 45, false);
    AddLabel(QStringLiteral("Cell Pad"), RowTop1, 261, RowHeight, 60);
    m_padding = AddEdit(RowTop1, 329, RowHeight, 35);
    AddLabel(QStringLiteral("Align"), RowTop1, 372, RowHeight, 45);
    m_align = AddComboBox(RowTop1, 425, RowHeight, 75, false);

    m_name = AddEdit(RowTop2, 4, RowHeight, 90);
    AddLabel(QStringLiteral("Height "), RowTop2, 102, RowHeight, 45);
    m_height = AddEdit(RowTop2, 155, RowHeight, 45);
    m_heightUnit = AddComboBox(RowTop2, 208, RowHeight, 45, false);
    AddLabel(QStringLiteral("Cell Space"), RowTop2, 261, RowHeight, 60);
    m_spacing = AddEdit(RowTop2, 329, RowHeight, 35);
    AddLabel(QStringLiteral("Border"), RowTop2, 372, RowHeight, 45);
    m_border = AddEdit(RowTop2, 425, RowHeight, 75);

    QPushButton *bg = AddButton(QStringLiteral("BG Color..."), RowTop3, 102, RowHeight, 85);
    QPushButton *noBg = AddButton(QStringLiteral("No BG Color"), RowTop3, 195, RowHeight, 85);
    QPushButton *border = AddButton(QStringLiteral("Border Color..."), RowTop3, 292, RowHeight, 100);
    QPushButton *noBorder = AddButton(QStringLiteral("No Border Color"), RowTop3, 400, RowHeight, 100);

    m_name->setObjectName(QStringLiteral("nameBox"));
    m_width->setObjectName(QStringLiteral("widthBox"));
    m_widthUnit->setObjectName(QStringLiteral("widthUnitList"));
    m_padding->setObjectName(QStringLiteral("paddingBox"));
    m_align->setObjectName(QStringLiteral("alignList"));
    m_height->setObjectName(QStringLiteral("heightBox"));
    m_heightUnit->setObjectName(QStringLiteral("heightUnitList"));
    m_spacing->setObjectName(QStringLiteral("spacingBox"));
    m_border->setObjectName(QStringLiteral("borderBox"));
    bg->setObjectName(QStringLiteral("bgColorButton"));
    noBg->setObjectName(QStringLiteral("noBgColorButton"));
    border->setObjectName(QStringLiteral("borderColorButton"));
    noBorder->setObjectName(QStringLiteral("noBorderColorButton"));

    for (QLineEdit *box : {m_width, m_padding, m_height, m_spacing, m_border})
        makeNumberBox(box, true);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("name"), text);
    });
    connect(m_width, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeSize(QStringLiteral("width"), m_width, PercentWidth);
    });
    connect(m_height, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeSize(QStringLiteral("height"), m_height, PercentHeight);
    });
    // The flag follows the unit row even during a refresh, and RefreshFromElement sets it again
    // after choosing the row.
    connect(m_widthUnit, &QComboBox::currentIndexChanged, this, [this]() {
        PercentWidth = m_widthUnit->currentText() == QLatin1String("%");
        if (!Updating())
            writeSize(QStringLiteral("width"), m_width, PercentWidth);
    });
    connect(m_heightUnit, &QComboBox::currentIndexChanged, this, [this]() {
        PercentHeight = m_heightUnit->currentText() == QLatin1String("%");
        if (!Updating())
            writeSize(QStringLiteral("height"), m_height, PercentHeight);
    });
    connect(m_padding, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeOrRemove(QStringLiteral("cellpadding"), m_padding);
    });
    connect(m_spacing, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeOrRemove(QStringLiteral("cellspacing"), m_spacing);
    });
    connect(m_border, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeOrRemove(QStringLiteral("border"), m_border);
    });
    // Row 0 (Default) removes align, and the other rows write the lower-cased caption, so "Center"
    // writes align="center". Row -1, from a cleared list, is ignored.
    connect(m_align, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (Updating() || row < 0)
            return;
        if (row == 0)
            RemoveElementAttribute(QStringLiteral("align"));
        else
            SetElementAttribute(QStringLiteral("align"), m_align->itemText(row).toLower());
    });
    // Each pair is a picker and a clear button for one colour attribute.
    connectColorButtons(bg, noBg, QStringLiteral("bgcolor"));
    connectColorButtons(border, noBorder, QStringLiteral("bordercolor"));
}

void TDHTMLPropTable::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope scope(this);
    // The lists are filled before the name and element checks, so they exist even when nothing is
    // selected. "%" is row 0 and "Pixels" row 1, matching the unit handlers' text test.
    if (m_widthUnit->count() == 0)
        m_widthUnit->addItems({QStringLiteral("%"), QStringLiteral("Pixels")});
    if (m_heightUnit->count() == 0)
        m_heightUnit->addItems({QStringLiteral("%"), QStringLiteral("Pixels")});
    if (m_align->count() == 0)
        m_align->addItems(
            {QStringLiteral("Default"), QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    showText(m_name, DHTMLEdit()->selectedElementName());
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    bool percent = false;
    showText(m_width, sizeNumber(e->attribute(QStringLiteral("width")), &percent));
    // Choosing the row also fires the unit handler, which sets the flag from the row text. The
    // assignment after it keeps the flag equal to what was read.
    m_widthUnit->setCurrentIndex(percent ? 0 : 1);
    PercentWidth = percent;
    showText(m_height, sizeNumber(e->attribute(QStringLiteral("Height")), &percent));
    m_heightUnit->setCurrentIndex(percent ? 0 : 1);
    PercentHeight = percent;
    showText(m_padding, e->attribute(QStringLiteral("cellpadding")));
    showText(m_spacing, e->attribute(QStringLiteral("cellspacing")));
    const QString align = e->attribute(QStringLiteral("align"));
    int row = 0;
    // The match is case-insensitive and skips Default, so "LEFT" selects Left while an unknown or
    // empty value stays on Default. If several captions matched, the last would win.
    for (int i = 1; i < m_align->count(); ++i)
        if (m_align->itemText(i).compare(align, Qt::CaseInsensitive) == 0)
            row = i;
    m_align->setCurrentIndex(row);
    showText(m_border, e->attribute(QStringLiteral("border")));
}

// With 600 in the box, percent writes "600%" and pixels writes "600"; pixel sizes get no "px"
// suffix here.
void TDHTMLPropTable::writeSize(const QString &attribute, const QLineEdit *box, bool percent)
{
    const QString text = box->text();
    if (text.isEmpty())
        RemoveElementAttribute(attribute);
    else
        SetElementAttribute(attribute, percent ? text + QLatin1Char('%') : text);
}

// Used for cellpadding, cellspacing and border: emptying the box removes the attribute rather than
// leaving an empty value.
void TDHTMLPropTable::writeOrRemove(const QString &attribute, const QLineEdit *box)
{
    if (box->text().isEmpty())
        RemoveElementAttribute(attribute);
    else
        SetElementAttribute(attribute, box->text());
}
