#include "shell/PictureTextView.h"

#include "shell/PictureFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QThread>

namespace
{

// Larger pictures are decoded at this size and drawn at their own: a page's preview
// shows a corner of such a picture at most.
constexpr int kLargestSide = 2048;
constexpr int kKeptPictures = 16;

// Shown where a picture is not: Qt reads the file itself when it is given no picture.
QImage placeholder()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 15, 15);
    painter.setPen(QColor(0xc0, 0x30, 0x30));
    painter.drawLine(4, 4, 11, 11);
    painter.drawLine(11, 4, 4, 11);
    return image;
}

// The bytes a data: address carries; false for any other address.
bool dataAddressBytes(const QUrl &url, QByteArray *bytes)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return false;
    const QString text = url.toString(QUrl::FullyEncoded);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1());
    const bool base64 = text.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    *bytes = base64 ? QByteArray::fromBase64(payload) : payload;
    return true;
}

// The local file an address names, when it names one.
QString localFile(const QUrl &name, const QUrl &context)
{
    const QUrl url = name.isRelative() && context.isValid() ? context.resolved(name) : name;
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty() && QDir::isAbsolutePath(url.path()))
        return url.path();
    return QString();
}

QImage pictureOf(PictureReader &picture, QString *error)
{
    if (!picture.isOpen()) {
        *error = picture.error();
        return {};
    }
    const QSize natural = picture.naturalSize();
    if (natural.width() <= kLargestSide && natural.height() <= kLargestSide)
        return picture.read(error);
    const QSize shown = natural.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image = picture.readScaled(shown, error);
    // Fewer pixels than points: drawn, and laid out, at the picture's own size.
    if (!image.isNull())
        image.setDevicePixelRatio(qreal(image.width()) / natural.width());
    return image;
}

} // namespace

bool IsProgramResource(const QUrl &name)
{
    return name.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0 ||
           name.toString().startsWith(QLatin1String(":/"));
}

QImage PictureForTextView(const QUrl &name, const QUrl &context, QString *error)
{
    QString why;
    QImage image;
    QByteArray bytes;
    if (dataAddressBytes(name, &bytes)) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PictureReader picture(&buffer);
        image = pictureOf(picture, &why);
    } else if (const QString path = localFile(name, context); !path.isEmpty()) {
        PictureReader picture(path);
        image = pictureOf(picture, &why);
    } else {
        why = QStringLiteral("The page names a picture that is no file here: ") + name.toString();
    }
    if (image.isNull()) {
        if (error)
            *error = why;
        return placeholder();
    }
    return image;
}

QVariant TextViewResource(const QImage &picture)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return picture;
    return QPixmap::fromImage(picture);
}

PictureTextBrowser::PictureTextBrowser(QWidget *parent) : QTextBrowser(parent) {}

QVariant PictureTextBrowser::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource || IsProgramResource(name))
        return QTextBrowser::loadResource(type, name);
    // A new page drops the document's pictures: the same picture, unchanged, is not
    // decoded again for it.
    QString key = name.toString();
    if (const QString path = localFile(name, source()); !path.isEmpty()) {
        const QFileInfo info(path);
        key += QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
               QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    const auto kept = m_pictures.constFind(key);
    if (kept != m_pictures.constEnd())
        return *kept;
    const QVariant picture = TextViewResource(PictureForTextView(name, source()));
    if (m_pictures.size() >= kKeptPictures)
        m_pictures.clear();
    m_pictures.insert(key, picture);
    return picture;
}
