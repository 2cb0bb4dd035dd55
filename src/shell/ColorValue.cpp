/*
 * Turns the shared integer colour values into red, green and blue, resolving system colours
 * through the current QPalette, and converts them to and from QColor. Each channel accessor
 * resolves the value first, so a system colour yields the palette's current channels rather than
 * its raw bits.
 */
#include "shell/ColorValue.h"

#include <QPalette>

namespace
{

QColor paletteColor(int index)
{
    // QPalette() is the application's palette when there is one.
    const QPalette palette;
    using R = QPalette::ColorRole;
    // The case numbers are the low byte of the ColorValues system constants, so BtnFace, index 15,
    // reads the Button role; an index with no case, such as 25, falls to black.
    switch (index) {
    case 0:
        return palette.color(R::Button);
    case 1:
        return palette.color(R::Window);
    case 2:
        return palette.color(QPalette::Active, R::Highlight);
    case 3:
        return palette.color(QPalette::Inactive, R::Highlight);
    case 4:
        return palette.color(R::Window);
    case 5:
        return palette.color(R::Base);
    case 6:
        return palette.color(R::Shadow);
    case 7:
        return palette.color(R::WindowText);
    case 8:
        return palette.color(R::Text);
    case 9:
        return palette.color(QPalette::Active, R::HighlightedText);
    case 10:
        return palette.color(R::Button);
    case 11:
        return palette.color(R::Button);
    case 12:
        return palette.color(R::Dark);
    case 13:
        return palette.color(R::Highlight);
    case 14:
        return palette.color(R::HighlightedText);
    case 15:
        return palette.color(R::Button);
    case 16:
        return palette.color(R::Mid);
    case 17:
        return palette.color(QPalette::Disabled, R::Text);
    case 18:
        return palette.color(R::ButtonText);
    case 19:
        return palette.color(QPalette::Inactive, R::HighlightedText);
    case 20:
        return palette.color(R::Light);
    case 21:
        return palette.color(R::Shadow);
    case 22:
        return palette.color(R::Midlight);
    case 23:
        return palette.color(R::ToolTipText);
    case 24:
        return palette.color(R::ToolTipBase);
    case 26:
        return palette.color(R::Link);
    case 27:
        return palette.color(QPalette::Active, R::Highlight);
    case 28:
        return palette.color(QPalette::Inactive, R::Highlight);
    case 29:
        return palette.color(R::Highlight);
    case 30:
        return palette.color(R::Window);
    default:
        return QColor(Qt::black);
    }
}

} // namespace

ColorValue ColorToRGB(ColorValue color)
{
    if (!IsSystemColor(color))
        return color;
    // Only the low byte selects the role: BtnFace is 0xFF00000F, which gives index 15. toRgb makes
    // the channels readable whatever colour spec the palette entry uses.
    const QColor c = paletteColor(color & 0xFF).toRgb();
    return RGBToColor(c.red(), c.green(), c.blue());
}

int ColorRed(ColorValue color)
{
    return ColorToRGB(color) & 0xFF;
}

int ColorGreen(ColorValue color)
{
    // For 0x00804020 this gives 0x40; red is 0x20 and blue 0x80.
    return (ColorToRGB(color) >> 8) & 0xFF;
}

int ColorBlue(ColorValue color)
{
    return (ColorToRGB(color) >> 16) & 0xFF;
}

QColor ColorValueToQColor(ColorValue color)
{
    // Checked before the channels because neither value is negative: without this they would pass
    // through ColorToRGB unchanged and come out as ordinary colours.
    if (color == ColorValues::None || color == ColorValues::Default)
        return QColor();
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

ColorValue QColorToColorValue(const QColor &color)
{
    // Alpha is dropped: only red, green and blue survive the conversion.
    if (!color.isValid())
        return ColorValues::None;
    const QColor rgb = color.toRgb();
    return RGBToColor(rgb.red(), rgb.green(), rgb.blue());
}
