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
#include <QScopeGuard>
#include <QWidget>
#include <QtEndian>

#include <cstring>

namespace
{

QString DamagedPictureText()
{
    return QStringLiteral("The file is damaged: a part of it claims more bytes than the file holds.");
}

} // namespace

PictureReader::PictureReader(const QString &path)
{
    if (!OpenRegularFile(m_file, path, &m_error))
        return;
    if (!PictureChunksFit(&m_file)) {
        m_error = DamagedPictureText();
        m_file.close();
        return;
    }
    // The format is told by the content, as for any opened device.
    m_reader.setDevice(&m_file);
    m_open = true;
}

namespace
{

QSize naturalSizeOf(QImageReader &reader)
{
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QSize(0, 0);
    // Turned a quarter, the picture shows its height as its width.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

QImage pixelsOf(QImageReader &reader, QString *error)
{
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

QSize PictureReader::naturalSize()
{
    return m_open ? naturalSizeOf(m_reader) : QSize(0, 0);
}

QImage PictureReader::read(QString *error)
{
    return m_open ? pixelsOf(m_reader, error) : QImage();
}

QSize NaturalImageSize(QImageReader &reader)
{
    return PictureChunksFit(reader.device()) ? naturalSizeOf(reader) : QSize(0, 0);
}

QSize NaturalImageSize(const QString &path)
{
    PictureReader picture(path);
    return picture.naturalSize();
}

bool PictureChunksFit(QIODevice *device)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)) || device->isSequential())
        return true; // nothing to look at here; the reader reports what it cannot read
    const qint64 kept = device->pos();
    const auto restore = qScopeGuard([device, kept] { device->seek(kept); });
    const qint64 size = device->size();
    char signature[8];
    if (!device->seek(0) || device->read(signature, 8) != 8 || std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) != 0)
        return true;
    qint64 at = 8;
    while (at + 8 <= size) {
        uchar head[8];
        if (!device->seek(at) || device->read(reinterpret_cast<char *>(head), 8) != 8)
            return true;
        const qint64 length = qFromBigEndian<quint32>(head);
        const bool imageData = std::memcmp(head + 4, "IDAT", 4) == 0;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return true;
        // Stated length and checksum past the end of the file: the chunk is not all there.
        if (length > 0x7fffffff || (!imageData && at + 8 + length + 4 > size))
            return false;
        at += 8 + length + 4;
    }
    return true;
}

QImage ReadImagePixels(QImageReader &reader, QString *error)
{
    if (!PictureChunksFit(reader.device())) {
        if (error)
            *error = DamagedPictureText();
        return QImage();
    }
    return pixelsOf(reader, error);
}

QImage ReadPictureInSquare(const QString &path, int side)
{
    PictureReader picture(path);
    if (!picture.isOpen())
        return {};
    QImageReader &reader = picture.reader();
    reader.setAutoTransform(true);
    // The scaled size applies to the picture as stored, before it is turned: a square
    // fits either way round.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > side || stored.height() > side))
        reader.setScaledSize(stored.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = picture.read();
    // A format that does not tell its size before decoding is scaled afterwards.
    if (image.width() > side || image.height() > side)
        return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ReadTurnedPicture(const QString &path)
{
    PictureReader picture(path);
    if (!picture.isOpen() || picture.reader().transformation() == QImageIOHandler::TransformationNone)
        return {};
    picture.reader().setAutoTransform(true);
    return picture.read();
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
    if (outcome == DocumentFiles::CopyOutcome::OtherExists) {
        const MessageRequest question{ReplaceOtherFileCaption(), ReplaceOtherFileText(to), PromptIcon::Question,
                                      PromptButtons::YesNo,      PromptAnswer::No,         owner};
        if (prompts().messageBox(question) != PromptAnswer::Yes)
            return false;
        outcome = DocumentFiles::CopyIntoFolder(file, folder, &to, &error, true);
    }
    if (outcome != DocumentFiles::CopyOutcome::Copied) {
        QString text = DocumentFiles::CopyFailureText(to);
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        prompts().message(DocumentFiles::CopyFailureCaption(), text, PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    if (target)
        *target = to;
    return true;
}

int AskPictureOutsideWorkingFolder(QWidget *owner)
{
    TfrmWorkingPrompt prompt(owner);
    prompt.SetPromptType(1);
    const int answer = prompt.exec();
    if (prompt.chkDontAsk->isChecked())
        SettingsKeys::PromptsImage.write(IniFileName, false);
    return answer;
}
