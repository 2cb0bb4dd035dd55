#pragma once
// The colour value that dialogs, designers and stored files share: a 32-bit number
// with red in the low byte, green in the second and blue in the third (so a plain
// colour is blue * 65536 + green * 256 + red). A negative value names a system colour
// (button face, window text, ...) whose red, green and blue come from the desktop's
// palette when the colour is used. Files such as colour schemes and menu designs keep
// these numbers, which is why it stays a plain integer.

#include <QColor>
#include <QtGlobal>

using ColorValue = qint32;

namespace ColorValues
{

// No colour chosen. It is not a system colour; its low bytes read as white.
inline constexpr ColorValue None = 0x1FFFFFFF;
// The control's own default colour.
inline constexpr ColorValue Default = 0x20000000;

inline constexpr ColorValue Black = 0x000000;
inline constexpr ColorValue White = 0xFFFFFF;
inline constexpr ColorValue Red = 0x0000FF;
inline constexpr ColorValue Blue = 0xFF0000;
inline constexpr ColorValue Purple = 0x800080;
inline constexpr ColorValue Silver = 0xC0C0C0;

// System colours: the high byte set, the low byte the colour's index.
inline constexpr ColorValue systemColor(int index)
{
    return ColorValue(0xFF000000u | quint32(index & 0xFF));
}
inline constexpr ColorValue ScrollBar = systemColor(0);
inline constexpr ColorValue Background = systemColor(1);
inline constexpr ColorValue ActiveCaption = systemColor(2);
inline constexpr ColorValue InactiveCaption = systemColor(3);
inline constexpr ColorValue Menu = systemColor(4);
inline constexpr ColorValue Window = systemColor(5);
inline constexpr ColorValue WindowFrame = systemColor(6);
inline constexpr ColorValue MenuText = systemColor(7);
inline constexpr ColorValue WindowText = systemColor(8);
inline constexpr ColorValue CaptionText = systemColor(9);
inline constexpr ColorValue ActiveBorder = systemColor(10);
inline constexpr ColorValue InactiveBorder = systemColor(11);
inline constexpr ColorValue AppWorkSpace = systemColor(12);
inline constexpr ColorValue Highlight = systemColor(13);
inline constexpr ColorValue HighlightText = systemColor(14);
inline constexpr ColorValue BtnFace = systemColor(15);
inline constexpr ColorValue BtnShadow = systemColor(16);
inline constexpr ColorValue GrayText = systemColor(17);
inline constexpr ColorValue BtnText = systemColor(18);
inline constexpr ColorValue InactiveCaptionText = systemColor(19);
inline constexpr ColorValue BtnHighlight = systemColor(20);
inline constexpr ColorValue DkShadow3D = systemColor(21);
inline constexpr ColorValue Light3D = systemColor(22);
inline constexpr ColorValue InfoText = systemColor(23);
inline constexpr ColorValue InfoBk = systemColor(24);
inline constexpr ColorValue HotLight = systemColor(26);
inline constexpr ColorValue GradientActiveCaption = systemColor(27);
inline constexpr ColorValue GradientInactiveCaption = systemColor(28);
inline constexpr ColorValue MenuHighlight = systemColor(29);
inline constexpr ColorValue MenuBar = systemColor(30);

} // namespace ColorValues

inline constexpr bool IsSystemColor(ColorValue color)
{
    return color < 0;
}

inline constexpr ColorValue RGBToColor(int red, int green, int blue)
{
    return ColorValue((quint32(blue & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(red & 0xFF));
}

// A system colour becomes the palette's current colour for its role (an index the
// palette has no role for reads as black); any other value comes back unchanged.
ColorValue ColorToRGB(ColorValue color);

// The channels of the resolved colour.
int ColorRed(ColorValue color);
int ColorGreen(ColorValue color);
int ColorBlue(ColorValue color);

// For widgets and the design view, which work with QColor. None and Default give an
// invalid QColor; an invalid QColor gives None.
QColor ColorValueToQColor(ColorValue color);
ColorValue QColorToColorValue(const QColor &color);
