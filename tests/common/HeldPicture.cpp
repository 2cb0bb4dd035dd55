/*
 * A test image format whose reads can be held: a PNG carrying the marker text is claimed by this
 * plugin, and a read on a worker thread waits while hold() is in force, until release() or the
 * slow-machine timeout. A read on the application thread never waits. Counters kept under one lock
 * record started, application-thread and given-up reads for reads() to return. fileBytes() makes
 * such a PNG with Qt's own writer.
 */
#include "HeldPicture.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageWriter>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{

// Guards g_holding and g_reads; g_released waits on it.
std::mutex g_lock;
std::condition_variable g_released;
bool g_holding = false;
HeldPicture::Reads g_reads;

// The marker rides in a text chunk near the start of a sound PNG, which the program's
// picture check admits like any other.
bool carriesMarker(QIODevice *device)
{
    return device && device->isReadable() && device->peek(256).contains(HeldPicture::Marker);
}

class HeldPictureHandler : public QImageIOHandler
{
public:
    bool canRead() const override { return carriesMarker(device()); }

    bool read(QImage *image) override
    {
        {
            std::unique_lock<std::mutex> held(g_lock);
            ++g_reads.started;
            // Counted without waiting, so holding never blocks the application thread.
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                ++g_reads.onApplicationThread;
            } else if (!g_released.wait_for(held, std::chrono::milliseconds(TestSupport::SlowMachineWaitMs),
                                            [] { return !g_holding; })) {
                // wait_for returns false when the timeout passes with g_holding still true; the
                // read then goes on anyway and counts as given up.
                ++g_reads.gaveUp;
            }
        }
        // The bytes are read and dropped; the image is a darkCyan fill of the scaled size if one
        // was set, else HeldPicture::Size.
        device()->readAll();
        const QSize size = m_scaled.isValid() ? m_scaled : HeldPicture::Size;
        *image = QImage(size, QImage::Format_RGB32);
        image->fill(Qt::darkCyan);
        return true;
    }

    bool supportsOption(ImageOption option) const override { return option == Size || option == ScaledSize; }
    QVariant option(ImageOption option) const override
    {
        // Only Size yields a value; ScaledSize is taken in through setOption.
        return option == Size ? QVariant(HeldPicture::Size) : QVariant();
    }
    void setOption(ImageOption option, const QVariant &value) override
    {
        if (option == ScaledSize)
            m_scaled = value.toSize();
    }

private:
    QSize m_scaled;
};

} // namespace

class HeldPicturePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "HeldPicture.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &) const override
    {
        // Claims only devices whose first 256 bytes hold the marker, leaving every other file to
        // other formats.
        return carriesMarker(device) ? CanRead : Capabilities();
    }
    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new HeldPictureHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

namespace HeldPicture
{

QByteArray fileBytes()
{
    QImage picture(Size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.setText(QStringLiteral("Comment"), QString::fromLatin1(Marker));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's own writer: the test's format only reads.
    QImageWriter writer(&buffer, "png");
    writer.write(picture);
    return bytes;
}

Reads reads()
{
    const std::lock_guard<std::mutex> held(g_lock);
    return g_reads;
}

void hold()
{
    const std::lock_guard<std::mutex> held(g_lock);
    g_holding = true;
}

void release()
{
    {
        const std::lock_guard<std::mutex> held(g_lock);
        g_holding = false;
    }
    // Notified after the lock is dropped; every waiting read wakes and rechecks g_holding under
    // the lock.
    g_released.notify_all();
}

} // namespace HeldPicture

#include "HeldPicture.moc"
