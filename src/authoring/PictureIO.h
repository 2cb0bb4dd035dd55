#pragma once
// Reading and writing whole pictures for the image dialog's thumbnails and the image
// conversion: the first frame is read with Qt; GIF is written by our GIF writer, the
// other formats by Qt's writers, and every file goes through FileWrite, so a failed
// write leaves no half-written file and any old file as it was.

#include <QByteArray>
#include <QString>

class QImage;

// Reads the picture's first frame through PictureReader, turned as the file says. *frames
// gets how many frames the file holds (1 for a still picture). False with a message naming
// the file and the reason in *error (a picture damaged or too large is refused unread).
bool ReadPicture(const QString &path, QImage *image, QString *error = nullptr, int *frames = nullptr);

// The format a file name asks for: "jpeg", "gif", "png" or "bmp"; empty for others.
QByteArray PictureFormatFor(const QString &path);

// Writes the picture in the format (as PictureFormatFor gives it); quality 0 to 100
// for JPEG, -1 for the writer's default. A picture with transparency written as JPEG
// or BMP is laid on white. False with a message naming the file in *error.
bool SavePicture(const QImage &image, const QString &path, const QByteArray &format, int quality = -1,
                 QString *error = nullptr);
