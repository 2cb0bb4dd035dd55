#pragma once
// The list dialog: lines typed, taken from the selection or imported from a text file
// become a bulleted, numbered or definition list, or bare list items (BuildList).

#include "authoring/FontMarkup.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfrmList : public QDialog
{
public:
    explicit TfrmList(QWidget *owner = nullptr);

    ListValues values() const;
    // Replaces the item box's lines by the file's; a file that cannot be read is named in
    // an error message and the box keeps its lines. False then.
    bool importFile(const QString &fileName);

    // Filled by Cool.
    QString ListText;

    QLabel *lblListHeader;
    QLineEdit *txtHeader;
    QPlainTextEdit *memList;
    QPushButton *btnImport;
    QRadioButton *optTypeBullet;
    QRadioButton *optTypeNum;
    QRadioButton *optTypeDef;
    QRadioButton *optTypeNone;
    QGroupBox *grpStyle;
    QRadioButton *optStyle1;
    QRadioButton *optStyle2;
    QRadioButton *optStyle3;
    QRadioButton *optStyle4;
    QRadioButton *optStyle5;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

private:
    ListType listType() const;
    void ListTypeChange();
    void btnImportClick();
    void btnOkClick();

    QList<QRadioButton *> m_styles;
};

// Runs the list dialog with a non-empty selection loaded into the item box. On Cool:
// the list as start text and an empty end text.
bool InsertListDialog(const QString &selection, QString &startText, QString &endText);
