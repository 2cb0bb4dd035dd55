// Large buffers the program owns get the kernel's huge pages where it offers them, and only
// those: not small ones, and not ranges of the heap that later serve other allocations.

#include "TestSupport.h"

#include "core/BigBuffer.h"

#include <QFile>

#include <malloc.h>

namespace
{

struct Mapping {
    QByteArray name;  // the path or [heap], [stack], ...; empty for anonymous memory
    QByteArray flags; // VmFlags
};

// The mapping that holds the address, from /proc/self/smaps.
Mapping mappingOf(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const quintptr at = quintptr(address);
    bool inside = false;
    Mapping mapping;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's first line is its range ("start-end perms offset dev inode name");
        // then "Field: value" lines.
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(space).endsWith(':')) {
            bool okStart = false;
            bool okEnd = false;
            const quintptr start = line.left(dash).toULongLong(&okStart, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            inside = okStart && okEnd && start <= at && at < end;
            if (inside) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                mapping.name = fields.size() > 5 ? fields.at(5) : QByteArray();
            }
        } else if (inside && line.startsWith("VmFlags:")) {
            mapping.flags = line.mid(8).trimmed();
            return mapping;
        }
    }
    return {};
}

bool advisedHuge(const void *address)
{
    return mappingOf(address).flags.split(' ').contains("hg");
}

// Whether the kernel has transparent huge pages at all: without them the advice is refused.
bool kernelOffersHugePages()
{
    return QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
}

// Every byte of the buffer can be written and read back.
bool holdsWhatIsWritten(QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != char(i * 7))
            return false;
    }
    return true;
}

} // namespace

class TestBigBuffer : public QObject
{
    Q_OBJECT

private slots:
    // A buffer of its own is advised where the kernel offers huge pages, and is the
    // buffer asked for either way.
    void largeBuffersAreAdvised()
    {
        // Large blocks mapped whole, as malloc does until it has freed one.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        QByteArray bytes = BigBuffer::uninitialized(BigBuffer::HugePageWorthy * 2);
        QCOMPARE(bytes.size(), BigBuffer::HugePageWorthy * 2);
        const Mapping mapping = mappingOf(bytes.constData() + bytes.size() / 2);
        QVERIFY(!mapping.flags.isEmpty());
        QCOMPARE(mapping.name, QByteArray()); // malloc mapped it whole
        QCOMPARE(advisedHuge(bytes.constData() + bytes.size() / 2), kernelOffersHugePages());
        QVERIFY(holdsWhatIsWritten(bytes));
    }

    void smallBuffersAreLeftAsTheyAre()
    {
        QByteArray bytes = BigBuffer::uninitialized(BigBuffer::HugePageWorthy - 1);
        QVERIFY(!mappingOf(bytes.constData()).flags.isEmpty());
        QVERIFY(!advisedHuge(bytes.constData() + bytes.size() / 2));
        QVERIFY(holdsWhatIsWritten(bytes));
    }

    // Once large blocks were freed malloc serves them from the heap below the program
    // break: that range is not advised, or small allocations would later get huge pages.
    void buffersInTheHeapAreLeftAsTheyAre()
    {
        if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1)
            QSKIP("this allocator takes no threshold for mapping blocks whole");
        QByteArray bytes = BigBuffer::uninitialized(BigBuffer::HugePageWorthy * 2);
        const Mapping mapping = mappingOf(bytes.constData() + bytes.size() / 2);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        if (mapping.name != "[heap]")
            QSKIP("this allocator does not take such a buffer from the heap below the break");
        QVERIFY(!mapping.flags.split(' ').contains("hg"));
        QVERIFY(holdsWhatIsWritten(bytes));
    }
};

TESSALINE_TEST_MAIN(TestBigBuffer, QCoreApplication)
#include "tst_bigbuffer.moc"
