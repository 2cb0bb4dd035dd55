#pragma once
// Acting on a modal dialog that the code under test shows and runs with exec(): a timer
// waits for it, makes it active (shortcuts such as F1 only reach an active window, and the
// offscreen platform may activate it a moment late), hands it to the action and cancels
// whatever the action left open, so a failed check cannot leave the test waiting.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>

template <class Form = QWidget, class Act> void whenModalShown(Act act)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("modalWatcher"));
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal))
            qWarning("dialog did not become active");
        if (auto *form = dynamic_cast<Form *>(modal))
            act(form);
        else
            QTest::qFail("another dialog than the expected one was shown", __FILE__, __LINE__);
        if (modal->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    timer->start();
}

// The same for a dialog of a known class, handed over by reference.
template <class Form> void whenShown(std::function<void(Form &)> act)
{
    whenModalShown<Form>([act](Form *form) { act(*form); });
}
