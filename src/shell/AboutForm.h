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
    void setWebAddress(const QString &address) { m_address = address; }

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

    QLabel *lblHeading = nullptr;
    QLabel *lblWebsite = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Plays the program's sound, then shows the About box modally.
void ShowAbout(const QString &version, const QString &webAddress, QWidget *owner = nullptr);
void ShowContact(QWidget *owner = nullptr);
