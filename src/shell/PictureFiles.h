#pragma once
// Picture files as the document routines and the image dialog use them: the natural
// size read from the header only, and the copy of a picture into the working folder
// that asks before replacing a different file of the same name.

#include "shell/PictureGuard.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <QString>

class QImage;
class QIODevice;
class QWidget;

// A picture opened for reading. Every read of a picture, its size as well as its pixels,
// starts here: a file must be a regular file (see OpenRegularFile), so that no pipe or
// device holds the reader up, and the picture must pass PictureGuard::examine before Qt's
// decoder of its kind (and no other) sees it. Each decode is checked once more against
// the memory and work it would take. A refused picture has no reader, and error() says why
// (for a damaged or oversized one: "The picture is damaged or too large: ...").
class PictureReader
{
public:
    explicit PictureReader(const QString &path);
    // A picture held in memory (a page's data: address); the device must be open and
    // random-access, and stays the caller's.
    explicit PictureReader(QIODevice *device);
    PictureReader(const PictureReader &) = delete;
    PictureReader &operator=(const PictureReader &) = delete;

    bool isOpen() const { return m_open; }
    const QString &error() const { return m_error; }
    PictureGuard::Verdict verdict() const { return m_verdict; }
    // True when the guard refused the picture as damaged or too large.
    bool damagedOrTooLarge() const
    {
        return m_verdict == PictureGuard::Verdict::Damaged || m_verdict == PictureGuard::Verdict::TooLarge;
    }

    // The size in the file's header, as stored and as shown (turned as the file says, as a
    // photo's EXIF orientation does); 0 by 0 when refused.
    QSize storedSize();
    QSize naturalSize();
    QImageIOHandler::Transformations transformation();
    int imageCount();

    // The whole picture, turned as the file says. Null with the reason in *error when the
    // read is refused or the decoder fails. A reader decodes once.
    QImage read(QString *error = nullptr);
    // The picture decoded at size: the size shown when turned, else the size as stored. A
    // decoder that cannot decode smaller decodes the whole picture and scales it.
    QImage readScaled(const QSize &size, QString *error = nullptr, bool turned = true);

private:
    void admit(QIODevice *device);
    QImage decode(const QSize &stored, bool turned, QString *error);
    void refuse(PictureGuard::Verdict verdict, const QString &text);

    QFile m_file;
    QImageReader m_reader;
    PictureGuard::Claim m_claim;
    PictureGuard::Verdict m_verdict = PictureGuard::Verdict::Unreadable;
    QString m_error;
    bool m_open = false;
    bool m_decoded = false;
};

// Width and height in pixels as the picture is shown, read from the header without
// decoding the pixels (JPEG, PNG, GIF, BMP, WebP, and SVG at its default size); 0 by 0
// when the picture is refused (see PictureReader), with the reason in *error.
QSize NaturalImageSize(const QString &path, QString *error = nullptr);
// The picture in a regular file as it is shown (turned where the file says, as a photo's
// EXIF orientation does), scaled to fit a square of the side and never enlarged; null when
// the picture is refused (see PictureReader) or does not decode. *refusal gets the reason
// when the picture was refused as damaged or too large.
QImage ReadPictureInSquare(const QString &path, int side, QString *refusal = nullptr);

// Copies the picture into the folder under its own name. When a different file of that
// name is there, the user is asked before it is replaced; a failed copy is reported.
// True with the copy's path in *target when the folder holds the picture; false when
// the user kept the other file or the copy failed.
bool CopyPictureIntoFolder(const QString &file, const QString &folder, QString *target, QWidget *owner = nullptr);

// The working-folder prompt for a picture from outside it: 6 copy it there, 7 use it
// where it is, anything else cancels. "Don't ask again" turns the prompt off.
int AskPictureOutsideWorkingFolder(QWidget *owner);

// The question asked before a different file of the picture's name is replaced.
QString ReplaceOtherFileCaption();
QString ReplaceOtherFileText(const QString &target);
