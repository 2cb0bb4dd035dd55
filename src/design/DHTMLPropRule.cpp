/*
 * Property panel for an hr element. The constructor wires the name, width, unit, thickness, align,
 * shading and colour controls to write back to the selected element unless Updating() is set.
 * writeWidth and writeThickness write both the attribute and the matching inline style property.
 * RefreshFromElement prefers the style value over the attribute when one is present, and sets
 * PercentWidth from it; writeWidth then uses that flag to pick the suffix.
 */
#include "design/DHTMLPropRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TDHTMLPropRule::TDHTMLPropRule(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("hr");
    AddLabel(QStringLiteral("Rule Name: "), RowTop1, 4, RowHeight, 90);
    AddLabel(QStringLiteral("W:"), RowTop1, 102, RowHeight, 12);
    m_width = AddEdit(RowTop1, 122, RowHeight, 45);
    m_unit = AddComboBox(RowTop1, 175, RowHeight, 80, false);
    AddLabel(QStringLiteral("Align:"), RowTop1, 263, RowHeight, 30);
    m_align = AddComboBox(RowTop1, 301, RowHeight, 110);
    m_name = AddEdit(RowTop2, 4, RowHeight, 90);
    AddLabel(QStringLiteral("H:"), RowTop2, 102, RowHeight, 12);
    m_thickness = AddEdit(RowTop2, 122, RowHeight, 45);
    m_shading = AddCheckBox(QStringLiteral("Shading"), 31, 175, RowHeight, 80);
    m_useColor = AddCheckBox(QStringLiteral("Use Color"), 31, 263, RowHeight, 66);
    m_color = AddButton(QStringLiteral("Color..."), RowTop2, 337, RowHeight, 73);

    m_name->setObjectName(QStringLiteral("nameBox"));
    m_width->setObjectName(QStringLiteral("widthBox"));
    m_unit->setObjectName(QStringLiteral("unitList"));
    m_align->setObjectName(QStringLiteral("alignBox"));
    m_thickness->setObjectName(QStringLiteral("thicknessBox"));
    m_shading->setObjectName(QStringLiteral("shadingCheck"));
    m_useColor->setObjectName(QStringLiteral("useColorCheck"));
    m_color->setObjectName(QStringLiteral("colorButton"));

    makeNumberBox(m_width, true);
    makeNumberBox(m_thickness, true);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Updating())
            SetElementAttribute(QStringLiteral("name"), text);
    });
    connect(m_width, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeWidth();
    });
    // PercentWidth follows the unit row even during a refresh, which is why RefreshFromElement
    // sets it again after choosing the row.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this]() {
        PercentWidth = m_unit->currentText() == QLatin1String("percent");
        if (!Updating())
            writeWidth();
    });
    connect(m_thickness, &QLineEdit::textChanged, this, [this]() {
        if (!Updating())
            writeThickness();
    });
    connect(m_align, &QComboBox::editTextChanged, this, [this]() {
        if (Updating())
            return;
        const int row = chosenRow(m_align);
        SetElementAttribute(QStringLiteral("align"), row < 0 ? QString() : m_align->itemData(row).toString());
    });
    // Shading on means no noshade attribute, so the boolean is written inverted.
    connect(m_shading, &QCheckBox::toggled, this, [this](bool checked) {
        if (!Updating())
            SetBooleanAttribute(QStringLiteral("noshade"), !checked);
    });
    // Turning colour on writes black only when the element has no color yet, so an existing colour
    // is kept. Turning it off removes the attribute.
    connect(m_useColor, &QCheckBox::toggled, this, [this](bool checked) {
        if (!Updating()) {
            const VisualElement *e = selectedElement();
            if (checked) {
                if (e && e->attribute(QStringLiteral("color")).isEmpty())
                    SetElementAttribute(QStringLiteral("color"), ColorToHtmlColor(Qt::black));
            } else {
                RemoveElementAttribute(QStringLiteral("color"));
            }
        }
        // The colour button's enabled state follows the box even during a refresh.
        m_color->setEnabled(checked);
    });
    connect(m_color, &QPushButton::clicked, this, [this]() { pickColor(QStringLiteral("color")); });
}

