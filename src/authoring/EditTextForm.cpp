#include "authoring/EditTextForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
class EscapeReleaseFilter : public QObject
{
public:
    explicit EscapeReleaseFilter(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == m_dialog && m_dialog->isVisible()) {
                m_dialog->reject();
                return true;
            }
        }
        return false;
    }

private:
    QDialog *m_dialog;
};
} // namespace

void cancelOnEscapeRelease(QDialog *dialog)
{
    // Watching the application catches the release whichever control has the focus.
    qApp->installEventFilter(new EscapeReleaseFilter(dialog));
}

TfrmEditText::TfrmEditText(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEditText"));
    setWindowTitle(QStringLiteral("Edit Text"));
    setAccessibleName(QStringLiteral("Edit Text"));
    resize(500, 309);
    auto *layout = new QVBoxLayout(this);
    memoText = new QPlainTextEdit(this);
    memoText->setObjectName(QStringLiteral("memoText"));
    memoText->setAccessibleName(QStringLiteral("Text"));
    memoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memoText, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    cancelOnEscapeRelease(this);
}

void TfrmEditText::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memoText->setPlainText(plain);
}

QString TfrmEditText::text() const
{
    QString plain = memoText->toPlainText();
    plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return plain;
}

bool EditTextDialog(QWidget *owner, QString &text)
{
    TfrmEditText dialog(owner);
    dialog.setText(text);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}
