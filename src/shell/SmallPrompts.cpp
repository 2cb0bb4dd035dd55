/*
 * Builds the program's small modal prompts and the free functions that run them. Each runner wraps
 * a new dialog in a FormHolder and calls exec. It reads results and checkbox states only while
 * form.get() still gives the dialog, and turns the dialog's result code into a plain return value.
 * Settings are read before a dialog is built and written back after it closes. Help buttons and F1
 * in these dialogs go through one shared help opener, which can be replaced.
 */
#include "shell/SmallPrompts.h"

#include "core/GeneralHelpers.h"
#include "core/PathNames.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "shell/DialogOwner.h"
#include "shell/EditorSettings.h"
#include "shell/FileDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The dialogs' accept and cancel captions.
const QString kCool = QStringLiteral("Cool");
const QString kNoWay = QStringLiteral("No Way!");

// Auto-default is turned off so that only the button given setDefault(true) answers Enter, not
// whichever push button has focus.
QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Plain text format keeps paths and prompt text shown literally, never read as rich text; word
// wrap lets long prompts grow downward instead of widening the dialog.
QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QCheckBox *makeCheck(const QString &name, const QString &text, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

// One opener shared by every help button here, built on first use as a call to ShowHelp and
// swapped by SetSmallPromptsHelpOpener. The help connections look it up at the moment of the
// request, so a swap also reaches dialogs already open.
HelpOpener &helpOpener()
{
    static HelpOpener opener = [](HelpTopic topic) { ShowHelp(topic); };
    return opener;
}

} // namespace

// ---- New document chooser ------------------------------------------------

TfrmNewDocument::TfrmNewDocument(bool startDesignMode, bool rememberDocMode, QWidget *parent) : QDialog(parent)
{
    // Two pages share one dialog: step 1 picks Visual or Code mode, step 2 picks how the document
    // starts; a picture button passes its result value to pick, which accepts the dialog.
    setObjectName(QStringLiteral("frmNewDocument"));
    setWindowTitle(QStringLiteral("New"));
    resize(332, 212);

    pnlStep1 = new QWidget(this);
    pnlStep1->setObjectName(QStringLiteral("pnlStep1"));
    auto *step1 = new QVBoxLayout(pnlStep1);
    step1->addWidget(
        makeLabel(QStringLiteral("lblStep1"), QStringLiteral("Select the Initial Document Mode"), pnlStep1));
    // A single & marks the accelerator letter, while && in the next caption shows one literal
    // ampersand.
    optModeDesign = new QRadioButton(QStringLiteral("&Visual Editor (WYSIWYG Drag and Drop)"), pnlStep1);
    optModeDesign->setObjectName(QStringLiteral("optModeDesign"));
    optModeCoder = new QRadioButton(QStringLiteral("&Code Editor (See && Work with the HTML)"), pnlStep1);
    optModeCoder->setObjectName(QStringLiteral("optModeCoder"));
    optModeDesign->setChecked(startDesignMode);
    optModeCoder->setChecked(!startDesignMode);
    chkRemember = makeCheck(QStringLiteral("chkRemember"), QStringLiteral("&Remember my preference"), pnlStep1);
    step1->addWidget(optModeDesign);
    step1->addWidget(optModeCoder);
    step1->addStretch();
    step1->addWidget(chkRemember);

    pnlStep2 = new QWidget(this);
    pnlStep2->setObjectName(QStringLiteral("pnlStep2"));
    auto *step2 = new QHBoxLayout(pnlStep2);
    // Each start choice is a large tool button whose click hands its own result value (QuickStart,
    // BlankPage or FromTemplate) to pick.
    auto picture = [this](const QString &name, const QString &hint, QStyle::StandardPixmap icon, int result) {
        auto *b = new QToolButton(pnlStep2);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setText(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(48, 48));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, result] { pick(result); });
        return b;
    };
    btnQuickStart = picture(QStringLiteral("btnQuickStart"), QStringLiteral("Quick Start Wizard"),
                            QStyle::SP_FileDialogDetailedView, QuickStart);
    btnBlankPage =
        picture(QStringLiteral("btnBlankPage"), QStringLiteral("Blank HTML File"), QStyle::SP_FileIcon, BlankPage);
    btnFromTemplate = picture(QStringLiteral("btnFromTemplate"), QStringLiteral("New from Template"),
                              QStyle::SP_DirOpenIcon, FromTemplate);
    step2->addWidget(btnQuickStart);
    step2->addWidget(btnBlankPage);
    step2->addWidget(btnFromTemplate);
    // Step 2 starts hidden; btnNextClick swaps the two pages.
    pnlStep2->hide();

    btnBack = makeButton(QStringLiteral("btnBack"), QStringLiteral("<-Back"), this);
    btnBack->setEnabled(false);
    btnBack->hide(); // never shown
    btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnNext = makeButton(QStringLiteral("btnNext"), QStringLiteral("Continue->"), this);
    btnNext->setDefault(true);
    connect(btnNext, &QPushButton::clicked, this, &TfrmNewDocument::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TfrmNewDocument::btnBackClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNewDocument::btnCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pnlStep1);
    main->addWidget(pnlStep2);
    main->addLayout(buttons);

    // With the preference remembered, the checkbox starts ticked and btnNextClick runs inside the
    // constructor, so the dialog is already on step 2 when exec shows it.
    if (rememberDocMode) {
        chkRemember->setChecked(true);
        btnNext->hide();
        // Cancel takes Continue's place, then the mode step is passed at once.
        buttons->removeWidget(btnCancel);
        buttons->insertWidget(buttons->indexOf(btnNext), btnCancel);
        btnNextClick();
    }
}

