#pragma once
// Picture files as the document routines and the image dialog use them: the natural
// size read from the header only, and the copy of a picture into the working folder
// that asks before replacing a different file of the same name.

#include <QFile>
#include <QImageReader>
#include <QSize>
#include <QString>

class QImage;
class QIODevice;
class QWidget;

// A picture file opened for reading. Every read of a picture file, its size as well as
// its pixels, starts here: the file must be a regular file (see OpenRegularFile), so that
// no pipe or device holds the reader up, and its parts must fit in it (PictureChunksFit),
// so that a damaged file cannot make the decoder reserve gigabytes. The reader has no
// device when either fails, and error() says why.
class PictureReader
{
public:
    explicit PictureReader(const QString &path);
    PictureReader(const PictureReader &) = delete;
    PictureReader &operator=(const PictureReader &) = delete;

    bool isOpen() const { return m_open; }
    const QString &error() const { return m_error; }
    QImageReader &reader() { return m_reader; }
    // NaturalImageSize and ReadImagePixels for this reader, whose file was checked when
    // it was opened.
    QSize naturalSize();
    QImage read(QString *error = nullptr);

private:
    QFile m_file;
    QImageReader m_reader;
    QString m_error;
    bool m_open = false;
};

// Width and height in pixels as the picture is shown, read from the header without
// decoding the pixels (JPEG, PNG, GIF, BMP, WebP, and SVG at its default size); 0 by 0
// when Qt cannot read it or the file is refused (see PictureReader).
QSize NaturalImageSize(const QString &path);
// The same for a reader opened on a picture: the size the picture is shown at, which is
// the stored size turned where the file turns the picture (a photo's EXIF orientation).
QSize NaturalImageSize(QImageReader &reader);

// False for a PNG with a chunk (other than image data, which is read as it comes) longer
// than the rest of the file: libpng sets aside a chunk's stated length before it reads it,
// so a damaged file of a few hundred bytes could take gigabytes. True for anything else
// (other formats, a device that cannot seek); the device's position is kept.
bool PictureChunksFit(QIODevice *device);
// The pixels the reader decodes, or a null image (with the reason in *error) when the
// reader fails or the file is damaged as above.
QImage ReadImagePixels(QImageReader &reader, QString *error = nullptr);
// The picture in a regular file as it is shown (turned where the file says, as a photo's
// EXIF orientation does), scaled to fit a square of the side and never enlarged; null when
// the file is refused (see PictureReader) or holds no readable picture.
QImage ReadPictureInSquare(const QString &path, int side);
// The whole picture turned as the file says, for a view that shows a file's picture as
// stored (a text browser does); null when the file does not turn its picture or holds
// no readable one.
QImage ReadTurnedPicture(const QString &path);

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
