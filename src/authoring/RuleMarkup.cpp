/*
 * Supplies the rule dialog's list entries, turns its values into an hr tag, and computes where the
 * sample rule sits. Each list starts with "(Default)", so an entry's index doubles as its value.
 * Index n of the width list is n × 10 percent, and index n of the thickness list is n.
 */
#include "authoring/RuleMarkup.h"

#include "authoring/HTMLUtils.h"
#include "core/MarkupEscape.h"

namespace
{

const QString kDefault = QStringLiteral("(Default)");

// Writes number only on success and leaves it untouched otherwise.
bool isWholeNumber(const QString &text, int *number = nullptr)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && number)
        *number = value;
    return ok;
}

// For positive b this rounds toward negative infinity, unlike /. For example, floorDiv(-5, 2) =
// -((5 + 1) / 2) = -3; the negative case arises when the sample is wider than the group.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

QStringList RuleAlignItems()
{
    return {kDefault, QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
}

QStringList RuleWidthItems()
{
    QStringList items{kDefault};
    for (int p = 10; p <= 100; p += 10)
        items << QString::number(p) + QLatin1Char('%');
    return items;
}

QStringList RuleThicknessItems()
{
    QStringList items{kDefault};
    for (int n = 1; n <= 10; ++n)
        items << QString::number(n);
    return items;
}

QString BuildRuleTag(const RuleValues &values)
{
    QString tag = QStringLiteral("<hr");
    // "(Default)" or empty text writes no attribute, so the browser's own value applies.
    if (!values.align.isEmpty() && values.align != kDefault)
        tag += AttributeText(QStringLiteral("align"), values.align.toLower());
    if (values.percent) {
        if (!values.widthText.isEmpty() && values.widthText != kDefault)
            tag += AttributeText(QStringLiteral("width"), values.widthText.trimmed());
    } else {
        // In pixel mode the width attribute is always written from the pixel box.
        tag += AttributeText(QStringLiteral("width"), values.pixelText.trimmed());
    }
    if (!values.thicknessText.isEmpty() && values.thicknessText != kDefault)
        tag += AttributeText(QStringLiteral("size"), values.thicknessText);
    if (values.noShade)
        tag += QStringLiteral(" noshade");
    if (values.includeColor)
        tag += QStringLiteral(" color=\"") + ColorToHTML(values.color) + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

RuleSample RuleSampleGeometry(const RuleValues &values, int groupWidth, int previousWidth)
{
    RuleSample sample;
    sample.width = previousWidth;
    if (values.percent) {
        // Text not in the list, such as a typed "55%", gives -1 and, like "(Default)", a full
        // width. The group width is divided first, so 50% of a 350-pixel group is 50 × 3 = 150.
        const int entry = RuleWidthItems().indexOf(values.widthText);
        const int percent = entry >= 1 ? entry * 10 : 100;
        sample.width = percent * (groupWidth / 100);
    } else {
        int pixels = 0;
        if (!values.pixelText.trimmed().isEmpty() && isWholeNumber(values.pixelText, &pixels))
            sample.width = pixels;
    }

    const int thickness = RuleThicknessItems().indexOf(values.thicknessText);
    // "(Default)", "1" and any text outside the list all give the minimum height of 2.
    sample.height = thickness >= 2 ? thickness : 2;

    if (values.align == QLatin1String("Center"))
        sample.left = floorDiv(groupWidth - sample.width, 2);
    else if (values.align == QLatin1String("Right"))
        sample.left = groupWidth - sample.width - 10;
    else
        sample.left = 10;
    return sample;
}