bool TfrmNewDocument::rememberChecked() const
{
    return chkRemember->isChecked();
}

// Hides Next and Cancel as well as step 1, so on step 2 the dialog ends by a picture button or by
// closing the window, which reaches done with a non-accepted result.
void TfrmNewDocument::btnNextClick()
{
    pnlStep1->hide();
    pnlStep2->show();
    btnBack->setEnabled(true);
    btnNext->setEnabled(false);
    btnNext->hide();
    btnCancel->hide();
}

void TfrmNewDocument::btnBackClick()
{
    pnlStep2->hide();
    pnlStep1->show();
    btnBack->setEnabled(false);
    btnNext->setEnabled(true);
}

// m_choice 0 stands for no document; RunNewDocument returns 0 for it.
void TfrmNewDocument::btnCancelClick()
{
    m_choice = 0;
    reject();
}

// The mode is read at the moment a picture is clicked, so whatever radio button is checked then is
// the mode reported.
void TfrmNewDocument::pick(int choice)
{
    m_designMode = optModeDesign->isChecked();
    m_choice = choice;
    accept();
}

// Every way of closing passes here. A result other than Accepted clears m_choice. The remember
// box's state is emitted on each close, cancel included, so the stored preference follows the box
// whatever the outcome. Example: ticking Remember and then pressing Escape still emits
// rememberChanged(true).
void TfrmNewDocument::done(int r)
{
    if (r != QDialog::Accepted)
        m_choice = 0;
    emit rememberChanged(chkRemember->isChecked());
    QDialog::done(r);
}

// Returns the picked result value and stores the chosen mode in StartDesignMode; on cancel, close
// or no pick it returns 0 and leaves StartDesignMode unchanged.
int RunNewDocument(QWidget *owner)
{
    FormHolder<TfrmNewDocument> form(
        new TfrmNewDocument(StartDesignMode, SettingsKeys::RememberDocMode.read(IniFileName), owner));
    // Connected before exec because done emits rememberChanged while the dialog closes; a
    // connection made after exec would miss it.
    QObject::connect(form.get(), &TfrmNewDocument::rememberChanged, form.get(),
                     [](bool remember) { SettingsKeys::RememberDocMode.write(IniFileName, remember); });
    const int modal = form->exec();
    // The choice counts only when the dialog still exists, was accepted and a picture set a
    // non-zero choice.
    if (!form.get() || modal != QDialog::Accepted || form->choice() == 0)
        return 0;
    StartDesignMode = form->designModeChosen();
    return form->choice();
}

// ---- Switch notice ---------------------------------------------------------

