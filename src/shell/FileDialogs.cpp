#include "shell/FileDialogs.h"

#include "platform/AppPaths.h"
#include "shell/FileListIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSettings>

namespace
{

// The folder the last dialog showed when it closed: where a dialog given none starts.
QString s_lastDialogFolder;

const QString QtSettingsName = QStringLiteral("QtProject");

// The dialogs' part of Qt's settings, dropped; only where those are the program's own.
void forgetQtDialogFolder()
{
    if (!FileDialogs::keepQtSettingsApart())
        return;
    QSettings qt(QSettings::UserScope, QtSettingsName);
    if (qt.childGroups().contains(QStringLiteral("FileDialog")))
        qt.remove(QStringLiteral("FileDialog"));
    if (qt.contains(QStringLiteral("Qt/filedialog")))
        qt.remove(QStringLiteral("Qt/filedialog"));
}

// An empty folder only this user can enter: what a dialog lists while it is being made (Qt's
// dialog lists the folder it is made with, else the last one shown, else the current one).
QString emptyFolder()
{
    const QString temp = AppPaths::tempFolder();
    if (temp.isEmpty())
        return QString();
    const QString folder = temp + QStringLiteral("/empty-folder");
    return QDir().mkpath(folder) && QDir(folder).isEmpty() ? folder : QString();
}

// As Qt's static functions read their "dir": a folder, else a file name in its folder.
void showFolderOrName(QFileDialog &dialog, const QString &folderOrName)
{
    QString folder;
    QString name;
    if (!folderOrName.isEmpty()) {
        const QFileInfo info(QDir::current(), folderOrName);
        if (info.isDir()) {
            folder = info.absoluteFilePath();
        } else {
            name = info.fileName();
            if (QFileInfo(info.absolutePath()).isDir())
                folder = info.absolutePath();
        }
    }
    if (folder.isEmpty())
        folder = QFileInfo(s_lastDialogFolder).isDir() ? s_lastDialogFolder : QDir::currentPath();
    dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
}

QStringList chosenFiles(QFileDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

namespace FileDialogs
{

bool keepQtSettingsApart()
{
    static const bool apart = [] {
        QString folder = AppPaths::programFolder();
        if (folder.isEmpty())
            folder = AppPaths::tempFolder();
        if (folder.isEmpty())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        return true;
    }();
    return apart;
}

std::unique_ptr<QFileDialog> make(QWidget *parent, const QString &caption, const QString &folderOrName,
                                  const QString &filter, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    forgetQtDialogFolder();
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), emptyFolder());
    // Before anything is listed: the desktop's own dialog would take none of this.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(NameIcons());
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    dialog->setAcceptMode(accept);
    dialog->setFileMode(mode);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    showFolderOrName(*dialog, folderOrName);
    QFileDialog *shown = dialog.get();
    QObject::connect(shown, &QDialog::finished, shown,
                     [shown] { s_lastDialogFolder = shown->directory().absolutePath(); });
    return dialog;
}

QString openFileName(QWidget *parent, const QString &caption, const QString &folderOrName, const QString &filter)
{
    return chosenFiles(*make(parent, caption, folderOrName, filter)).value(0);
}

QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folderOrName, const QString &filter)
{
    return chosenFiles(*make(parent, caption, folderOrName, filter, QFileDialog::ExistingFiles));
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &folderOrName, const QString &filter,
                     QString *chosenFilter, QFileDialog::Options options)
{
    const auto dialog = make(parent, caption, folderOrName, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    dialog->setOptions(dialog->options() | options);
    const QString name = chosenFiles(*dialog).value(0);
    if (chosenFilter && !name.isEmpty())
        *chosenFilter = dialog->selectedNameFilter();
    return name;
}

QString existingFolder(QWidget *parent, const QString &caption, const QString &start)
{
    const auto dialog = make(parent, caption, start, QString(), QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return chosenFiles(*dialog).value(0);
}

QFileSystemModel *newFileModel(QObject *parent)
{
    auto *model = new QFileSystemModel(parent);
    model->setIconProvider(NameIcons());
    return model;
}

} // namespace FileDialogs
