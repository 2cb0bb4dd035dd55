/*
 * Reads pictures only after PictureGuard has examined them, and helps put a picture into the
 * working folder. A PictureReader opens a file or takes a device and lets PictureGuard judge the
 * bytes. It then ties a QImageReader to the format found, with format detection off. Sizes can be
 * asked at any time, but decode reads at most once and first checks the requested size against the
 * examined claim. Any refusal closes the reader and keeps the verdict and its text. The free
 * functions build on the reader for a shown size, a thumbnail in a square, copying into a folder
 * with a replace prompt, and the outside-folder prompt.
 */
#include "shell/PictureFiles.h"

#include "core/DocumentFiles.h"
#include "core/RegularFile.h"
#include "platform/Prompts.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/tsEditorConst.h"

#include <QCheckBox>
#include <QImage>
#include <QImageReader>
#include <QWidget>

PictureReader::PictureReader(const QString &path)
{
    QString why;
    // A path that cannot be opened as a regular file is refused before anything is examined.
    if (!OpenRegularFile(m_file, path, &why)) {
        refuse(PictureGuard::Verdict::Unreadable, why);
        return;
    }
    admit(&m_file);
    // Closed again when it was refused; an admitted file stays open for the reader.
    if (!m_open)
        m_file.close();
}

PictureReader::PictureReader(QIODevice *device)
{
    // The caller keeps the device, since QImageReader does not take ownership of it.
    admit(device);
}

void PictureReader::refuse(PictureGuard::Verdict verdict, const QString &text)
{
    m_verdict = verdict;
    m_error = text;
    m_open = false;
}

void PictureReader::admit(QIODevice *device)
{
    const PictureGuard::Examination examined = PictureGuard::examine(device);
    if (examined.verdict != PictureGuard::Verdict::Admitted) {
        refuse(examined.verdict, PictureGuard::verdictText(examined.verdict, examined.detail));
        return;
    }
    m_claim = examined.claim;
    // The decoder of the kind examined, whatever another decoder would make of the bytes.
    m_reader.setDevice(device);
    m_reader.setFormat(PictureGuard::formatName(m_claim.kind));
    m_reader.setAutoDetectImageFormat(false);
    m_verdict = PictureGuard::Verdict::Admitted;
    m_open = true;
    if (m_claim.kind == PictureGuard::Kind::Svg) {
        // Examined for what it would draw; its size is the document's own.
        m_claim.size = m_reader.size();
        if (!m_claim.size.isValid() || m_claim.size.isEmpty())
            refuse(PictureGuard::Verdict::Unreadable, PictureGuard::verdictText(PictureGuard::Verdict::Unreadable, {}));
    }
}

QSize PictureReader::storedSize()
{
    if (!m_open)
        return QSize(0, 0);
    const QSize size = m_reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize(0, 0);
}

QImageIOHandler::Transformations PictureReader::transformation()
{
    return m_open ? m_reader.transformation() : QImageIOHandler::TransformationNone;
}

