#pragma once
// The Code Cleaner's log dialog: tidy's diagnostics in a read-only memo.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmCleanErr : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCleanErr(QWidget *owner = nullptr);
    void setLog(const QString &log);
    QString log() const;

    QPlainTextEdit *memo = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows the log text modally.
void ShowCleanerLog(const QString &log);
