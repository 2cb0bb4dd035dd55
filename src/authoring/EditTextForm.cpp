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

void addOkCancelRow(QDialog *dialog, QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    cancelOnEscapeRelease(dialog);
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
    addOkCancelRow(this, layout, btnOk, btnCancel);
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
