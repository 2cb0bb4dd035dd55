#pragma once
// What the horizontal rule dialog writes, and where its sample rule is drawn.

#include "shell/ColorValue.h"

#include <QString>
#include <QStringList>

struct RuleValues {
    QString align;         // the alignment list's text: "(Default)", "Left", "Center", "Right"
    bool percent = true;   // percent mode: widthText counts; pixel mode: pixelText
    QString widthText;     // the width list's text, as typed or chosen
    QString pixelText;     // the pixel box's text
    QString thicknessText; // the thickness list's text
    bool noShade = false;
    bool includeColor = false;
    ColorValue color = ColorValues::None;
};

QStringList RuleAlignItems();
QStringList RuleWidthItems();
QStringList RuleThicknessItems();

// "<hr" with align, width, size, noshade and color in this order, then ">".
QString BuildRuleTag(const RuleValues &values);

// Where the sample rule sits inside the example group (groupWidth wide). previousWidth is
// the sample's width so far, kept when the pixel box holds no whole number.
struct RuleSample {
    int width = 0;
    int height = 0;
    int left = 0;
    bool operator==(const RuleSample &) const = default;
};
RuleSample RuleSampleGeometry(const RuleValues &values, int groupWidth, int previousWidth);
