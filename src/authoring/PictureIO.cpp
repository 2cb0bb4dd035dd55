/*
 * Reads pictures through PictureReader, and writes them by encoding into a memory buffer before
 * handing the whole byte array to FileWrite::replaceFile. A failure at any stage becomes one
 * message with the file's path and the reason.
 */
#include "authoring/PictureIO.h"

#include "authoring/GifWriter.h"
#include "core/FileWrite.h"
#include "shell/PictureFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace
{

QString readFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("The picture could not be read:\n\n") + path + QStringLiteral("\n\n") + reason;
}

QString writeFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("The picture could not be written:\n\n") + path + QStringLiteral("\n\n") + reason;
}

} // namespace

bool ReadPicture(const QString &path, QImage *image, QString *error, int *frames)
{
    PictureReader picture(path);
    QImage read;
    // reason starts as the reader's open error, so a file that cannot be opened still reports why;
    // a failed read replaces it.
    QString reason = picture.error();
    int count = 0;
    if (picture.isOpen()) {
        count = picture.imageCount();
        read = picture.read(&reason);
    }
    // A null image is a failure whether the file did not open or the read failed; *image is left
    // untouched.
    if (read.isNull()) {
        if (error)
            *error = readFailure(path, reason);
        return false;
    }
    if (frames)
        *frames = count > 0 ? count : 1;
    *image = std::move(read);
    return true;
}

QByteArray PictureFormatFor(const QString &path)
{
    // The suffix is lowercased, so "PHOTO.JPG" gives "jpeg"; a suffix such as "tif" gives an empty
    // format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "jpeg";
    if (suffix == QLatin1String("gif") || suffix == QLatin1String("png") || suffix == QLatin1String("bmp"))
        return suffix.toLatin1();
    return {};
}

bool SavePicture(const QImage &image, const QString &path, const QByteArray &format, int quality, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (format == "gif") {
        if (!GifWriter::encode(image, &bytes, &reason)) {
            if (error)
                *error = writeFailure(path, reason);
            return false;
        }
    } else {
        QImage picture = image;
        // Only JPEG and BMP are laid on white, by drawing over a white canvas; for example,
        // half-transparent red comes out pink. Other formats are written with their alpha.
        if ((format == "jpeg" || format == "bmp") && image.hasAlphaChannel()) {
            picture = QImage(image.size(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.drawImage(0, 0, image);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        // A negative quality leaves the writer's default.
        if (quality >= 0)
            writer.setQuality(quality);
        if (!writer.write(picture)) {
            if (error)
                *error = writeFailure(path, writer.errorString());
            return false;
        }
    }
    // The file is touched only after encoding has succeeded.
    if (!FileWrite::replaceFile(path, bytes, &reason)) {
        if (error)
            *error = writeFailure(path, reason);
        return false;
    }
    return true;
}
