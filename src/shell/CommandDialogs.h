#pragma once
// The standard dialogs the File, Insert and Format commands run: choosing files to open
// or a name to save under, picking a colour, the print dialog and page setup. They are
// reached through one replaceable service so that tests can answer them without a
// display; the desktop service runs the Qt dialogs.
//
// Saving: the service's dialog only reports what the user typed and the filter chosen;
// the program's own routine (SaveNames) completes the name with its extension and asks
// before replacing that file, the one really written.

#include "platform/Prompts.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// What the user chose in a save dialog: the name as typed (with its folder) and the masks
// of the filter entry chosen ("*.jpg;*.jpeg"; empty when none). An empty name: cancelled.
struct SaveDialogChoice {
    QString fileName;
    QString filterMasks;
};

// How a name typed without an extension is completed.
struct SaveExtension {
    // The extension (no dot) a name without one gets; empty: every name stays as typed.
    QString fallback;
    // The chosen filter's own extension ("*.png" gives "png") comes before the fallback.
    bool fromFilter = true;
};

// The question asked before an existing file is replaced. %1, when the text has it, stands
// for the file's full name.
struct ReplaceQuestion {
    QString caption = QStringLiteral("Save As");
    QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?");
    // Yes replaces; No chooses again; Cancel (where offered) gives up.
    PromptButtons buttons = PromptButtons::YesNoCancel;
};

namespace SaveNames
{

// The name a save dialog's choice writes to. A name without an extension, or ending in
// ".", gets the chosen filter's extension (when the extension asks for it and the filter
// names one) or the fallback. Where the filter list has no entry for every file, an
// extension none of its masks names counts as none ("a.tif" with the GIF filter gives
// "a.tif.gif"), so the file keeps a type the program offers.
QString completed(const SaveDialogChoice &choice, const QString &filterList, const SaveExtension &extension);

// Asks the question when a file fileName exists: Yes when none does (a folder of that name
// is no file to replace), else the answer (Yes, No, or Cancel where offered; closing the box
// counts as No or Cancel).
PromptAnswer confirmReplace(const QString &fileName, QWidget *owner, const ReplaceQuestion &question = {});

// Runs a save dialog (given the name to propose, it returns the user's choice) until the
// user settles on a name or cancels: the choice is completed (see completed) and, when
// that file exists, the question is asked about it; No shows the dialog again with that
// name. The name to write, or empty when cancelled.
QString settle(const std::function<SaveDialogChoice(const QString &proposal)> &dialog, const QString &proposal,
               const QString &filterList, const SaveExtension &extension, QWidget *owner,
               const ReplaceQuestion &question = {});

} // namespace SaveNames

class CommandDialogs
{
public:
    virtual ~CommandDialogs() = default;

    // Files to open (several when allowed; each must exist). Empty when cancelled.
    virtual QStringList openFileNames(QWidget *owner, const QString &caption, const QString &folder,
                                      const QString &filterList, bool allowSeveral);
    // A picture to open: the dialog shows a preview of the picture selected. Empty when
    // cancelled.
    virtual QString openPictureFileName(QWidget *owner, const QString &caption, const QString &folder,
                                        const QString &filterList);
    // The save dialog itself: what the user typed and the filter chosen. It asks nothing
    // about replacing a file (saveFileName does, about the completed name).
    virtual SaveDialogChoice chooseSaveName(QWidget *owner, const QString &caption, const QString &folderOrName,
                                            const QString &filterList);
    // A name to save under: the dialog, the name completed with its extension and, when that
    // file exists, the question whether to replace it (SaveNames::settle; the question is
    // captioned as the dialog, "Save As" when it has no caption). Empty when cancelled.
    QString saveFileName(QWidget *owner, const QString &caption, const QString &folderOrName, const QString &filterList,
                         const SaveExtension &extension = {});
    // A program to run: the dialog lists folders and executable files only. Empty when
    // cancelled.
    virtual QString programFileName(QWidget *owner, const QString &caption, const QString &folder);
    // An existing folder, starting at the given one. Empty when cancelled.
    virtual QString folder(QWidget *owner, const QString &caption, const QString &start);
    // None when cancelled.
    virtual std::optional<QColor> pickColor(QWidget *owner, const QColor &initial);
    // The print dialog itself. True when the user chose to print (the printer then holds
    // the choices).
    virtual bool printDialog(QWidget *owner, QPrinter &printer);
    // The print dialog and, for a printout into a file, the file's final name: ".pdf" added
    // to a name without an extension, and the replace question asked about that name when
    // the dialog did not ask about it already (No shows the print dialog again). True when
    // the user chose to print.
    bool print(QWidget *owner, QPrinter &printer);
    // True when the user confirmed the page setup (the printer then holds it).
    virtual bool pageSetup(QWidget *owner, QPrinter &printer);
};

// The service in use: the desktop one unless another was installed.
CommandDialogs &commandDialogs();
// Installs a service (not owned) and returns the one it replaces; null restores the
// desktop one.
CommandDialogs *setCommandDialogs(CommandDialogs *dialogs);
