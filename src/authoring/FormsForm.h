#pragma once
// The form dialog: method, encoding type and action of a form element. Cool builds the
// start and end texts (BuildFormTags).

#include "authoring/FormMarkup.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfrmFormInsert : public QDialog
{
public:
    explicit TfrmFormInsert(QWidget *owner = nullptr);

    FormValues values() const;

    // Filled by Cool.
    QString StartText;
    QString EndText;

    QRadioButton *optPost;
    QRadioButton *optGet;
    QComboBox *cboMethod;
    QLineEdit *txtUrl;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QToolButton *btnHelp;
};

// Runs the form dialog with the action box preset. On Cool: the start and end texts.
bool ExecuteFormInsert(const QString &presetAction, QString &startText, QString &endText);