QString TfrmSwitchAlert::promptText(bool switchSave)
{
    // A fixed first paragraph plus a second one chosen by switchSave: with it the user is told a
    // save prompt follows, without it saving is only advised.
    const QString first = QStringLiteral(
        "When switching between Editors your code may be modified to optimize drag and drop features.\n\n");
    if (switchSave)
        return first +
               QStringLiteral("When you click \"Save & Continue\" you will be asked to save your current page.\n"
                              "This will protect your work and backup what you have already done.");
    return first + QStringLiteral("It is recommended that you save your work before switching to Design mode.\n"
                                  "This will protect your work and backup what you have already done.");
}

// saveAs is kept to run when OK is clicked in save mode; the OK caption names the save only in
// that mode.
TfrmSwitchAlert::TfrmSwitchAlert(bool switchSave, std::function<bool()> saveAs, QWidget *parent)
    : QDialog(parent), m_switchSave(switchSave), m_saveAs(std::move(saveAs))
{
    setObjectName(QStringLiteral("frmSwitchAlert"));
    setWindowTitle(QStringLiteral("Please Note"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgPicture"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    lblPrompt = makeLabel(QStringLiteral("lblPrompt"), promptText(switchSave), this);
    btnOk = makeButton(QStringLiteral("btnOk"),
                       switchSave ? QStringLiteral("Save && Continue") : QStringLiteral("Continue"), this);
    btnOk->setDefault(true);
    btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    chkDontShowAgain = makeCheck(QStringLiteral("chkDontShowAgain"), QStringLiteral("Do not show me this again"), this);
    // Hidden here; ShowSwitchAlert shows it, so the box appears only when the notice is run
    // through that function.
    chkDontShowAgain->hide();
    connect(btnOk, &QPushButton::clicked, this, &TfrmSwitchAlert::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(lblPrompt, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkDontShowAgain);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(bottom);
}

// In save mode the dialog is accepted only when saveAs is set and returns true. A missing saveAs
// or a save returning false rejects, so the caller sees the switch refused. Without save mode, OK
// accepts at once.
void TfrmSwitchAlert::btnOkClick()
{
    if (!m_switchSave || (m_saveAs && m_saveAs()))
        accept();
    else
        reject();
}

// Takes SwitchSave from AppSettings when it exists, else the setting's default. doNotShow is
// written on every return, cancel included, and is false once the holder no longer has the dialog.
bool ShowSwitchAlert(bool &doNotShow, const std::function<bool()> &saveAs, QWidget *owner)
{
    const bool switchSave = AppSettings ? AppSettings->SwitchSave() : SettingsKeys::SwitchSave.defaultValue;
    FormHolder<TfrmSwitchAlert> form(new TfrmSwitchAlert(switchSave, saveAs, owner));
    form->chkDontShowAgain->show();
    const bool goOn = form->exec() == QDialog::Accepted;
    doNotShow = form.get() && form->chkDontShowAgain->isChecked();
    return goOn;
}

// ---- Snippets notice -------------------------------------------------------

TfrmSnippetsAlert::TfrmSnippetsAlert(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSnippetsAlert"));
    setWindowTitle(QStringLiteral("Snippets Note"));
    lblNote = makeLabel(QStringLiteral("lblNote"),
                        QStringLiteral("Snippets are your own saved code.  Here you can add your own JavaScripts or  "
                                       "HTML to speed along common tasks or save bits of code to use later in your web "
                                       "pages."),
                        this);
    chkDontShowAgain = makeCheck(QStringLiteral("chkDontShowAgain"), QStringLiteral("Do not show me this again"), this);
    btnOk = makeButton(QStringLiteral("btnOk"), QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkDontShowAgain);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblNote);
    main->addLayout(bottom);
}

// OK and closing both just end the notice; the result of exec is ignored, and only the
// don't-show-again box is returned.
bool ShowSnippetsAlert(QWidget *owner)
{
    FormHolder<TfrmSnippetsAlert> form(new TfrmSnippetsAlert(owner));
    form->exec();
    return form.get() && form->chkDontShowAgain->isChecked();
}

// ---- Tip of the day --------------------------------------------------------

TfrmTipOfTheDay::TfrmTipOfTheDay(const QString &tipsFile, int startIndex, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTipOfTheDay"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    // A missing or unreadable file gives one message line as the only tip, and an empty file gives
    // one empty tip, so m_tips is never empty and m_index always has an entry to show.
    QFile file(tipsFile);
    if (file.open(QIODevice::ReadOnly)) {
        m_tips = TipLines(file.readAll());
        if (m_tips.isEmpty())
            m_tips.append(QString()); // an empty file shows one empty tip
    } else {
        m_tips = QStringList{QStringLiteral("Tips.dat file missing!")};
    }

    auto *page = makeLabel(QStringLiteral("lblPage"), QStringLiteral("Tip of the Day"), this);
    QFont bold = page->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    page->setFont(bold);
    lblTip = makeLabel(QStringLiteral("lblTip"), QString(), this);
    lblTip->setMinimumSize(360, 120);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTip->setMargin(12);
    lblTip->setStyleSheet(QStringLiteral(
        "QLabel { color: black; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #87CEEB, stop:1 white); }"));
    btnPrevious = makeButton(QStringLiteral("btnPrevious"), QStringLiteral("Previous"), this);
    btnNext = makeButton(QStringLiteral("btnNext"), QStringLiteral("Next"), this);
    btnClose = makeButton(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    btnClose->setDefault(true);
    chkShowStartup =
        makeCheck(QStringLiteral("chkShowStartup"), QStringLiteral("Show Tip of the Day at Startup"), this);
    chkShowStartup->setChecked(true);
    connect(btnNext, &QPushButton::clicked, this, [this] { showTip(+1); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { showTip(-1); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkShowStartup);
    buttons->addStretch();
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnClose);
    auto *main = new QVBoxLayout(this);
    main->addWidget(page);
    main->addWidget(lblTip, 1);
    main->addLayout(buttons);

    // A stored index outside the list, such as 7 with 5 tips or -1, starts at tip 0. showTip(0)
    // then moves forward past blank lines, so the first tip shown is blank only when every line
    // is.
    m_index = (startIndex >= 0 && startIndex < m_tips.size()) ? startIndex : 0;
    showTip(0);
}

void TfrmTipOfTheDay::showTip(int step)
{
    // Step 0 keeps the current tip unless it is blank; +1 and -1 move to the next or previous
    // non-blank tip, wrapping round the list.
    m_index = TipIndexAfter(m_tips, m_index, step);
    lblTip->setText(m_tips.at(m_index));
}

// Decodes the file's bytes with TextCodec::textOfFile and splits the text with TextLines.
QStringList TipLines(const QByteArray &fileBytes)
{
    return TextLines(TextCodec::textOfFile(fileBytes));
}

// Moves step places round the list, wrapping at both ends, then skips blank or whitespace-only
// lines one place at a time in the direction of step (forward for 0). Example: 4 tips with tip 0
// blank, index 3, step +1 gives wrap(4) = 0, which is blank, so 1 is returned. The guard stops
// after count moves, so a list of only blank lines returns a blank index instead of looping
// forever.
int TipIndexAfter(const QStringList &tips, int index, int step)
{
    const qint64 count = tips.size();
    if (count == 0)
        return 0;
    // C++ % keeps the sign of its left side, so adding count and taking % again maps negatives
    // into 0..count-1: with 4 tips, wrap(-1) = ((-1 % 4) + 4) % 4 = 3. qint64 keeps index + step
    // from overflowing int.
    auto wrap = [count](qint64 i) { return int(((i % count) + count) % count); };
    int at = wrap(qint64(index) + step);
    // An empty line is passed over in the direction of travel.
    const int direction = step < 0 ? -1 : 1;
    for (qint64 guard = 0; guard < count && tips.at(at).trimmed().isEmpty(); ++guard)
        at = wrap(qint64(at) + direction);
    return at;
}

QString TfrmTipOfTheDay::currentTip() const
{
    return m_tips.at(m_index);
}

// The index after the shown tip, wrapping to 0 after the last; with 5 tips and m_index 4 it gives
// 0. Blank lines are not skipped here; the constructor's showTip(0) skips them on the next start.
int TfrmTipOfTheDay::nextStartIndex() const
{
    return m_index + 1 >= m_tips.size() ? 0 : m_index + 1;
}

QString TipsFileName()
{
    // The shipped tips are a default: copied into the program folder when it has none, so
    // that the tips read are the user's own file, which may hold tips of their own.
    AppPaths::seedDefaults({QStringLiteral("tips.dat")});
    return AppPaths::programFolder() + QStringLiteral("/tips.dat");
}

// forced shows the dialog even when tips at startup are turned off in the settings.
void ShowTipOfTheDay(bool forced, QWidget *owner)
{
    const bool enabled = AppSettings ? AppSettings->ShowTipOfTheDay() : SettingsKeys::ShowTipOfTheDay.defaultValue;
    if (!forced && !enabled)
        return;
    try {
        FormHolder<TfrmTipOfTheDay> form(
            new TfrmTipOfTheDay(TipsFileName(), SettingsKeys::TipOfTheDayNum.read(IniFileName), owner));
        form->exec();
        if (!form.get())
            return;
        // The next start index and the startup box are saved after any way of closing; without
        // AppSettings the box's state is dropped.
        SettingsKeys::TipOfTheDayNum.write(IniFileName, form->nextStartIndex());
        if (AppSettings)
            AppSettings->setShowTipOfTheDay(form->chkShowStartup->isChecked());
    } catch (...) {
        // The tip is a courtesy: whatever goes wrong here must not stop the program.
    }
}

// ---- Two-choice prompt -----------------------------------------------------

TfrmPromptChoice::TfrmPromptChoice(QWidget *parent) : QDialog(parent)
{
    // A general prompt with two answers: the caller fills the text and both captions, and exec
    // returns First, Second or Cancelled according to the button pressed.
    setObjectName(QStringLiteral("frmPromptChoice"));
    lblPrompt = makeLabel(QStringLiteral("lblPrompt"), QString(), this);
    btnOne = makeButton(QStringLiteral("btnOne"), QString(), this);
    btnOne->setDefault(true);
    btnTwo = makeButton(QStringLiteral("btnTwo"), QString(), this);
    btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    chkDontShow = makeCheck(QStringLiteral("chkDontShow"), QStringLiteral("Don't ask this again."), this);
    chkDontShow->hide();
    connect(btnOne, &QPushButton::clicked, this, [this] { done(First); });
    connect(btnTwo, &QPushButton::clicked, this, [this] { done(Second); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkDontShow);
    buttons->addStretch();
    buttons->addWidget(btnOne);
    buttons->addWidget(btnTwo);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblPrompt, 1);
    main->addLayout(buttons);
}

// Escape and the window's close button go through reject, so they give the same Cancelled result
// as the Cancel button.
void TfrmPromptChoice::reject()
{
    done(Cancelled);
}

// Maps the dialog's result to 1 for Insert, 2 for Open and 0 for Cancel, Escape or any other
// result.
int PromptInsertOrOpen(const QString &delayedDropFile, QWidget *owner)
{
    FormHolder<TfrmPromptChoice> form(new TfrmPromptChoice(owner));
    // Only the height is set; the width stays whatever the dialog already had.
    form->resize(form->width(), 150);
    form->setWindowTitle(QStringLiteral("Select Insert or Open"));
    form->lblPrompt->setText(
        QStringLiteral("Would you like to insert the following file as a link or open it for editing?\n\n") +
        delayedDropFile);
    form->btnOne->setText(QStringLiteral("Insert"));
    form->btnTwo->setText(QStringLiteral("Open"));
    switch (form->exec()) {
    case TfrmPromptChoice::First:
        return 1;
    case TfrmPromptChoice::Second:
        return 2;
    default:
        return 0;
    }
}

// ---- Working-folder prompt -------------------------------------------------

TfrmWorkingPrompt::TfrmWorkingPrompt(QWidget *parent) : QDialog(parent)
{
    // Asks whether a file outside the working folder should be copied or saved there; exec returns
    // Yes, No or Cancelled, and Browse can change WorkingFolder before the answer is given.
    setObjectName(QStringLiteral("frmWorkingPrompt"));
    setWindowTitle(AppTitle);
    lblPrompt = makeLabel(QStringLiteral("lblPrompt"), QString(), this);
    auto *lblWorking = makeLabel(QStringLiteral("lblWorking"), QStringLiteral("Your Working Folder is:"), this);
    statWorking = makeLabel(QStringLiteral("statWorking"), CurrentWorkingFolder(), this);
    statWorking->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statWorking->setWordWrap(false);
    btnBrowse = makeButton(QStringLiteral("btnBrowse"), QStringLiteral("..."), this);
    btnBrowse->setToolTip(QStringLiteral("Browse for Working Folder"));
    auto *lblChange =
        makeLabel(QStringLiteral("lblChange"),
                  QStringLiteral("You can change the Working Folder by clicking the browse button."), this);
    lblQuestion = makeLabel(QStringLiteral("lblQuestion"), QString(), this);
    btnYes = makeButton(QStringLiteral("btnYes"), QStringLiteral("&Yes"), this);
    btnYes->setDefault(true);
    btnNo = makeButton(QStringLiteral("btnNo"), QStringLiteral("&No"), this);
    btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnHelp = makeButton(QStringLiteral("btnHelp"), QStringLiteral("Help"), this);
    chkDontAsk = makeCheck(QStringLiteral("chkDontAsk"),
                           QStringLiteral("Don't ask me this again. (Re-enable via Preferences)"), this);
    connect(btnYes, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(btnNo, &QPushButton::clicked, this, [this] { done(No); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmWorkingPrompt::btnBrowseClick);
    connect(this, &TfrmWorkingPrompt::helpRequested, this, [](HelpTopic topic) { helpOpener()(topic); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { emit helpRequested(helpTopic()); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { emit helpRequested(helpTopic()); });

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(statWorking, 1);
    folderRow->addWidget(btnBrowse);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblPrompt);
    main->addWidget(lblWorking);
    main->addLayout(folderRow);
    main->addWidget(lblChange);
    main->addWidget(lblQuestion);
    main->addWidget(chkDontAsk);
    main->addLayout(buttons);

    // btnBrowseClick reaches the folder picker only through m_chooser, set here to the file
    // dialog's existing-folder chooser.
    m_chooser = [](QWidget *owner, const QString &title, const QString &start) {
        return FileDialogs::existingFolder(owner, title, start);
    };
    // Type 1, the copy wording, is the starting text; a caller switches to the saving wording with
    // SetPromptType(2).
    SetPromptType(1);
    // Centred on the screen rather than on its owner.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // adjustSize runs first so rect() holds the dialog's final size before it is centred on
        // the screen's available area.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TfrmWorkingPrompt::reject()
{
    done(Cancelled);
}

// Only 2 selects the saving text; every other value gives the copy text. m_type keeps the value
// for helpTopic, so text and help topic always match.
void TfrmWorkingPrompt::SetPromptType(int type)
{
    m_type = type;
    if (type == 2) {
        lblPrompt->setText(
            QStringLiteral("You are saving this file outside of your Working Folder. This may cause some "
                           "of your images to not appear when you upload your pages(s)."));
        lblQuestion->setText(QStringLiteral("Would you like to save this file to your working folder instead?"));
    } else {
        lblPrompt->setText(QStringLiteral("This file is outside of your Working Folder, and may not show up when you "
                                          "upload your pages(s)."));
        lblQuestion->setText(QStringLiteral("Would you like to copy this file to your working folder now?"));
    }
}

HelpTopic TfrmWorkingPrompt::helpTopic() const
{
    return m_type == 2 ? HelpTopic::SaveToWorking : HelpTopic::CopyToWorking;
}

// An empty path from the chooser leaves everything as it was. Otherwise the global WorkingFolder
// is set with a trailing slash and shown at once, before the dialog's answer, so it stays changed
// even if Cancel follows.
void TfrmWorkingPrompt::btnBrowseClick()
{
    setWindowTitle(QStringLiteral("Select a Working Folder"));
    // The chooser opens at the folder currently shown.
    const QString chosen = m_chooser(this, QStringLiteral("Select a Default Working Folder"), statWorking->text());
    if (chosen.isEmpty())
        return;
    WorkingFolder = AppendSlash(chosen);
    statWorking->setText(WorkingFolder);
}

// ---- Bar layout name prompt ------------------------------------------------

TfrmToolbarCustomize::TfrmToolbarCustomize(const QString &name, QWidget *parent) : QDialog(parent)
{
    // Asks for a name for a saved toolbar and menu layout, starting from the name passed in.
    setObjectName(QStringLiteral("frmToolbarCustomize"));
    setWindowTitle(QStringLiteral("Save Toolbar and Menu Configuration As..."));
    lblText =
        makeLabel(QStringLiteral("lblText"),
                  QStringLiteral("Type a name for the Toolbar and Menu configuration. This name will also be used "
                                 "as the menu item caption."),
                  this);
    txtName = new QLineEdit(name, this);
    txtName->setObjectName(QStringLiteral("txtName"));
    btnOk = makeButton(QStringLiteral("btnOk"), QString(), this);
    btnOk->setDefault(true);
    btnCancel = makeButton(QStringLiteral("btnCancel"), QString(), this);
    btnHelp = makeButton(QStringLiteral("btnHelp"), QStringLiteral("Help"), this);
    // The accept and cancel captions are set again here, as for every such dialog.
    btnOk->setText(kCool);
    btnCancel->setText(kNoWay);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &TfrmToolbarCustomize::helpRequested, this, [](HelpTopic topic) { helpOpener()(topic); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopic::SaveToolbar); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { emit helpRequested(HelpTopic::SaveToolbar); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblText);
    main->addWidget(txtName);
    main->addLayout(buttons);
}

// Cleaned on read, so the text box itself keeps exactly what was typed.
QString TfrmToolbarCustomize::cleanedName() const
{
    QString name = txtName->text();
    StripInvalidFileNameChars(name);
    return name;
}

// name is both the starting text and the result: it is cleared and false returned on cancel or
// close, and replaced by the cleaned text with true on accept.
bool AskBarLayoutName(QString &name, QWidget *owner)
{
    FormHolder<TfrmToolbarCustomize> form(new TfrmToolbarCustomize(name, owner));
    if (form->exec() != QDialog::Accepted || !form.get()) {
        name.clear();
        return false;
    }
    name = form->cleanedName();
    return true;
}

// Returns the opener in use so a caller can put it back later; an empty opener restores the
// ShowHelp default instead of leaving no opener at all.
HelpOpener SetSmallPromptsHelpOpener(HelpOpener opener)
{
    HelpOpener previous = helpOpener();
    helpOpener() = opener ? std::move(opener) : [](HelpTopic topic) { ShowHelp(topic); };
    return previous;
}

// ---- Missing-program prompt ------------------------------------------------

TfrmAskAboutApp::TfrmAskAboutApp(const QString &programName, const QString &location, QWidget *parent) : QDialog(parent)
{
    // Reports a program not found at location and offers two ways on; exec returns GoGetIt or
    // FindIt from the buttons, or Closed when the dialog is dismissed.
    setObjectName(QStringLiteral("frmAskAboutApp"));
    setWindowTitle(QStringLiteral("Program Not Found"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgPicture"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    QString first = QStringLiteral("The '%1' program could not be found at the following location:");
    // Every %1 in the text is replaced by the program name as given.
    first.replace(QStringLiteral("%1"), programName);
    lblPrompt1 = makeLabel(QStringLiteral("lblPrompt1"), first, this);
    lblPrompt2 = makeLabel(QStringLiteral("lblPrompt2"), location, this);
    btnGetIt = makeButton(QStringLiteral("btnGetIt"), QStringLiteral("Go Get It !"), this);
    btnFindIt = makeButton(QStringLiteral("btnFindIt"), QStringLiteral("Find It ..."), this);
    connect(btnGetIt, &QPushButton::clicked, this, [this] { done(GoGetIt); });
    connect(btnFindIt, &QPushButton::clicked, this, [this] { done(FindIt); });
    auto *text = new QVBoxLayout;
    text->addWidget(lblPrompt1);
    text->addWidget(lblPrompt2);
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGetIt);
    buttons->addWidget(btnFindIt);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
}

// Escape and the close button give Closed, a result the caller can tell apart from either button.
void TfrmAskAboutApp::reject()
{
    done(Closed);
}

// Passes the three known results through unchanged and maps any other result to 0.
int AskAboutMissingProgram(const QString &programName, const QString &location, QWidget *owner)
{
    FormHolder<TfrmAskAboutApp> form(new TfrmAskAboutApp(programName, location, owner));
    const int r = form->exec();
    return (r == TfrmAskAboutApp::GoGetIt || r == TfrmAskAboutApp::FindIt || r == TfrmAskAboutApp::Closed) ? r : 0;
}
