#pragma once
// Answers the Code Cleaner's log dialog whenever it opens, keeping what it showed, so that
// a clean-up run with tidy's warnings does not wait for a user.

#include "sitetools/CleanErrForm.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class CleanerLogCatcher : public QObject
{
public:
    CleanerLogCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *form = qobject_cast<TfrmCleanErr *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            logs.append(form->log());
            form->btnOK->click();
        });
        m_timer.start(5);
    }
    QStringList logs;

private:
    QTimer m_timer;
};
