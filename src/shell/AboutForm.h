#pragma once
// The About box with its scrolling credits, and the contact dialog.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TddgMarquee;

// The program's own version ("0.1.0"), as the build names it.
QString ProgramVersionText();

// The credits lines in groups, each group after one empty line opening with its heading;
// the last line is the version, then an empty line.
QStringList AboutCredits(const QString &version);

// The two boxes close when Escape is released, not when it goes down.
class EscapeReleaseDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

class TfrmAbout : public EscapeReleaseDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *owner = nullptr);

    void setVersion(const QString &version);
    // The link under the picture: shown with its address, hidden without one.
    void setWebAddress(const QString &address);

    QLabel *imgAbout = nullptr;
    QLabel *lblWebsite = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *btnOK = nullptr;
    // Null when the picture could not be loaded: the box is then plain, without credits.
    TddgMarquee *marquee = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_version;
    QString m_address;
};

class TfrmContact : public EscapeReleaseDialog
{
    Q_OBJECT

public:
    explicit TfrmContact(QWidget *owner = nullptr);

    // The site the dialog points to; without one, neither the link nor its line shows.
    void setWebAddress(const QString &address);

    QLabel *lblHeading = nullptr;
    QLabel *lblVisit = nullptr;
    QLabel *lblWebsite = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Plays the program's sound, then shows the About box modally; an empty address shows
// no link.
void ShowAbout(const QString &version, const QString &webAddress, QWidget *owner = nullptr);
// The contact dialog. The program has no web site of its own, so it shows no link.
void ShowContact(QWidget *owner = nullptr);