QSize PictureReader::naturalSize()
{
    QSize size = storedSize();
    // Turned a quarter, the picture shows its height as its width.
    if (transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

int PictureReader::imageCount()
{
    return m_open ? m_reader.imageCount() : 0;
}

QImage PictureReader::decode(const QSize &stored, bool turned, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (!m_open)
        return fail(m_error);
    // A second call fails instead of reading the device again.
    if (m_decoded)
        return fail(QStringLiteral("The picture was read already."));
    // A turn is asked for only when the picture carries one, so admitRead is not told of a turn
    // that will not happen.
    turned = turned && transformation() != QImageIOHandler::TransformationNone;
    QString detail;
    const PictureGuard::Verdict verdict = PictureGuard::admitRead(m_claim, stored, turned, &detail);
    if (verdict != PictureGuard::Verdict::Admitted) {
        // A refusal here closes the reader, so later size queries return 0 by 0 as well.
        refuse(verdict, PictureGuard::verdictText(verdict, detail));
        return fail(m_error);
    }
    m_decoded = true;
    m_reader.setAutoTransform(turned);
    // An invalid size, as read() passes, decodes at the stored size.
    if (stored.isValid())
        m_reader.setScaledSize(stored);
    QImage image = m_reader.read();
    if (image.isNull())
        return fail(m_reader.errorString());
    return image;
}

QImage PictureReader::read(QString *error)
{
    return decode(QSize(), true, error);
}

QImage PictureReader::readScaled(const QSize &size, QString *error, bool turned)
{
    // Example: a 4000×3000 stored photo marked to turn a quarter shows as 3000×4000. Asking for
    // 300×400 as shown scales the stored picture to 400×300, which the turn makes 300×400.
    const bool quarter = turned && (transformation() & QImageIOHandler::TransformationRotate90);
    // The decoder scales the picture as stored, before it turns it.
    return decode(quarter ? size.transposed() : size, turned, error);
}

QSize NaturalImageSize(const QString &path, QString *error)
{
    PictureReader picture(path);
    if (!picture.isOpen() && error)
        *error = picture.error();
    return picture.naturalSize();
}

QImage ReadPictureInSquare(const QString &path, int side, QString *refusal)
{
    PictureReader picture(path);
    QImage image;
    if (picture.isOpen()) {
        const QSize shown = picture.naturalSize();
        // Only pictures larger than the square are scaled while decoding; shown at 1200×800 in a
        // 300 square, one decodes at 300×200. expandedTo keeps a very thin picture from scaling to
        // a zero side.
        image = shown.width() > side || shown.height() > side
                    ? picture.readScaled(shown.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)))
                    : picture.read();
    }
    // The refusal text is reported only when damagedOrTooLarge holds; other failures leave refusal
    // untouched.
    if (image.isNull() && refusal && picture.damagedOrTooLarge())
        *refusal = picture.error();
    // A picture larger than its header said (a GIF drawn onto a larger screen) is scaled
    // afterwards.
    if (image.width() > side || image.height() > side)
        return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QString ReplaceOtherFileCaption()
{
    return QStringLiteral("Replace File?");
}

QString ReplaceOtherFileText(const QString &target)
{
    return QStringLiteral("A different file of the same name is already in the working folder:\n\n") + target +
           QStringLiteral("\n\nReplace it with a copy of the picture?");
}

bool CopyPictureIntoFolder(const QString &file, const QString &folder, QString *target, QWidget *owner)
{
    QString to, error;
    DocumentFiles::CopyOutcome outcome = DocumentFiles::CopyIntoFolder(file, folder, &to, &error);
    // When a different file of that name is there, the user is asked, and only Yes tries the copy
    // again with its last argument true.
    if (outcome == DocumentFiles::CopyOutcome::OtherExists) {
        const MessageRequest question{ReplaceOtherFileCaption(), ReplaceOtherFileText(to), PromptIcon::Question,
                                      PromptButtons::YesNo,      PromptAnswer::No,         owner};
        if (prompts().messageBox(question) != PromptAnswer::Yes)
            return false;
        outcome = DocumentFiles::CopyIntoFolder(file, folder, &to, &error, true);
    }
    // Any outcome other than Copied, including a failed second try, shows a warning naming the
    // target, with the error text when there is one.
    if (outcome != DocumentFiles::CopyOutcome::Copied) {
        QString text = DocumentFiles::CopyFailureText(to);
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        prompts().message(DocumentFiles::CopyFailureCaption(), text, PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    // target is filled only when the copy succeeded.
    if (target)
        *target = to;
    return true;
}

int AskPictureOutsideWorkingFolder(QWidget *owner)
{
    TfrmWorkingPrompt prompt(owner);
    prompt.SetPromptType(1);
    const int answer = prompt.exec();
    // The don't-ask choice is saved whatever the answer, and the dialog's exec result is returned
    // unchanged.
    if (prompt.chkDontAsk->isChecked())
        SettingsKeys::PromptsImage.write(IniFileName, false);
    return answer;
}
