#pragma once
// The Code Cleaner: the options dialog that runs tidy on a copy of the document, and
// the entry routine that hands back the cleaned text.
//
// Each run works in a folder of its own inside the private temporary folder, holding
// the text ("~clean.tmp", which tidy rewrites), the configuration ("clncnfg.dat") and
// tidy's log ("error.log"). tidy runs with that folder as working folder, without a
// shell, and is stopped when the user gives up or it runs past its time-out.

#include "sitetools/TidyOptions.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TProcess;

class TfrmTidy : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTidy(QWidget *owner = nullptr);
    ~TfrmTidy() override;

    // The folder of this run, holding the text to clean.
    void setRunFolder(const QString &folder) { m_folder = folder; }
    void setOptions(const CodeCleaner::Options &options);
    CodeCleaner::Options options() const;

    // After the dialog closed with OK: how tidy ended. A failure reason (it crashed or
    // ran past its time-out) means there is no exit code.
    quint32 exitCode() const { return m_exitCode; }
    QString failureReason() const { return m_failureReason; }
    bool isRunning() const;

    // The description box's text.
    QString description() const;

    QLabel *lblNote = nullptr;
    QLabel *lblHint = nullptr;
    QPlainTextEdit *txtDesc = nullptr;
    QTabWidget *pageControl = nullptr;
    QLineEdit *txtWrap = nullptr;
    QLineEdit *txtTabSize = nullptr;
    QLineEdit *txtIndent = nullptr;
    QLabel *lblIndentSpaces = nullptr;
    QCheckBox *chkWrapAttributes = nullptr;
    QCheckBox *chkWrapScriptLiterals = nullptr;
    QCheckBox *chkNumericEntities = nullptr;
    QCheckBox *chkQuoteMarks = nullptr;
    QCheckBox *chkQuoteNbsp = nullptr;
    QCheckBox *chkQuoteAmpersand = nullptr;
    QCheckBox *chkBreakBeforeBr = nullptr;
    QCheckBox *chkFixBackslash = nullptr;
    QCheckBox *chkUppercaseTags = nullptr;
    QCheckBox *chkUppercaseAttributes = nullptr;
    QCheckBox *chkClean = nullptr;
    QCheckBox *chkDropFontTags = nullptr;
    QCheckBox *chkFixBadComments = nullptr;
    QCheckBox *chkHideEndTags = nullptr;
    QCheckBox *chkIndentAttributes = nullptr;
    QRadioButton *rbIndentAuto = nullptr;
    QRadioButton *rbIndentYes = nullptr;
    QRadioButton *rbIndentNo = nullptr;
    QRadioButton *rbDocOmit = nullptr;
    QRadioButton *rbDocAuto = nullptr;
    QRadioButton *rbDocStrict = nullptr;
    QRadioButton *rbDocLoose = nullptr;
    QRadioButton *rbEncASCII = nullptr;
    QRadioButton *rbEncRaw = nullptr;
    QRadioButton *rbEncLatin1 = nullptr;
    QRadioButton *rbEncISO2022 = nullptr;
    QRadioButton *rbEncUTF8 = nullptr;
    QCheckBox *chkWrapAsp = nullptr;
    QCheckBox *chkWrapJste = nullptr;
    QCheckBox *chkWrapPhp = nullptr;
    QCheckBox *chkInputXml = nullptr;
    QCheckBox *chkOutputXml = nullptr;
    QCheckBox *chkAddXmlDecl = nullptr;
    QCheckBox *chkOutputXhtml = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    // "No Way!" and Escape: a running tidy is stopped first.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRun();
    void endRunState();
    void updateIndentControls();
    void describe(QWidget *widget, const QString &text);
    void clearsDescription(QWidget *widget);
    void setDescription(const QString &text);

    QString m_folder;
    QPointer<TProcess> m_process;
    bool m_cursorSet = false;
    quint32 m_exitCode = 0;
    QString m_failureReason;
    QHash<QObject *, QString> m_descriptions;
};

// Runs the dialog on the text. True only when tidy cleaned it: text then holds the
// cleaned text. documentEncoding (the document's own) picks the encoding choice the
// dialog starts with; fileName (the document's) tells whether the page is read as HTML
// or as XML, for the CDATA markers of XHTML output. tidy's diagnostics are shown in the
// log dialog; every failure is reported and leaves the text as it was.
bool ExecuteCodeCleaner(QString &text, const QString &documentEncoding = QString(),
                        const QString &fileName = QString());

namespace CodeCleaner
{
// The cleaner program: "tidy" from the path unless set otherwise (tests use this to
// run stand-ins); an empty program restores that.
QString Program();
void SetProgram(const QString &program);
// How long tidy may run, in milliseconds (60 s unless set otherwise).
int Timeout();
void SetTimeout(int milliseconds);
} // namespace CodeCleaner
