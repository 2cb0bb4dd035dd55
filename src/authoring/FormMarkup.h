#pragma once
// What the form and form-list dialogs write. Names, values and the action are escaped
// for the attribute, the items' texts for element content.

#include "authoring/InsertMarkup.h"

#include <QList>
#include <QString>
#include <QStringList>

// ---- Form ---------------------------------------------------------------------------

// The encoding list's entries; "Other method" writes the multipart encoding.
QStringList FormEncodingItems();

struct FormValues {
    bool post = true;
    int encoding = -1; // index into FormEncodingItems(), -1 when none is selected
    QString action;
};

// The form's start and end, framed by comment lines; line breaks are LF.
TagMarkup BuildFormTags(const FormValues &values);

// ---- Form list ----------------------------------------------------------------------

enum class FormListKind { DropDown = 0, RadioGroup = 1, ListBox = 2 };

struct FormListAlignment {
    const char *caption;
    const char *objectName;
    const char *value; // empty for the default
};
// The alignment choices in the dialog's order; "Default" is FormListDefaultAlignment.
const QList<FormListAlignment> &FormListAlignments();
inline constexpr int FormListDefaultAlignment = 4;

QString FormListCaption(FormListKind kind);

struct FormListRow {
    QString item;
    QString value;
};

struct FormListValues {
    FormListKind kind = FormListKind::DropDown;
    QString name;
    int alignment = FormListDefaultAlignment;
    bool multiSelect = false;
    QList<FormListRow> rows;
    int currentRow = 0; // the row selected (lists) or checked (radio buttons)
};

// A select element (CR LF after each line, end text "</select>") or a group of radio
// inputs (end text empty).
TagMarkup BuildFormList(const FormListValues &values);
