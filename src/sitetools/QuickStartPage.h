#pragma once
// The pages of the quick-start wizard as plain functions of its choices: the new page
// it opens (GenerateQuickPage) and the colour preview it shows (QuickPreviewPage).

#include "shell/ColorValue.h"

#include <QString>

struct QuickStartState {
    QString title;
    // The wizard's own defaults: white, black, blue, purple, red.
    ColorValue background = ColorValues::White;
    ColorValue text = ColorValues::Black;
    ColorValue link = ColorValues::Blue;
    ColorValue visited = RGBToColor(0x80, 0x00, 0x80);
    ColorValue active = ColorValues::Red;
    QString picture; // the picture box: a bare file name
    bool dontUnderline = false;
    bool hover = false;
    QString description;
    QString keywords;
    bool redirect = false;
    QString redirectSeconds = QStringLiteral("5");
    QString redirectUrl;
    bool customScrollbars = false;
    enum class Scrollbars { Basic, Flat, Shadow } scrollbarType = Scrollbars::Basic;
    ColorValue scrollbar = RGBToColor(0xD4, 0xD0, 0xC8);
    ColorValue arrow = ColorValues::Black;
    ColorValue border = RGBToColor(0x80, 0x80, 0x80);

    // From the program's settings.
    bool xhtml = false;      // DefaultToXHTML
    bool designMode = false; // StartDesignMode: the body gets an empty div to type into
};

// The page's five default colours back (the "(Default)" scheme).
void ApplyQuickStartDefaults(QuickStartState &state);

// The new page, CR LF line breaks.
QString GenerateQuickPage(const QuickStartState &state);

// The preview: the colours, the link styles and sample lines; the picture shown from
// pictureUrl (a file URL, empty for none).
QString QuickPreviewPage(const QuickStartState &state, const QString &pictureUrl);

// The meta tags' escaping: the attribute escaping, and ' as &#039;.
QString QuickMetaEscape(const QString &text);
