#pragma once
// The server profiles editor: a list of the profiles (Add, Delete, Edit, Close) and, in the
// same place, the panel of one profile (nickname, login, password, server address, port,
// passive mode, plain FTP allowed, remote folders; Cool and No Way!). Every confirmed
// change is written at once; the password goes to the desktop keyring.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QWidget;

class TfrmSeverConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSeverConfig(QWidget *owner = nullptr);

    // Selection panel.
    QWidget *pnlProfileSelect = nullptr;
    QListWidget *lvProfiles = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnClose = nullptr;
    QToolButton *btnHelp = nullptr;
    // Profile panel.
    QWidget *pnlProfiles = nullptr;
    QLineEdit *txtProfileName = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtHostName = nullptr;
    QLineEdit *txtPort = nullptr;
    QCheckBox *chkPassive = nullptr;
    QCheckBox *chkAllowPlain = nullptr;
    QLineEdit *txtAddDir = nullptr;
    QPushButton *btnAddDir = nullptr;
    QListWidget *lstDirs = nullptr;
    QPushButton *btnDeleteDir = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnCancelAdd = nullptr;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnApplyClick();
    void btnCancelAddClick();

    void LoadProfile(const QString &name);

private:
    void showProfilePanel(const QString &caption);
    void setPasswordUnknown(bool unknown);
    void updateButtons();
    QListWidgetItem *findItem(const QString &name, const QListWidgetItem *except) const;

    QStackedLayout *m_stack = nullptr;
    enum class Mode { None, Adding, Editing } m_mode = Mode::None;
    bool m_toldNoKeyring = false;
    // The edited profile's password could not be read from the keyring.
    bool m_passwordUnknown = false;
};

// Shows the profiles editor modally.
void ShowServerConfig(QWidget *owner = nullptr);
