#pragma once
// The designer's text dialog: a memo for a title, status or content text with line breaks.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class QBoxLayout;

// Rejects the dialog when Esc is released anywhere in it, as well as when it is pressed; an
// Esc that closed a window opened from it (a picker, a drop-down list) closes only that.
void cancelOnEscapeRelease(QDialog *dialog);
// The designer dialogs' foot: "OK" (default, accepts) and "Cancel" (rejects) at the right.
void addOkCancelRow(QDialog *dialog, QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel);

class TfrmEditText : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditText(QWidget *owner = nullptr);

    // Line breaks go in and come out as CR LF, the designer's form of a text's line breaks.
    void setText(const QString &text);
    QString text() const;

    QPlainTextEdit *memoText;
    QPushButton *btnOk;
    QPushButton *btnCancel;
};

// Shows the dialog on the text; true with the new text when confirmed.
bool EditTextDialog(QWidget *owner, QString &text);
