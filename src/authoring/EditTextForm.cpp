#include "authoring/EditTextForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace
{
// Cancels the dialog when Esc is released in it, but only after an Esc pressed in it too: a
// nested window (a colour or font picker, a drop-down list) closes on the press, and the
// release that follows, which lands in this dialog, must not close it as well.
class EscapeReleaseFilter : public QObject
{
public:
    explicit EscapeReleaseFilter(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (key->key() != Qt::Key_Escape || !widget || key->isAutoRepeat())
            return false;
        const bool here = widget->window() == m_dialog;
        if (type == QEvent::KeyPress) {
            // Seen once for each widget the press travels up through; all in one window.
            m_pressedHere = here;
            return false;
        }
        const bool pressedHere = std::exchange(m_pressedHere, false);
        if (here && pressedHere && m_dialog->isVisible()) {
            m_dialog->reject();
            return true;
        }
        return false;
    }

private:
    QDialog *m_dialog;
    bool m_pressedHere = false;
};
} // namespace

void cancelOnEscapeRelease(QDialog *dialog)
{
    // Watching the application catches the keys whichever control has the focus.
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
