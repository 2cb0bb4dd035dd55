#pragma once
// The e-mail link dialog: link text, address, optional subject and status-bar message.

#include "authoring/LinkMarkup.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QsciScintilla;

class TfrmEmail : public QDialog
{
public:
    explicit TfrmEmail(QWidget *owner = nullptr);

    void setLinkText(const QString &selection);
    QString linkText() const;
    EmailValues values() const;

    // Filled by Cool.
    QString StartTag;
    QString EndTag;

    QsciScintilla *synEdit;
    QLineEdit *txtEmail;
    QLineEdit *txtSubject;
    QCheckBox *chkMessage;
    QLabel *lblMessage;
    QLineEdit *txtMessage;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOKClick();
    bool m_shown = false;
};

// On Cool: the mailto start tag, the link text as edited and "</a>".
bool InsertEmailDialog(QString &startTag, QString &linkText, QString &endTag);
