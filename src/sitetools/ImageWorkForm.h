#pragma once
// Image format conversion: the picture is read, a save dialog asks for the new name
// and format (JPEG, GIF, PNG or BMP) and, for JPEG, the quality, and the picture is
// written there. No window of its own is shown besides the save dialog.

#include "shell/CommandDialogs.h"

#include <QDialog>
#include <QString>

class QFileDialog;
class QSpinBox;

// The save dialog's filter, in the program's "Label|masks" form.
QString ImageSaveFilter();

// The save dialog: a file dialog for the name and filter, and a quality box for JPEG. It
// asks nothing about replacing a file: the conversion completes the name first.
class TfrmImageSave : public QDialog
{
public:
    TfrmImageSave(const QString &startPath, QWidget *owner = nullptr);

    // The name typed and the filter chosen; valid after acceptance.
    SaveDialogChoice choice() const;
    int quality() const;

    QFileDialog *dlgSaveImage = nullptr;
    QSpinBox *spinQuality = nullptr;
};

// Reads the picture (a path that is no file is ignored) and offers to save it under
// another name or format. saveAsOnly is kept for the callers: the picture is only
// converted. Failures are shown to the user. The result is false: nothing for the
// caller to insert.
bool ExecuteImageEditor(const QString &path, bool saveAsOnly, QWidget *owner = nullptr);
