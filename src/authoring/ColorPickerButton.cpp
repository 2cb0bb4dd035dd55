/*
 * A push button that shows a swatch of its current ColorValue and, when clicked, pops up a colour
 * menu. The menu holds an optional default entry, a grid of standard colours, optional system
 * colours and an optional custom entry that opens the colour dialog. colorMenu builds the menu
 * only when it is first needed, and rebuildMenu discards it whenever an option changes, so the
 * next popup or lookup reflects the new options. Menu choices go through pick or pickDefault,
 * which update m_color, the icon and the tooltip and then emit a signal. setColor changes the
 * colour without emitting anything.
 */
#include "authoring/ColorPickerButton.h"

#include "authoring/HTMLUtils.h"
#include "shell/CommandDialogs.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

namespace
{

// The 40 standard colours fill 5 rows of 8.
constexpr int kGridColumns = 8;

// Drawing the rectangle at size - 1 keeps the one-pixel grey outline inside the pixmap.
QIcon swatchIcon(const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.setBrush(color);
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

// ColorValues::None, meaning no colour chosen, is shown in the button face colour. Every other
// value, including the system colour constants, is turned into RGB by ColorToRGB before it becomes
// a QColor.
QColor shownColor(ColorValue color)
{
    return color == ColorValues::None ? ColorValueToQColor(ColorToRGB(ColorValues::BtnFace))
                                      : ColorValueToQColor(ColorToRGB(color));
}

// A grid of swatch buttons, each driven by its action so that a click and a triggered
// action are the same thing.
QWidget *swatchGrid(const QList<QAction *> &actions, QWidget *parent)
{
    auto *grid = new QWidget(parent);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    // Row is i / 8 and column is i % 8, so action 9 lands at row 1, column 1.
    for (int i = 0; i < actions.size(); ++i) {
        auto *button = new QToolButton(grid);
        button->setDefaultAction(actions.at(i));
        button->setAutoRaise(true);
        button->setIconSize(QSize(14, 14));
        button->setAccessibleName(actions.at(i)->text());
        layout->addWidget(button, i / kGridColumns, i % kGridColumns);
    }
    return grid;
}

} // namespace

TColorPickerButton::TColorPickerButton(QWidget *parent) : TColorPickerButton(Options(), parent) {}

TColorPickerButton::TColorPickerButton(const Options &options, QWidget *parent)
    : QPushButton(parent), m_options(options)
{
    setAccessibleName(QStringLiteral("Colour"));
    // The menu opens under the button's bottom-left corner, mapped to screen coordinates.
    connect(this, &QPushButton::clicked, this, [this] { colorMenu()->popup(mapToGlobal(rect().bottomLeft())); });
    updateSwatch();
}

void TColorPickerButton::setDefaultText(const QString &text)
{
    m_options.defaultText = text;
    rebuildMenu();
}

void TColorPickerButton::setCustomText(const QString &text)
{
    m_options.customText = text;
    rebuildMenu();
}

void TColorPickerButton::setSystemColors(bool on)
{
    m_options.systemColors = on;
    rebuildMenu();
}

void TColorPickerButton::setColor(ColorValue color)
{
    m_color = color;
    updateSwatch();
}

void TColorPickerButton::updateSwatch()
{
    setIcon(swatchIcon(shownColor(m_color), 16));
    // For None the tooltip is the default text, which may be empty; otherwise it is the colour's
    // HTML form.
    setToolTip(m_color == ColorValues::None ? m_options.defaultText : ColorToHTML(m_color));
}

// deleteLater defers the deletion to the event loop. Clearing the pointer at once makes the next
// colorMenu call build a fresh menu with the current options.
void TColorPickerButton::rebuildMenu()
{
    if (!m_menu)
        return;
    m_menu->deleteLater();
    m_menu = nullptr;
}

QMenu *TColorPickerButton::colorMenu()
{
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("colorMenu"));
    m_menu->setAccessibleName(QStringLiteral("Colours"));

    // The default entry exists only when defaultText is non-empty, so defaultAction returns null
    // otherwise.
    if (!m_options.defaultText.isEmpty()) {
        QAction *none = m_menu->addAction(m_options.defaultText);
        none->setObjectName(QStringLiteral("actDefaultColor"));
        connect(none, &QAction::triggered, this, &TColorPickerButton::pickDefault);
        m_menu->addSeparator();
    }

