#pragma once
// The link dialog: link text, address (with the history of addresses), target, tooltip
// title and an optional status-bar message. Cool builds the start tag from the values
// (LinkStartTag) and adds the address to the history.

#include "authoring/LinkMarkup.h"

#include <QDialog>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QsciScintilla;
class TURLLinks;

class TfrmLink : public QDialog
{
public:
    explicit TfrmLink(QWidget *owner = nullptr);

    // The history shown in the address box and extended by Cool; may be none.
    void setLinks(TURLLinks *links) { m_links = links; }
    // The active document's preview file, whose folder browsing starts from.
    void setDocumentFile(const QString &fileName) { m_documentFile = fileName; }

    // Loads the trimmed selection into the link-text box.
    void setLinkText(const QString &selection);
    // The box's text without trailing line breaks.
    QString linkText() const;

    LinkValues values() const;

    // Filled by Cool.
    QString StartTag;
    QString EndTag;

    QsciScintilla *synEdit;
    QComboBox *cboURL;
    QToolButton *btnBrowse;
    QComboBox *cboTarget;
    QLineEdit *txtTitle;
    QCheckBox *chkMessage;
    QLabel *lblMessage;
    QLineEdit *txtMessage;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void btnBrowseClick();
    void btnOKClick();

    TURLLinks *m_links = nullptr;
    QString m_documentFile;
    bool m_shown = false;
};

// Where the link dialog's browsing starts: the folder of the document's file when that
// file exists (a saved page), else the working folder.
QString LinkBrowseFolder(const QString &documentFile, const QString &workingFolder);
// The address of a chosen file relative to the start folder, without double quotes.
QString LinkBrowseURL(const QString &chosenFile, const QString &startFolder);

// The status-message check box enables its label and box; the box refuses quotes and
// shows the button-face colour while disabled.
void SetupStatusMessage(QCheckBox *check, QLabel *label, QLineEdit *message);

// The "Status Window Message:" box shared by the link and e-mail dialogs, with its
// check box wired by SetupStatusMessage, added to the layout.
struct StatusMessageGroup {
    QCheckBox *chkMessage = nullptr;
    QLabel *lblMessage = nullptr;
    QLineEdit *txtMessage = nullptr;
};
StatusMessageGroup AddStatusMessageGroup(QWidget *parent, QBoxLayout *layout);

// Runs the link dialog for the selection in linkText. On Cool: the start tag, the link
// text as edited and "</a>"; the address joins the links history of AppSettings.
bool InsertLinkDialog(QString &startTag, QString &linkText, QString &endTag,
                      const QString &documentFile = QString());
