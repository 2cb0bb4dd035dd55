/*
 * Turns the form and form-list dialogs' values into start and end markup texts, and supplies the
 * fixed choice lists those dialogs show. BuildFormTags writes a form element framed by comment
 * lines. BuildFormList writes either a group of radio inputs or a select element, depending on the
 * list kind. It looks up the align value in the same alignment table the dialog builds its radio
 * buttons from.
 */
#include "authoring/FormMarkup.h"

#include "core/MarkupEscape.h"
#include "core/StringUtils.h"

namespace
{

QString attribute(const char *name, const QString &value)
{
    return AttributeText(QLatin1String(name), value);
}

} // namespace

QStringList FormEncodingItems()
{
    return {QStringLiteral("No Method used"), QStringLiteral("application/x-www-form-urlencoded"),
            QStringLiteral("Other method")};
}

TagMarkup BuildFormTags(const FormValues &values)
{
    QString start = QStringLiteral("<!-- Start of FORM -->\n<form method=\"") +
                    (values.post ? QStringLiteral("POST") : QStringLiteral("GET")) + QLatin1Char('"');
    // Index 0 ("No Method used") and -1 (nothing chosen) write no enctype; index 2, captioned
    // "Other method", writes the multipart encoding.
    if (values.encoding == 1)
        start += attribute("enctype", QStringLiteral("application/x-www-form-urlencoded"));
    else if (values.encoding == 2)
        start += attribute("enctype", QStringLiteral("multipart/form-data"));
    // The action attribute is written even when its text is empty.
    start += attribute("action", values.action) + QStringLiteral(">\n");
    return {start, QStringLiteral("\n</form>\n<!-- End of FORM -->")};
}

const QList<FormListAlignment> &FormListAlignments()
{
    // Built once on the first call. Index 4, Default, has an empty value, so BuildFormList writes
    // no align for it.
    static const QList<FormListAlignment> alignments = {
        {"Left", "optLeft", "left"},
        {"Text Top", "optTextTop", "texttop"},
        {"BaseLine", "optBaseLine", "baseline"},
        {"Top", "optTop", "top"},
        {"Default", "optDefault", ""},
        {"Bottom", "optBottom", "bottom"},
        {"Right", "OptRight", "right"},
        {"Absmiddle", "optAbsmiddle", "absmiddle"},
        {"Absbottom", "optAbsbottom", "absbottom"},
    };
    return alignments;
}

QString FormListCaption(FormListKind kind)
{
    switch (kind) {
    case FormListKind::DropDown:
        return QStringLiteral("Insert Drop Down List (ComboBox)");
    case FormListKind::RadioGroup:
        return QStringLiteral("Insert Radio Button Group");
    case FormListKind::ListBox:
        return QStringLiteral("Insert Listbox");
    }
    // Reached only for a value outside the three enumerators, such as an out-of-range cast from
    // int.
    return QString();
}

TagMarkup BuildFormList(const FormListValues &values)
{
    if (values.kind == FormListKind::RadioGroup) {
        QString inputs;
        for (int i = 0; i < values.rows.size(); ++i) {
            inputs += QStringLiteral("<input") + attribute("name", values.name) + QStringLiteral(" type=\"radio\"");
            // Only the row at currentRow is checked; a currentRow outside the rows, such as -1,
            // checks none.
            if (i == values.currentRow)
                inputs += QStringLiteral(" checked");
            inputs += attribute("value", values.rows.at(i).value) + QLatin1Char('>') +
                      EscapeTextValue(values.rows.at(i).item) + QStringLiteral("<br>") + kCrLf;
        }
        return {inputs, QString()};
    }

    QString start = QStringLiteral("<select") + attribute("name", values.name);
    const QList<FormListAlignment> &alignments = FormListAlignments();
    // The range test and the empty-value test both guard the lookup, so an index of 4 (Default) or
    // -1 writes no align attribute.
    if (values.alignment >= 0 && values.alignment < alignments.size() && *alignments.at(values.alignment).value)
        start += attribute("align", QLatin1String(alignments.at(values.alignment).value));
    if (values.kind == FormListKind::ListBox) {
        if (values.multiSelect)
            start += QStringLiteral(" multiple");
        // The visible size equals the row count, e.g. three rows give size "3"; a drop-down gets
        // neither multiple nor size.
        start += attribute("size", QString::number(values.rows.size()));
    }
    start += QLatin1Char('>') + kCrLf;
    for (int i = 0; i < values.rows.size(); ++i) {
        // Options are indented two spaces, and the selected one follows the same currentRow rule
        // as the radio inputs.
        start += i == values.currentRow ? QStringLiteral("  <option selected") : QStringLiteral("  <option");
        start += attribute("value", values.rows.at(i).value) + QLatin1Char('>') +
                 EscapeTextValue(values.rows.at(i).item) + QStringLiteral("</option>") + kCrLf;
    }
    return {start, QStringLiteral("</select>")};
}
