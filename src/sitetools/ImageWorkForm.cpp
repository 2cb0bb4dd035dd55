#include "sitetools/ImageWorkForm.h"

#include "authoring/PictureIO.h"
#include "platform/Prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

const QString kCaption = QStringLiteral("Convert Image Format");
constexpr int kDefaultQuality = 75;

// The first extension of a filter entry ("JPEG (JPG) (*.jpg *.jpeg)" -> "jpg").
QString filterExtension(const QString &filter)
{
    static const QRegularExpression ext(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = ext.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString ImageSaveFilter()
{
    return QStringLiteral("JPEG (JPG) (*.jpg *.jpeg);;Gif (GIF) (*.gif);;Portable Network Graphics (PNG) (*.png);;"
                          "Windows Bitmap (BMP) (*.bmp)");
}

QString ImageSaveName(const QString &chosen, const QString &selectedFilter)
{
    if (chosen.isEmpty() || !PictureFormatFor(chosen).isEmpty())
        return chosen;
    const QString ext = filterExtension(selectedFilter);
    if (ext.isEmpty())
        return chosen;
    return chosen.endsWith(QLatin1Char('.')) ? chosen + ext : chosen + QLatin1Char('.') + ext;
}

TfrmImageSave::TfrmImageSave(const QString &startPath, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImageSave"));
    setWindowTitle(QStringLiteral("Save Image As"));
    setAccessibleName(QStringLiteral("Save Image As"));
    dlgSaveImage = new QFileDialog(this, QString(), QFileInfo(startPath).absolutePath(), ImageSaveFilter());
    dlgSaveImage->setObjectName(QStringLiteral("dlgSaveImage"));
    dlgSaveImage->setAccessibleName(QStringLiteral("Save as"));
    // Shown inside this dialog, beside the quality box.
    dlgSaveImage->setWindowFlags(Qt::Widget);
    dlgSaveImage->setOption(QFileDialog::DontUseNativeDialog);
    dlgSaveImage->setAcceptMode(QFileDialog::AcceptSave);
    dlgSaveImage->setFileMode(QFileDialog::AnyFile);
    dlgSaveImage->selectFile(QFileInfo(startPath).fileName());
    // The filter that matches the picture's own format comes first in the box.
    const QString own = QFileInfo(startPath).suffix().toLower();
    for (const QString &filter : ImageSaveFilter().split(QStringLiteral(";;")))
        if (!own.isEmpty() && filter.contains(QStringLiteral("*.") + own))
            dlgSaveImage->selectNameFilter(filter);

    spinQuality = new QSpinBox(this);
    spinQuality->setObjectName(QStringLiteral("spinQuality"));
    spinQuality->setRange(1, 100);
    spinQuality->setValue(kDefaultQuality);
    auto *qualityLabel = new QLabel(QStringLiteral("JPEG Quality:"), this);
    qualityLabel->setBuddy(spinQuality);

    auto *row = new QHBoxLayout;
    row->addWidget(qualityLabel);
    row->addWidget(spinQuality);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dlgSaveImage, 1);
    layout->addLayout(row);
    connect(dlgSaveImage, &QFileDialog::finished, this, [this](int result) { done(result); });
}

QString TfrmImageSave::chosenPath() const
{
    const QStringList files = dlgSaveImage->selectedFiles();
    return files.isEmpty() ? QString() : ImageSaveName(files.first(), dlgSaveImage->selectedNameFilter());
}

int TfrmImageSave::quality() const
{
    return spinQuality->value();
}

bool ExecuteImageEditor(const QString &path, bool saveAsOnly, QWidget *owner)
{
    Q_UNUSED(saveAsOnly);
    if (!QFileInfo(path).isFile())
        return false;
    QImage picture;
    QString error;
    int frames = 1;
    if (!ReadPicture(path, &picture, &error, &frames)) {
        prompts().message(kCaption, error, PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    TfrmImageSave dialog(path, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString target = dialog.chosenPath();
    const QByteArray format = PictureFormatFor(target);
    if (target.isEmpty() || format.isEmpty())
        return false;
    if (frames > 1) {
        const PromptAnswer answer =
            prompts().message(kCaption,
                              QStringLiteral("The picture is animated (%1 frames). Only its first frame will be "
                                             "saved in:\n\n")
                                      .arg(frames) +
                                  target,
                              PromptIcon::Warning, PromptButtons::OkCancel, owner);
        if (answer != PromptAnswer::Ok)
            return false;
    }
    // The picture is in memory, so writing onto its own name through a temporary file is safe.
    if (!SavePicture(picture, target, format, format == "jpeg" ? dialog.quality() : -1, &error))
        prompts().message(kCaption, error, PromptIcon::Warning, PromptButtons::Ok, owner);
    return false;
}
