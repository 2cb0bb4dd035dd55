#pragma once
// Image format conversion: the picture is read, a save dialog asks for the new name
// and format (JPEG, GIF, PNG or BMP) and, for JPEG, the quality, and the picture is
// written there. No window of its own is shown besides the save dialog.

#include <QDialog>
#include <QString>

class QFileDialog;
class QSpinBox;

// The save dialog's filter.
QString ImageSaveFilter();

// The name written to: a name whose extension names no known picture format gets the
// chosen filter's first extension appended ("photo" + the PNG filter: "photo.png").
QString ImageSaveName(const QString &chosen, const QString &selectedFilter);

// The save dialog: a file dialog for the name and filter, and a quality box for JPEG.
class TfrmImageSave : public QDialog
{
public:
    TfrmImageSave(const QString &startPath, QWidget *owner = nullptr);

    // The name to write (ImageSaveName of the choice); valid after acceptance.
    QString chosenPath() const;
    int quality() const;

    QFileDialog *dlgSaveImage = nullptr;
    QSpinBox *spinQuality = nullptr;
};

// Reads the picture (a path that is no file is ignored) and offers to save it under
// another name or format. saveAsOnly is kept for the callers: the picture is only
// converted. Failures are shown to the user. The result is false: nothing for the
// caller to insert.
bool ExecuteImageEditor(const QString &path, bool saveAsOnly, QWidget *owner = nullptr);
