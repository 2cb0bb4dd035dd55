/*
 * Builds a modal dialog that shows Code Cleaner log text in a read-only, fixed-font, non-wrapping
 * memo with an OK button below it. setLog fills the memo and log reads it back. The event filter
 * lets Enter typed in the memo close the dialog as OK does. ShowCleanerLog creates the dialog
 * under the owner from DialogSupport, loads the text and runs it modally.
 */
#include "sitetools/CleanErrForm.h"

#include "authoring/DialogSupport.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmCleanErr::TfrmCleanErr(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCleanErr"));
    setWindowTitle(QStringLiteral("Code Cleaner Errors and Warnings"));
    setAccessibleName(windowTitle());
    resize(620, 360);

    auto *layout = new QVBoxLayout(this);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setAccessibleName(QStringLiteral("Errors and warnings"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Routes the memo's key presses through eventFilter below, where Enter closes the dialog.
    memo->installEventFilter(this);
    layout->addWidget(memo);

    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAccessibleName(QStringLiteral("OK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(btnOK);
    layout->addLayout(row);
}

void TfrmCleanErr::setLog(const QString &log)
{
    QString text = log;
    // CRLF pairs become single line feeds before the text reaches the memo.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo->setPlainText(text);
}

QString TfrmCleanErr::log() const
{
    return memo->toPlainText();
}

bool TfrmCleanErr::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the memo closes the box as the OK button would.
    if (watched == memo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Returning true consumes the key, so the memo never receives it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowCleanerLog(const QString &log)
{
    FormHolder<TfrmCleanErr> form(new TfrmCleanErr(DialogSupport::dialogOwner()));
    form->setLog(log);
    // Blocks until OK or Enter accepts the dialog.
    form->exec();
}
