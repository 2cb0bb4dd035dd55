#include "shell/CommandDialogs.h"

#include "shell/FileDialogFilter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

QStringList CommandDialogs::openFileNames(QWidget *owner, const QString &caption, const QString &folder,
                                          const QString &filterList, bool allowSeveral)
{
    const QString filter = QtFileDialogFilter(filterList);
    if (allowSeveral)
        return QFileDialog::getOpenFileNames(owner, caption, folder, filter);
    const QString name = QFileDialog::getOpenFileName(owner, caption, folder, filter);
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QString CommandDialogs::folder(QWidget *owner, const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(owner, caption, start);
}

QString CommandDialogs::saveFileName(QWidget *owner, const QString &caption, const QString &folderOrName,
                                     const QString &filterList)
{
    return QFileDialog::getSaveFileName(owner, caption, folderOrName, QtFileDialogFilter(filterList));
}

std::optional<QColor> CommandDialogs::pickColor(QWidget *owner, const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::black), owner);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool CommandDialogs::print(QWidget *owner, QPrinter &printer)
{
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool CommandDialogs::pageSetup(QWidget *owner, QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

namespace
{
CommandDialogs s_desktopDialogs;
CommandDialogs *s_dialogs = &s_desktopDialogs;
} // namespace

CommandDialogs &commandDialogs()
{
    return *s_dialogs;
}

CommandDialogs *setCommandDialogs(CommandDialogs *dialogs)
{
    CommandDialogs *previous = s_dialogs == &s_desktopDialogs ? nullptr : s_dialogs;
    s_dialogs = dialogs ? dialogs : &s_desktopDialogs;
    return previous;
}
