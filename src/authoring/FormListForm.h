#pragma once
// The form-list dialog: a drop-down list, a group of radio buttons or a list box from a
// grid of item texts and values. The row holding the grid's cursor is the one selected
// or checked. Cool builds the texts (BuildFormList).

#include "authoring/FormMarkup.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

class TfrmFormList : public QDialog
{
public:
    explicit TfrmFormList(FormListKind kind, QWidget *owner = nullptr);

    FormListValues values() const;

    // Filled by Cool.
    QString StartText;
    QString EndText;

    QLineEdit *txtName;
    QTableWidget *grdItems;
    QPushButton *btnAdd;
    QGroupBox *grpAlignment;
    QList<QRadioButton *> alignmentOptions; // in FormListAlignments() order
    QCheckBox *chkMultiSelect;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

private:
    void btnOKClick();

    FormListKind m_kind;
};

// Runs the form-list dialog for the kind (0 drop-down list, 1 radio button group, 2 list
// box). On Cool: the start and end texts.
bool ExecuteFormList(int kind, QString &startText, QString &endText);
