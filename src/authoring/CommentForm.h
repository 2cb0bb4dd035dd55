#pragma once
// The comment dialog: the text of an HTML comment, starting from the selection.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;
class QsciScintilla;

class TfrmComment : public QDialog
{
public:
    explicit TfrmComment(QWidget *owner = nullptr);

    // The comment box's text (CR LF line breaks).
    QString commentText() const;
    void setCommentText(const QString &text);

    QsciScintilla *synEdit;
    QLabel *lblComments;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

private:
    void btnOKClick();
};

// On Cool, text becomes the comment ("<!-- " text " -->", trailing line breaks removed).
// Cancel leaves text as it came.
bool ExecuteCommentDialog(QString &text);
