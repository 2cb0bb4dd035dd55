#pragma once
// Every file dialog and file list of the program is made here, and nowhere else.
//
// A file list may show any folder the user goes to, and Qt's own icons look into each
// listed file to tell its type: a named pipe with a writer, a device or a file such as
// /proc/kmsg then holds up whoever looks, the window's thread among them (the file model
// asks about the typed path there), for good. Lists made here tell icons and types by
// name and kind only (NameIcons), from the moment they list anything:
//  - the dialogs are always Qt's own, so that the icons set are the ones used;
//  - Qt's dialog lists a folder while it is being made, before anything can be set on it:
//    the one it is made with, and the one the last dialog showed, which it keeps in Qt's own
//    settings. Dialogs are made with an empty folder of the program's, and the program keeps
//    Qt's settings in its own folder and drops the dialogs' part of them before it makes a
//    dialog, so a new dialog lists nothing of the user's until its icons are set.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemModel;
class QObject;
class QWidget;

namespace FileDialogs
{

// Qt's own settings (its file dialogs' state, the colour dialog's custom colours) are kept in
// the program folder, apart from other Qt programs'. Done once per run: at start-up, else
// before the first dialog. False when there is no folder for them (they stay Qt's).
bool keepQtSettingsApart();

// A dialog showing folderOrName: a folder, or a file whose folder is shown and whose name
// is proposed; with none (or none that exists), the folder the last dialog showed, else
// the current folder. filter in Qt's form ("HTML (*.htm *.html);;All Files (*)"). An empty
// caption leaves Qt's own ("Open", "Save As", "Find Directory").
std::unique_ptr<QFileDialog> make(QWidget *parent, const QString &caption = QString(),
                                  const QString &folderOrName = QString(), const QString &filter = QString(),
                                  QFileDialog::FileMode mode = QFileDialog::ExistingFile,
                                  QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen);

// The dialogs of Qt's static functions (which make theirs with Qt's icons). Empty when
// cancelled.
QString openFileName(QWidget *parent, const QString &caption, const QString &folderOrName, const QString &filter);
QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folderOrName, const QString &filter);
// chosenFilter, when given, receives the filter entry chosen.
QString saveFileName(QWidget *parent, const QString &caption, const QString &folderOrName, const QString &filter,
                     QString *chosenFilter = nullptr, QFileDialog::Options options = {});
QString existingFolder(QWidget *parent, const QString &caption, const QString &start);

// A file model for a side panel or a browser. Nothing is listed until its root path is set.
QFileSystemModel *newFileModel(QObject *parent);

} // namespace FileDialogs
