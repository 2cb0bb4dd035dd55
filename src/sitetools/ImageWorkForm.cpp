/*
 * Converts a picture to another format. ExecuteImageEditor reads it with ReadPicture and then
 * shows TfrmImageSave, a dialog that embeds a QFileDialog as a plain widget above a JPEG quality
 * box, through SaveNames::settle, which yields the target name. The format comes from that name,
 * and an animated picture needs the user's consent to lose every frame but its first. SavePicture
 * writes the result, with a quality only for JPEG, and each failure is shown in a message box.
 */
#include "sitetools/ImageWorkForm.h"

#include "authoring/PictureIO.h"
#include "platform/Prompts.h"
#include "shell/DialogOwner.h"
#include "shell/FileDialogFilter.h"
#include "shell/FileDialogs.h"
#include "shell/FormWidgets.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

const QString kCaption = QStringLiteral("Convert Image Format");
const QString kSaveCaption = QStringLiteral("Save Image As");
constexpr int kDefaultQuality = 75;

} // namespace

QString ImageSaveFilter()
{
    return QStringLiteral("JPEG (JPG)|*.jpg;*.jpeg|Gif (GIF)|*.gif|Portable Network Graphics (PNG)|*.png|"
                          "Windows Bitmap (BMP)|*.bmp");
}

TfrmImageSave::TfrmImageSave(const QString &startPath, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImageSave"));
    setWindowTitle(kSaveCaption);
    setAccessibleName(kSaveCaption);
    dlgSaveImage = FileDialogs::make(this, QString(), QFileInfo(startPath).absolutePath(),
                                     QtFileDialogFilter(ImageSaveFilter()), QFileDialog::AnyFile,
                                     QFileDialog::AcceptSave)
                       .release(); // this dialog's child
    dlgSaveImage->setObjectName(QStringLiteral("dlgSaveImage"));
    dlgSaveImage->setAccessibleName(QStringLiteral("Save as"));
    // Shown inside this dialog, beside the quality box.
    dlgSaveImage->setWindowFlags(Qt::Widget);
    // The conversion asks about the name it completes, extension included.
    dlgSaveImage->setOption(QFileDialog::DontConfirmOverwrite);
    dlgSaveImage->selectFile(QFileInfo(startPath).fileName());
    // The filter that matches the picture's own format comes first in the box.
    const QString own = QFileInfo(startPath).suffix().toLower();
    // The last filter that contains "*.<suffix>" is selected: "photo.JPG" gives "jpg" and selects
    // the JPEG entry. A path with no suffix selects none here.
    for (const QString &filter : dlgSaveImage->nameFilters())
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
    // Accepting or cancelling the embedded file dialog closes this dialog with the same result, so
    // exec() returns what the file dialog's buttons gave.
    connect(dlgSaveImage, &QFileDialog::finished, this, [this](int result) { done(result); });
    resizeToDesign(this);
}

SaveDialogChoice TfrmImageSave::choice() const
{
    const QStringList files = dlgSaveImage->selectedFiles();
    // The chosen filter's position among the dialog's name filters picks the mask at the same
    // position in ImageSaveFilter(). A filter that is not found gives -1, and value(-1) yields an
    // empty mask.
    const qsizetype entry = dlgSaveImage->nameFilters().indexOf(dlgSaveImage->selectedNameFilter());
    return {files.value(0), FileDialogFilterMasks(ImageSaveFilter()).value(entry)};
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
    // This is the quality the first dialog starts at. The JPEG save uses the last accepted value,
    // and every other format gets -1.
    int quality = kDefaultQuality;
    // Each time the dialog is shown it starts at the quality last accepted, and accepting stores
    // the new one. Cancelling returns an empty choice.
    const auto dialog = [&](const QString &proposal) -> SaveDialogChoice {
        FormHolder<TfrmImageSave> form(new TfrmImageSave(proposal, owner));
        form->spinQuality->setValue(quality);
        if (form->exec() != QDialog::Accepted || !form)
            return {};
        quality = form->quality();
        return form->choice();
    };
    ReplaceQuestion question;
    question.caption = kSaveCaption;
    const QString target = SaveNames::settle(dialog, path, ImageSaveFilter(), {QStringLiteral("png")}, owner, question);
    // An empty target, or one for which PictureFormatFor returns no format, ends the conversion
    // here without a message.
    const QByteArray format = PictureFormatFor(target);
    if (target.isEmpty() || format.isEmpty())
        return false;
    // ReadPicture reported the frame count. As the message says, only the first frame is written,
    // and any answer but Ok abandons the conversion.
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
    if (!SavePicture(picture, target, format, format == "jpeg" ? quality : -1, &error))
        prompts().message(kCaption, error, PromptIcon::Warning, PromptButtons::Ok, owner);
    return false;
}
