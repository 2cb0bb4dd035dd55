#pragma once
// The standard dialogs the File, Insert and Format commands run: choosing files to open
// or a name to save under, picking a colour, the print dialog and page setup. They are
// reached through one replaceable service so that tests can answer them without a
// display; the desktop service runs the Qt dialogs.

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

class CommandDialogs
{
public:
    virtual ~CommandDialogs() = default;

    // Files to open (several when allowed; each must exist). Empty when cancelled.
    virtual QStringList openFileNames(QWidget *owner, const QString &caption, const QString &folder,
                                      const QString &filterList, bool allowSeveral);
    // A name to save under; the dialog asks before replacing an existing file. Empty when
    // cancelled.
    virtual QString saveFileName(QWidget *owner, const QString &caption, const QString &folderOrName,
                                 const QString &filterList);
    // An existing folder, starting at the given one. Empty when cancelled.
    virtual QString folder(QWidget *owner, const QString &caption, const QString &start);
    // None when cancelled.
    virtual std::optional<QColor> pickColor(QWidget *owner, const QColor &initial);
    // True when the user chose to print (the printer then holds the choices).
    virtual bool print(QWidget *owner, QPrinter &printer);
    // True when the user confirmed the page setup (the printer then holds it).
    virtual bool pageSetup(QWidget *owner, QPrinter &printer);
};

// The service in use: the desktop one unless another was installed.
CommandDialogs &commandDialogs();
// Installs a service (not owned) and returns the one it replaces; null restores the
// desktop one.
CommandDialogs *setCommandDialogs(CommandDialogs *dialogs);
