#pragma once
// The editor shell's small modal windows: the New document chooser, the
// notice before the visual editor takes a page, the snippets notice, the tip
// of the day, the two-choice prompt, the working-folder prompt, the name
// prompt for a saved bar layout and the missing-program prompt.
//
// Each entry routine creates its window, shows it modally, reads it and
// deletes it; no window keeps state beyond one run. Choices that are
// remembered go to the settings file at once.

#include "shell/HelpTopics.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QToolButton;
class QWidget;

// ---- New document chooser ------------------------------------------------

class TfrmNewDocument : public QDialog
{
    Q_OBJECT

public:
    // Results besides 0 (cancelled).
    enum Choice { QuickStart = 1, BlankPage = 2, FromTemplate = 3 };

    // rememberDocMode: the stored choice to skip the mode step.
    TfrmNewDocument(bool startDesignMode, bool rememberDocMode, QWidget *parent = nullptr);

    int choice() const { return m_choice; }
    bool designModeChosen() const { return m_designMode; }
    bool rememberChecked() const;
    void done(int r) override;

    QWidget *pnlStep1 = nullptr;
    QWidget *pnlStep2 = nullptr;
    QRadioButton *optModeDesign = nullptr;
    QRadioButton *optModeCoder = nullptr;
    QCheckBox *chkRemember = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnBack = nullptr;
    QToolButton *btnQuickStart = nullptr;
    QToolButton *btnBlankPage = nullptr;
    QToolButton *btnFromTemplate = nullptr;

signals:
    // Emitted when the window closes, with the state of "Remember my preference".
    void rememberChanged(bool remember);

private:
    void btnNextClick();
    void btnBackClick();
    void btnCancelClick();
    void pick(int choice);

    int m_choice = 0;
    bool m_designMode = false;
};

// 0 cancelled, 1 Quick Start wizard, 2 blank page, 3 new from template. On a
// choice, StartDesignMode takes the mode picked; [General] RememberDocMode is
// written when the window closes.
int RunNewDocument(QWidget *owner = nullptr);

// ---- Switch notice ---------------------------------------------------------

class TfrmSwitchAlert : public QDialog
{
    Q_OBJECT

public:
    // saveAs: saves the document under a chosen name; true when it was saved.
    TfrmSwitchAlert(bool switchSave, std::function<bool()> saveAs, QWidget *parent = nullptr);

    QLabel *lblPrompt = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *chkDontShowAgain = nullptr;

    static QString promptText(bool switchSave);

private:
    void btnOkClick();

    bool m_switchSave;
    std::function<bool()> m_saveAs;
};

// True to go on with the switch, false to cancel; doNotShow gets the state of
// "Do not show me this again" in every case. With the setting SwitchSave on,
// the user is first asked to save the page (saveAs).
bool ShowSwitchAlert(bool &doNotShow, const std::function<bool()> &saveAs, QWidget *owner = nullptr);

// ---- Snippets notice -------------------------------------------------------

class TfrmSnippetsAlert : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSnippetsAlert(QWidget *parent = nullptr);

    QLabel *lblNote = nullptr;
    QCheckBox *chkDontShowAgain = nullptr;
    QPushButton *btnOk = nullptr;
};

// The state of "Do not show me this again".
bool ShowSnippetsAlert(QWidget *owner = nullptr);

// ---- Tip of the day --------------------------------------------------------

class TfrmTipOfTheDay : public QDialog
{
    Q_OBJECT

public:
    // tipsFile: one tip per line; startIndex: the stored index of the next tip.
    TfrmTipOfTheDay(const QString &tipsFile, int startIndex, QWidget *parent = nullptr);

    int tipIndex() const { return m_index; }
    // The index to store for the next start (the tip after this one).
    int nextStartIndex() const;
    const QStringList &tips() const { return m_tips; }
    QString currentTip() const;

    QLabel *lblTip = nullptr;
    QPushButton *btnPrevious = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnClose = nullptr;
    QCheckBox *chkShowStartup = nullptr;

private:
    void showTip(int step);

