#pragma once
// The Flash dialog: a movie file, its size and looping; Cool is enabled while a file
// name is given. The markup comes from FlashObjectHTML.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmInsertFlash : public QDialog
{
public:
    explicit TfrmInsertFlash(QWidget *owner = nullptr);

    QString markup() const;

    QLineEdit *txtFileName;
    QToolButton *btnBrowse;
    QLineEdit *txtHeight;
    QLineEdit *txtWidth;
    QCheckBox *chkLoop;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    void btnBrowseClick();

    QString m_startFolder;
};

// Runs the Flash dialog. On Cool: the object markup as start text and an empty end text.
bool ExecuteFlashInsert(QString &startText, QString &endText);