    // Each swatch action is a child of the menu, so it dies with the menu and swatchAction can
    // find it by object name. The grid widget goes into the menu as a single QWidgetAction item.
    const auto swatches = [this](const QList<NamedColor> &colors) {
        QList<QAction *> actions;
        for (const NamedColor &named : colors) {
            auto *action =
                new QAction(swatchIcon(shownColor(named.color), 14), QString::fromLatin1(named.name), m_menu);
            // Storing the value as action data lets swatchAction match a swatch by colour.
            action->setData(named.color);
            action->setObjectName(QStringLiteral("actSwatch"));
            const ColorValue color = named.color;
            // A click on a button inside the grid widget does not close the menu by itself, so the
            // menu is closed here before the pick is reported.
            connect(action, &QAction::triggered, this, [this, color] {
                m_menu->close();
                pick(color);
            });
            actions << action;
        }
        auto *holder = new QWidgetAction(m_menu);
        holder->setDefaultWidget(swatchGrid(actions, m_menu));
        m_menu->addAction(holder);
    };
    swatches(standardColors());
    if (m_options.systemColors) {
        m_menu->addSeparator();
        auto *title = new QWidgetAction(m_menu);
        auto *label = new QLabel(QStringLiteral("System Colors"), m_menu);
        label->setContentsMargins(6, 2, 6, 2);
        title->setDefaultWidget(label);
        m_menu->addAction(title);
        swatches(systemColorList());
    }

    if (!m_options.customText.isEmpty()) {
        m_menu->addSeparator();
        QAction *custom = m_menu->addAction(m_options.customText);
        custom->setObjectName(QStringLiteral("actCustomColor"));
        connect(custom, &QAction::triggered, this, &TColorPickerButton::pickCustom);
    }
    return m_menu;
}

QAction *TColorPickerButton::swatchAction(ColorValue color)
{
    // If two swatches share a value, the first one found is returned. The result is null when no
    // swatch has the value, for example a system colour while system colours are off. Calling this
    // builds the menu if it does not exist yet.
    for (QAction *action : colorMenu()->findChildren<QAction *>(QStringLiteral("actSwatch")))
        if (action->data().toInt() == color)
            return action;
    return nullptr;
}

QAction *TColorPickerButton::defaultAction()
{
    return colorMenu()->findChild<QAction *>(QStringLiteral("actDefaultColor"));
}

QAction *TColorPickerButton::customAction()
{
    return colorMenu()->findChild<QAction *>(QStringLiteral("actCustomColor"));
}

void TColorPickerButton::pick(ColorValue color)
{
    m_color = color;
    updateSwatch();
    emit colorPicked(color);
}

void TColorPickerButton::pickDefault()
{
    m_color = ColorValues::None;
    updateSwatch();
    emit defaultPicked();
}

void TColorPickerButton::pickCustom()
{
    // With no colour chosen, the dialog gets an invalid QColor as its start; otherwise it starts
    // from the current colour resolved to RGB.
    const QColor initial = m_color == ColorValues::None ? QColor() : ColorValueToQColor(ColorToRGB(m_color));
    const std::optional<QColor> chosen = commandDialogs().pickColor(window(), initial);
    // Cancelling the dialog changes nothing and emits nothing.
    if (chosen && chosen->isValid())
        pick(QColorToColorValue(*chosen));
}

