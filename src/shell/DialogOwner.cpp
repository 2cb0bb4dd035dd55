#include "shell/DialogOwner.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace
{
QPointer<QWidget> s_mainWindow;
} // namespace

namespace DialogOwner
{

void setMainWindow(QWidget *window)
{
    s_mainWindow = window;
}

QWidget *mainWindow()
{
    return s_mainWindow.data();
}

QWidget *owner()
{
    // A modal dialog's run lasts as long as the runs of the dialogs it opens: it cannot end
    // while one of them blocks it.
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal && modal->isVisible())
        return modal;
    return s_mainWindow.data();
}

} // namespace DialogOwner