    QStringList m_tips;
    int m_index = 0;
};

// The tips of a tips file: its lines, decoded as the editor decodes a file; a final line
// break starts no new tip.
QStringList TipLines(const QByteArray &fileBytes);
// The tip shown after a step (+1 next, -1 previous, 0 the tip at index itself) from index,
// wrapping at both ends; a tip of nothing but blanks is passed over in the direction of
// travel unless every tip is blank. Always an index inside the list (0 for an empty list).
int TipIndexAfter(const QStringList &tips, int index, int step);

// Shows the tips unless the setting ShowTipOfTheDay is off (forced shows them
// anyway); stores the index of the next tip and the start-up check box.
void ShowTipOfTheDay(bool forced, QWidget *owner = nullptr);
// The shipped tips file.
QString TipsFileName();

// ---- Two-choice prompt -----------------------------------------------------

class TfrmPromptChoice : public QDialog
{
    Q_OBJECT

public:
    // Modal results, as message boxes number them.
    enum Result { First = 6, Second = 7, Cancelled = 2 };

    explicit TfrmPromptChoice(QWidget *parent = nullptr);
    void reject() override;

    QLabel *lblPrompt = nullptr;
    QPushButton *btnOne = nullptr;
    QPushButton *btnTwo = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *chkDontShow = nullptr;
};

// Asks whether a dropped file (delayedDropFile) is to be linked or opened:
// 1 insert, 2 open, 0 otherwise.
int PromptInsertOrOpen(const QString &delayedDropFile, QWidget *owner = nullptr);

// ---- Working-folder prompt -------------------------------------------------

class TfrmWorkingPrompt : public QDialog
{
    Q_OBJECT

public:
    enum Result { Yes = 6, No = 7, Cancelled = 2 };
    using FolderChooser = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;

    explicit TfrmWorkingPrompt(QWidget *parent = nullptr);
    void reject() override;

    // 1: a file outside the working folder is inserted; 2: a file is saved outside it.
    void SetPromptType(int type);
    int promptType() const { return m_type; }
    HelpTopic helpTopic() const;
    // Replaces the folder dialog (tests).
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

    QLabel *lblPrompt = nullptr;
    QLabel *statWorking = nullptr;
    QLabel *lblQuestion = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btnHelp = nullptr;
    QCheckBox *chkDontAsk = nullptr;

signals:
    // The help button and F1, with this prompt's topic page (after the help opener ran).
    void helpRequested(HelpTopic topic);

private:
    void btnBrowseClick();

    int m_type = 1;
    FolderChooser m_chooser;
};

// ---- Bar layout name prompt ------------------------------------------------

class TfrmToolbarCustomize : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmToolbarCustomize(const QString &name, QWidget *parent = nullptr);

    // The typed name without the characters a file name cannot hold.
    QString cleanedName() const;

    QLabel *lblText = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

signals:
    void helpRequested(HelpTopic topic);
};

// True on "Cool", with the cleaned name; a cancel empties the name.
bool AskBarLayoutName(QString &name, QWidget *owner = nullptr);

// Where the help buttons send their topic (the help opener by default).
// Returns the previous one; tests put a recorder here.
using HelpOpener = std::function<void(HelpTopic topic)>;
HelpOpener SetSmallPromptsHelpOpener(HelpOpener opener);

// ---- Missing-program prompt ------------------------------------------------

class TfrmAskAboutApp : public QDialog
{
    Q_OBJECT

public:
    enum Result { Other = 0, Closed = 1, GoGetIt = 2, FindIt = 3 };

    TfrmAskAboutApp(const QString &programName, const QString &location, QWidget *parent = nullptr);
    void reject() override;

    QLabel *lblPrompt1 = nullptr;
    QLabel *lblPrompt2 = nullptr;
    QPushButton *btnGetIt = nullptr;
    QPushButton *btnFindIt = nullptr;
};

// 2 "Go Get It !", 3 "Find It ...", 1 the window was closed, 0 otherwise.
int AskAboutMissingProgram(const QString &programName, const QString &location, QWidget *owner = nullptr);