const QList<TColorPickerButton::NamedColor> &TColorPickerButton::standardColors()
{
    // The list is built once, on first use, and shared by every button.
    static const QList<NamedColor> colors = {
        {RGBToColor(0x00, 0x00, 0x00), "Black"},
        {RGBToColor(0x99, 0x33, 0x00), "Brown"},
        {RGBToColor(0x33, 0x33, 0x00), "Olive Green"},
        {RGBToColor(0x00, 0x33, 0x00), "Dark Green"},
        {RGBToColor(0x00, 0x33, 0x66), "Dark Teal"},
        {RGBToColor(0x00, 0x00, 0x80), "Dark Blue"},
        {RGBToColor(0x33, 0x33, 0x99), "Indigo"},
        {RGBToColor(0x33, 0x33, 0x33), "Gray-80%"},
        {RGBToColor(0x80, 0x00, 0x00), "Dark Red"},
        {RGBToColor(0xFF, 0x66, 0x00), "Orange"},
        {RGBToColor(0x80, 0x80, 0x00), "Dark Yellow"},
        {RGBToColor(0x00, 0x80, 0x00), "Green"},
        {RGBToColor(0x00, 0x80, 0x80), "Teal"},
        {RGBToColor(0x00, 0x00, 0xFF), "Blue"},
        {RGBToColor(0x66, 0x66, 0x99), "Blue-Gray"},
        {RGBToColor(0x80, 0x80, 0x80), "Gray-50%"},
        {RGBToColor(0xFF, 0x00, 0x00), "Red"},
        {RGBToColor(0xFF, 0x99, 0x00), "Light Orange"},
        {RGBToColor(0x99, 0xCC, 0x00), "Lime"},
        {RGBToColor(0x33, 0x99, 0x66), "Sea Green"},
        {RGBToColor(0x33, 0xCC, 0xCC), "Aqua"},
        {RGBToColor(0x33, 0x66, 0xFF), "Light Blue"},
        {RGBToColor(0x80, 0x00, 0x80), "Violet"},
        {RGBToColor(0x99, 0x99, 0x99), "Gray-40%"},
        {RGBToColor(0xFF, 0x00, 0xFF), "Pink"},
        {RGBToColor(0xFF, 0xCC, 0x00), "Gold"},
        {RGBToColor(0xFF, 0xFF, 0x00), "Yellow"},
        {RGBToColor(0x00, 0xFF, 0x00), "Bright Green"},
        {RGBToColor(0x00, 0xFF, 0xFF), "Turquoise"},
        {RGBToColor(0x00, 0xCC, 0xFF), "Sky Blue"},
        {RGBToColor(0x99, 0x33, 0x66), "Plum"},
        {RGBToColor(0xC0, 0xC0, 0xC0), "Gray-25%"},
        {RGBToColor(0xFF, 0x99, 0xCC), "Rose"},
        {RGBToColor(0xFF, 0xCC, 0x99), "Tan"},
        {RGBToColor(0xFF, 0xFF, 0x99), "Light Yellow"},
        {RGBToColor(0xCC, 0xFF, 0xCC), "Light Green"},
        {RGBToColor(0xCC, 0xFF, 0xFF), "Light Turquoise"},
        {RGBToColor(0x99, 0xCC, 0xFF), "Pale Blue"},
        {RGBToColor(0xCC, 0x99, 0xFF), "Lavender"},
        {RGBToColor(0xFF, 0xFF, 0xFF), "White"},
    };
    return colors;
}

const QList<TColorPickerButton::NamedColor> &TColorPickerButton::systemColorList()
{
    using namespace ColorValues;
    // These entries keep the symbolic system constants as their values, so a pick stores the
    // constant itself; only the swatch icon is resolved to RGB.
    static const QList<NamedColor> colors = {
        {ScrollBar, "Scroll Bar"},
        {Background, "Desktop"},
        {ActiveCaption, "Active Caption"},
        {InactiveCaption, "Inactive Caption"},
        {Menu, "Menu"},
        {Window, "Window"},
        {WindowFrame, "Window Frame"},
        {MenuText, "Menu Text"},
        {WindowText, "Window Text"},
        {CaptionText, "Caption Text"},
        {ActiveBorder, "Active Border"},
        {InactiveBorder, "Inactive Border"},
        {AppWorkSpace, "Application Workspace"},
        {Highlight, "Highlight"},
        {HighlightText, "Highlight Text"},
        {BtnFace, "Button Face"},
        {BtnShadow, "Button Shadow"},
        {GrayText, "Gray Text"},
        {BtnText, "Button Text"},
        {InactiveCaptionText, "Inactive Caption Text"},
        {BtnHighlight, "Button Highlight"},
        {DkShadow3D, "3D Dark Shadow"},
        {Light3D, "3D Light"},
        {InfoText, "Info Text"},
        {InfoBk, "Info Background"},
    };
    return colors;
}
