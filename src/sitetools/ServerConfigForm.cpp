/*
 * A server profile dialog with two pages in one stacked layout: a list of the stored profile
 * names, and a panel for one profile's fields. Add and Edit fill the panel and switch to it, and
 * m_mode records which of them did so. The panel's Apply button checks the nickname's characters
 * and its uniqueness in the list. It then saves the profile through ServerProfiles, stores the
 * password separately, updates the list item and returns to the list page. Cancel returns without
 * saving. updateButtons keeps every button's enabled state in step with the current selections and
 * text, and runs after each change to them.
 */
#include "sitetools/ServerConfigForm.h"

#include "authoring/DialogSupport.h"
#include "platform/Prompts.h"
#include "sitetools/ServerProfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace
{

// The base window title; Add and Edit append " - Add" or " - Edit", and btnCancelAddClick cuts the
// title back at its first dash, which this caption does not contain.
const QString kServerConfigCaption = QStringLiteral("Server Configuration");

// Refuses a nickname holding a character a profile name may not have.
class NicknameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Any forbidden character makes the whole input Invalid, so the line edit refuses that
    // keystroke or paste. An empty string counts as Acceptable here; blank names are refused later
    // by isValidNickname in btnApplyClick.
    State validate(QString &input, int &) const override
    {
        for (QChar c : std::as_const(input))
            if (ServerProfiles::isForbiddenNicknameChar(c))
                return Invalid;
        return Acceptable;
    }
};

