#pragma once
// The anchor dialog: a name for a position in the page that links can jump to.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmInsertTarget : public QDialog
{
public:
    explicit TfrmInsertTarget(QWidget *owner = nullptr);

    QLineEdit *txtTarget;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QToolButton *btnHelp;
};

// On Cool: the start tag naming the anchor (the name as typed) and "</a>".
bool InsertTargetDialog(QString &startTag, QString &endTag);