void TDHTMLPropRule::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope scope(this);
    // The name is shown before the element check, so it updates even with nothing selected.
    showText(m_name, DHTMLEdit()->selectedElementName());
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    // The unit list is filled once, with percent as row 0 and pixels as row 1; the index chosen
    // below relies on that order.
    if (m_unit->count() == 0) {
        m_unit->addItem(QStringLiteral("percent"));
        m_unit->addItem(QStringLiteral("pixels"));
    }
    // A style width wins over the attribute. For "50%" the box shows 50 with percent; for "300px"
    // it shows 300 with pixels, because "px" overrides "%". A bare "300" counts as pixels.
    QString width = e->attribute(QStringLiteral("width"));
    const QString styleWidth = e->styleProperty(QStringLiteral("width"));
    if (!styleWidth.isEmpty())
        width = styleWidth;
    PercentWidth = width.contains(QLatin1Char('%'));
    width.remove(QLatin1Char('%'));
    if (width.contains(QLatin1String("px"))) {
        PercentWidth = false;
        width.remove(QLatin1String("px"));
    }
    showText(m_width, width);
    m_unit->setCurrentIndex(PercentWidth ? 0 : 1);
    // The list's change handler follows the row; keep the value read from the element.
    PercentWidth = m_unit->currentIndex() == 0;

    // Thickness is the size attribute unless the inline style has a height, in which case its "px"
    // is dropped: "4px" shows 4.
    QString thickness = e->attribute(QStringLiteral("size"));
    const QString styleHeight = e->styleProperty(QStringLiteral("height"));
    if (!styleHeight.isEmpty())
        thickness = QString(styleHeight).remove(QLatin1String("px"));
    showText(m_thickness, thickness);

    // The box is checked when the element lacks noshade, the inverse of what the toggle handler
    // writes.
    m_shading->setChecked(!e->hasAttribute(QStringLiteral("noshade")));

    if (m_align->count() == 0) {
        m_align->addItem(QStringLiteral("Default"), QString());
        m_align->addItem(QStringLiteral("Left"), QStringLiteral("left"));
        m_align->addItem(QStringLiteral("Center"), QStringLiteral("center"));
        m_align->addItem(QStringLiteral("Right"), QStringLiteral("right"));
    }
    showListValue(m_align, e->attribute(QStringLiteral("align")));

    // The colour checkbox and the colour button both follow whether a color attribute is set.
    const bool hasColor = !e->attribute(QStringLiteral("color")).isEmpty();
    m_useColor->setChecked(hasColor);
    m_color->setEnabled(hasColor);
}

// An empty box removes both the attribute and the style width. With 50 in the box, percent writes
// width="50%" and style width 50%, while pixels writes width="50" and style width 50px.
void TDHTMLPropRule::writeWidth()
{
    const QString text = m_width->text();
    if (text.isEmpty()) {
        RemoveElementAttribute(QStringLiteral("width"));
        // The style calls go straight to the editor, so they are made only when an element is
        // selected.
        if (selectedElement())
            DHTMLEdit()->removeStyleProperty(QStringLiteral("width"));
    } else if (PercentWidth) {
        SetElementAttribute(QStringLiteral("width"), text + QLatin1Char('%'));
        if (selectedElement())
            DHTMLEdit()->setStyleProperty(QStringLiteral("width"), text + QLatin1Char('%'));
    } else {
        SetElementAttribute(QStringLiteral("width"), text);
        if (selectedElement())
            DHTMLEdit()->setStyleProperty(QStringLiteral("width"), text + QStringLiteral("px"));
    }
}

// Thickness maps to the size attribute and to the style height in pixels: 3 writes size="3" and
// height 3px, and an empty box removes both.
void TDHTMLPropRule::writeThickness()
{
    const QString text = m_thickness->text();
    if (text.isEmpty()) {
        RemoveElementAttribute(QStringLiteral("size"));
        if (selectedElement())
            DHTMLEdit()->removeStyleProperty(QStringLiteral("height"));
    } else {
        SetElementAttribute(QStringLiteral("size"), text);
        if (selectedElement())
            DHTMLEdit()->setStyleProperty(QStringLiteral("height"), text + QStringLiteral("px"));
    }
}