// Setting the buddy lets an & mnemonic in the label text move focus to the buddy widget.
QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Adds the selection page to the stack first, so it is the page shown at start. Next come the
// profile page and the foot buttons both pages share. The list is filled from the stored names
// before the signals are wired, and updateButtons runs last so the first enabled states match an
// empty selection.
TfrmSeverConfig::TfrmSeverConfig(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSeverConfig"));
    setWindowTitle(kServerConfigCaption);
    setAccessibleName(kServerConfigCaption);
    auto *outer = new QVBoxLayout(this);
    m_stack = new QStackedLayout;
    outer->addLayout(m_stack);

    // The selection panel.
    pnlProfileSelect = new QWidget(this);
    pnlProfileSelect->setObjectName(QStringLiteral("pnlProfileSelect"));
    pnlProfileSelect->setAccessibleName(QStringLiteral("Server profiles"));
    auto *select = new QGridLayout(pnlProfileSelect);
    lvProfiles = new QListWidget(pnlProfileSelect);
    lvProfiles->setObjectName(QStringLiteral("lvProfiles"));
    lvProfiles->setAccessibleName(QStringLiteral("Server profiles"));
    // Icon mode, static movement and Adjust resizing lay the profiles out as a grid of icons that
    // reflows with the width and cannot be dragged.
    lvProfiles->setViewMode(QListView::IconMode);
    lvProfiles->setMovement(QListView::Static);
    lvProfiles->setResizeMode(QListView::Adjust);
    // The label spans both columns of row 0; the list takes rows 1 to 4 of column 0, beside the
    // buttons.
    select->addWidget(buddyLabel(QStringLiteral("Select a Server Profile"), lvProfiles, pnlProfileSelect), 0, 0, 1, 2);
    select->addWidget(lvProfiles, 1, 0, 4, 1);
    btnAdd = new QPushButton(QStringLiteral("Add"), pnlProfileSelect);
    btnDelete = new QPushButton(QStringLiteral("Delete"), pnlProfileSelect);
    btnEdit = new QPushButton(QStringLiteral("Edit"), pnlProfileSelect);
    // Starts at 1, so Add, Delete and Edit land in rows 1, 2 and 3 of column 1, next to the list.
    int row = 1;
    for (auto [button, name] : {std::pair{btnAdd, "btnAdd"}, {btnDelete, "btnDelete"}, {btnEdit, "btnEdit"}}) {
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(button->text());
        select->addWidget(button, row++, 1);
    }
    // Row 4 takes the spare height, which keeps the three buttons packed at the top.
    select->setRowStretch(4, 1);
    m_stack->addWidget(pnlProfileSelect);

    // The profile panel.
    pnlProfiles = new QWidget(this);
    pnlProfiles->setObjectName(QStringLiteral("pnlProfiles"));
    pnlProfiles->setAccessibleName(QStringLiteral("Server profile"));
    auto *panel = new QGridLayout(pnlProfiles);
    const auto edit = [this](const char *name, const QString &accessible) {
        auto *line = new QLineEdit(pnlProfiles);
        line->setObjectName(QString::fromLatin1(name));
        line->setAccessibleName(accessible);
        return line;
    };
    txtProfileName = edit("txtProfileName", QStringLiteral("Nickname of the Server Profile"));
    txtProfileName->setValidator(new NicknameValidator(txtProfileName));
    txtUserName = edit("txtUserName", QStringLiteral("Username"));
    txtPassword = edit("txtPassword", QStringLiteral("Password"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtHostName = edit("txtHostName", QStringLiteral("Web Server Address"));
    txtPort = edit("txtPort", QStringLiteral("Port"));
    // Only 1 to 65535 is accepted. An empty box counts as Intermediate, and btnApplyClick saves it
    // as port 21.
    txtPort->setValidator(new QIntValidator(1, 65535, txtPort));
    chkPassive = new QCheckBox(QStringLiteral("Use Passive Mode"), pnlProfiles);
    chkPassive->setObjectName(QStringLiteral("chkPassive"));
    chkPassive->setAccessibleName(chkPassive->text());
    chkAllowPlain = new QCheckBox(QStringLiteral("Allow unencrypted FTP when the server offers no TLS"), pnlProfiles);
    chkAllowPlain->setObjectName(QStringLiteral("chkAllowPlain"));
    chkAllowPlain->setAccessibleName(chkAllowPlain->text());
    txtAddDir = edit("txtAddDir", QStringLiteral("Remote Directories"));
    btnAddDir = new QPushButton(QStringLiteral("Add"), pnlProfiles);
    btnAddDir->setObjectName(QStringLiteral("btnAddDir"));
    btnAddDir->setAccessibleName(QStringLiteral("Add folder"));
    lstDirs = new QListWidget(pnlProfiles);
    lstDirs->setObjectName(QStringLiteral("lstDirs"));
    lstDirs->setAccessibleName(QStringLiteral("Remote folders"));
    btnDeleteDir = new QPushButton(QStringLiteral("Delete"), pnlProfiles);
    btnDeleteDir->setObjectName(QStringLiteral("btnDeleteDir"));
    btnDeleteDir->setAccessibleName(QStringLiteral("Delete folder"));

    // Each label and its field take full-width rows 0 to 7; the port row, the TLS box and the
    // folder rows follow in rows 8 to 12.
    panel->addWidget(buddyLabel(QStringLiteral("&Nickname of the Server Profile"), txtProfileName, pnlProfiles), 0, 0,
                     1, 2);
    panel->addWidget(txtProfileName, 1, 0, 1, 2);
    panel->addWidget(buddyLabel(QStringLiteral("&Username (This is your login name)"), txtUserName, pnlProfiles), 2, 0,
                     1, 2);
    panel->addWidget(txtUserName, 3, 0, 1, 2);
    panel->addWidget(buddyLabel(QStringLiteral("&Password"), txtPassword, pnlProfiles), 4, 0, 1, 2);
    panel->addWidget(txtPassword, 5, 0, 1, 2);
    panel->addWidget(buddyLabel(QStringLiteral("Web &Server Address (e.g. ftp.example.com or 192.0.2.10)"), txtHostName,
                                pnlProfiles),
                     6, 0, 1, 2);
    panel->addWidget(txtHostName, 7, 0, 1, 2);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(buddyLabel(QStringLiteral("P&ort:"), txtPort, pnlProfiles));
    portRow->addWidget(txtPort);
    portRow->addWidget(chkPassive);
    portRow->addStretch();
    panel->addLayout(portRow, 8, 0, 1, 2);
    panel->addWidget(chkAllowPlain, 9, 0, 1, 2);
    panel->addWidget(
        buddyLabel(QStringLiteral("Remote &Directories: eg. pub/web/yourname/images"), txtAddDir, pnlProfiles), 10, 0,
        1, 2);
    // The folder entry and the folder list use column 0, with their buttons in column 1; Delete is
    // aligned to the top so it stays beside the first folders.
    panel->addWidget(txtAddDir, 11, 0);
    panel->addWidget(btnAddDir, 11, 1);
    panel->addWidget(lstDirs, 12, 0);
    panel->addWidget(btnDeleteDir, 12, 1, Qt::AlignTop);
    m_stack->addWidget(pnlProfiles);

    // The buttons at the foot.
    auto *foot = new QHBoxLayout;
    btnHelp = new QToolButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setText(QStringLiteral("Help"));
    btnHelp->setAccessibleName(QStringLiteral("Help"));
    btnHelp->setAutoRaise(true);
    foot->addWidget(btnHelp);
    foot->addStretch();
    // Apply and cancel belong to the profile page only. They start hidden, and showProfilePanel
    // and btnCancelAddClick swap them with Close.
    btnApply = new QPushButton(QStringLiteral("Cool"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setAccessibleName(QStringLiteral("Cool"));
    btnCancelAdd = new QPushButton(QStringLiteral("No Way!"), this);
    btnCancelAdd->setObjectName(QStringLiteral("btnCancelAdd"));
    btnCancelAdd->setAccessibleName(QStringLiteral("No Way!"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAccessibleName(QStringLiteral("Close"));
    foot->addWidget(btnApply);
    foot->addWidget(btnCancelAdd);
    foot->addWidget(btnClose);
    outer->addLayout(foot);
    // The dialog's size is fixed to its layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    btnApply->hide();
    btnCancelAdd->hide();
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Servers);

    // Each stored name becomes one icon item. Its text is the name that Edit, Delete and the
    // duplicate check work with.
    for (const QString &name : ServerProfiles::profileNames())
        new QListWidgetItem(style()->standardIcon(QStyle::SP_DriveNetIcon), name, lvProfiles);

    connect(lvProfiles, &QListWidget::itemSelectionChanged, this, &TfrmSeverConfig::updateButtons);
    // A double-click edits only a selected item, the same check btnEditClick makes itself.
    connect(lvProfiles, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && item->isSelected())
            btnEditClick();
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSeverConfig::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmSeverConfig::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSeverConfig::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnApply, &QPushButton::clicked, this, &TfrmSeverConfig::btnApplyClick);
    connect(btnCancelAdd, &QPushButton::clicked, this, &TfrmSeverConfig::btnCancelAddClick);
    connect(txtProfileName, &QLineEdit::textChanged, this, &TfrmSeverConfig::updateButtons);
    connect(txtAddDir, &QLineEdit::textChanged, this, &TfrmSeverConfig::updateButtons);
    connect(lstDirs, &QListWidget::itemSelectionChanged, this, &TfrmSeverConfig::updateButtons);
    // Adds the text as typed. The button is enabled only while the trimmed text is non-empty, and
    // the entry box keeps its text afterwards.
    connect(btnAddDir, &QPushButton::clicked, this, [this] { lstDirs->addItem(txtAddDir->text()); });
    // Deleting the selected items removes them from the list. updateButtons is then called
    // directly so that Delete greys out once nothing is selected.
    connect(btnDeleteDir, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem *> selected = lstDirs->selectedItems();
        qDeleteAll(selected);
        updateButtons();
    });
    updateButtons();
}

// Recomputes every button's state from the current selections and text, and is connected to each
// signal that changes them. Apply needs only a non-empty nickname here; the full check happens in
// btnApplyClick.
void TfrmSeverConfig::updateButtons()
{
    const bool selected = !lvProfiles->selectedItems().isEmpty();
    btnDelete->setEnabled(selected);
    btnEdit->setEnabled(selected);
    btnApply->setEnabled(!txtProfileName->text().isEmpty());
    btnAddDir->setEnabled(!txtAddDir->text().trimmed().isEmpty());
    btnDeleteDir->setEnabled(!lstDirs->selectedItems().isEmpty());
}

// A case-insensitive search that skips except. "Home" and "home" therefore clash, while an edited
// profile may keep its own name or change only its case.
QListWidgetItem *TfrmSeverConfig::findItem(const QString &name, const QListWidgetItem *except) const
{
    for (int i = 0; i < lvProfiles->count(); ++i) {
        QListWidgetItem *item = lvProfiles->item(i);
        if (item != except && item->text().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// Shows the profile page and replaces Close with Apply and cancel. Apply becomes the default
// button, so Enter saves.
void TfrmSeverConfig::showProfilePanel(const QString &caption)
{
    setWindowTitle(caption);
    m_stack->setCurrentWidget(pnlProfiles);
    btnApply->show();
    btnCancelAdd->show();
    btnClose->hide();
    btnApply->setDefault(true);
    txtProfileName->setFocus();
    updateButtons();
}

void TfrmSeverConfig::btnAddClick()
{
    // In Adding mode btnApplyClick creates a new list item and saves with an empty old name.
    m_mode = Mode::Adding;
    for (QLineEdit *line : {txtProfileName, txtUserName, txtPassword, txtHostName, txtPort, txtAddDir})
        line->clear();
    lstDirs->clear();
    // New profiles start in passive mode, which works behind firewalls and NAT, and send
    // the password only over an encrypted connection unless the user allows otherwise.
    chkPassive->setChecked(true);
    chkAllowPlain->setChecked(false);
    setPasswordUnknown(false);
    // 21 is the standard FTP control port; btnApplyClick also saves a blank port as 21.
    txtPort->setText(QStringLiteral("21"));
    showProfilePanel(kServerConfigCaption + QStringLiteral(" - Add"));
}

// Fills every field, the folder list included, from the stored profile and from the keyring
// password. A NoKeyring status switches on the unknown-password mode, so an empty box leaves the
// stored password in place.
void TfrmSeverConfig::LoadProfile(const QString &name)
{
    const ServerProfiles::ServerProfile profile = ServerProfiles::LoadProfile(name);
    txtProfileName->setText(name);
    txtUserName->setText(profile.userName);
    txtHostName->setText(profile.host);
    txtPort->setText(profile.port);
    chkPassive->setChecked(profile.passive);
    chkAllowPlain->setChecked(profile.allowPlain);
    lstDirs->clear();
    lstDirs->addItems(profile.folders);
    txtAddDir->clear();
    const ServerProfiles::PasswordRead password = ServerProfiles::ReadPassword(name);
    txtPassword->setText(password.password);
    setPasswordUnknown(password.status == ServerProfiles::PasswordStatus::NoKeyring);
}

void TfrmSeverConfig::setPasswordUnknown(bool unknown)
{
    // The keyring did not answer: the box stays empty, and an empty box keeps whatever
    // password is stored.
    m_passwordUnknown = unknown;
    txtPassword->setPlaceholderText(unknown ? QStringLiteral("(stored password kept: the keyring did not answer)")
                                            : QString());
}

// Acts only when the current item is also selected, because the list can keep a current item after
// its selection is cleared.
void TfrmSeverConfig::btnEditClick()
{
    QListWidgetItem *item = lvProfiles->currentItem();
    if (!item || !item->isSelected())
        return;
    LoadProfile(item->text());
    m_mode = Mode::Editing;
    showProfilePanel(kServerConfigCaption + QStringLiteral(" - Edit"));
}

// Asks first, then deletes the stored profile. The keyring password and the list item go only when
// that delete succeeded, so a failed delete leaves the list as it was.
void TfrmSeverConfig::btnDeleteClick()
{
    QApplication::beep();
    if (prompts().message(kServerConfigCaption, QStringLiteral("Do you want to delete the selected server profile?"),
                          PromptIcon::Question, PromptButtons::YesNo, this) != PromptAnswer::Yes)
        return;
    // The item is read only after the prompt closes, and the same selection check as Edit is
    // applied.
    QListWidgetItem *item = lvProfiles->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!ServerProfiles::DeleteProfile(item->text())) {
        prompts().message(kServerConfigCaption, QStringLiteral("The server profile \"%1\" could not be deleted.").arg(item->text()),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    ServerProfiles::DeletePassword(item->text());
    delete item;
    updateButtons();
}

// Checks run in order: the nickname rules, uniqueness against every other item, the profile save,
// then the password. A failure in the first three keeps the panel open. For example, editing
// "Work" and renaming it "work" passes findItem, because the edited item is skipped, and
// SaveProfile receives "Work" as the old name.
void TfrmSeverConfig::btnApplyClick()
{
    const QString name = txtProfileName->text();
    if (!ServerProfiles::isValidNickname(name)) {
        QApplication::beep();
        prompts().message(kServerConfigCaption,
                          QStringLiteral("A server profile name may not be blank or hold any of the characters "
                                         "\" * / : ? \\ | \u2039 \u203A."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        txtProfileName->setFocus();
        return;
    }
    // In Adding mode edited is null, so oldName is empty and findItem compares the name against
    // every item.
    QListWidgetItem *edited = m_mode == Mode::Editing ? lvProfiles->currentItem() : nullptr;
    const QString oldName = edited ? edited->text() : QString();
    if (findItem(name, edited)) {
        QApplication::beep();
        prompts().message(kServerConfigCaption, QStringLiteral("There is already a server profile with this name."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        txtProfileName->setFocus();
        return;
    }
    ServerProfiles::ServerProfile profile;
    profile.name = name;
    profile.userName = txtUserName->text();
    profile.host = txtHostName->text().trimmed();
    // A blank port is saved as 21; "  " trims to empty and becomes "21", while " 2121 " is saved
    // as "2121".
    profile.port = txtPort->text().trimmed().isEmpty() ? QStringLiteral("21") : txtPort->text().trimmed();
    profile.passive = chkPassive->isChecked();
    profile.allowPlain = chkAllowPlain->isChecked();
    for (int i = 0; i < lstDirs->count(); ++i)
        profile.folders.append(lstDirs->item(i)->text());
    QString error;
    if (!ServerProfiles::SaveProfile(profile, oldName, &error)) {
        prompts().message(kServerConfigCaption, error, PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    QString reason;
    // m_passwordUnknown is passed on, so the save knows that an empty box follows a keyring
    // failure and is not a cleared password.
    const ServerProfiles::PasswordWrite written =
        ServerProfiles::SaveTypedPassword(oldName, name, txtPassword->text(), m_passwordUnknown, &reason);
    // The notice appears at most once per dialog, as m_toldNoKeyring records, and only when the
    // box held text. A missing reason is shown as "no answer".
    if (written == ServerProfiles::PasswordWrite::NoKeyring && !txtPassword->text().isEmpty() && !m_toldNoKeyring) {
        m_toldNoKeyring = true;
        prompts().message(kServerConfigCaption,
                          QStringLiteral("The desktop keyring is not available, so the password was not stored (%1). "
                                         "The upload will ask for it.")
                              .arg(reason.isEmpty() ? QStringLiteral("no answer") : reason),
                          PromptIcon::Information, PromptButtons::Ok, this);
    }
    // Only Adding creates an item; Editing renames the existing one in place. Either way the item
    // is then made current and selected, so Edit and Delete act on it.
    if (!edited)
        edited = new QListWidgetItem(style()->standardIcon(QStyle::SP_DriveNetIcon), name, lvProfiles);
    edited->setText(name);
    lvProfiles->setCurrentItem(edited);
    edited->setSelected(true);
    // Returning through btnCancelAddClick resets the mode, the title and the buttons, just as
    // Cancel does.
    btnCancelAddClick();
}

// Leaves the profile page without saving. It clears the mode, cuts the title at its first dash and
// brings back Close; "Server Configuration - Edit" becomes "Server Configuration".
void TfrmSeverConfig::btnCancelAddClick()
{
    m_mode = Mode::None;
    const qsizetype dash = windowTitle().indexOf(QLatin1Char('-'));
    if (dash >= 0)
        setWindowTitle(windowTitle().left(dash).trimmed());
    m_stack->setCurrentWidget(pnlProfileSelect);
    btnApply->hide();
    btnCancelAdd->hide();
    btnClose->show();
    lvProfiles->setFocus();
    updateButtons();
}

// Without an owner, the dialog takes DialogSupport's dialog owner as its parent. The form lives on
// the stack only for the modal run.
void ShowServerConfig(QWidget *owner)
{
    TfrmSeverConfig form(owner ? owner : DialogSupport::dialogOwner());
    form.exec();
}
