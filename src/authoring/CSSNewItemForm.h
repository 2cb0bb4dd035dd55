#pragma once
// The prompt for the name of a new style sheet class or ID. The caller sets the caption
// and both texts, runs it and reads txtNew after Cool.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCSSNewItem : public QDialog
{
public:
    explicit TfrmCSSNewItem(QWidget *owner = nullptr);

    QLabel *lblPrompt;
    QLabel *lblNote;
    QLineEdit *txtNew;
    QPushButton *btnOk;
    QPushButton *btnCancel;
};
