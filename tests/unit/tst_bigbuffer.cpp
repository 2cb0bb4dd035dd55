// Large buffers get the kernel's huge pages where it offers them: the program's own
// byte arrays and, through operator new, the editor control's text and style buffers.

#include "TestSupport.h"

#include "core/BigBuffer.h"

#include <QFile>

#include <memory>

namespace
{

// The VmFlags of the mapping that holds the address, from /proc/self/smaps.
QByteArray mappingFlags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const quintptr at = quintptr(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's first line is its range ("start-end perms ..."); then "Field: value" lines.
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(space).endsWith(':')) {
            bool okStart = false;
            bool okEnd = false;
            const quintptr start = line.left(dash).toULongLong(&okStart, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            inside = okStart && okEnd && start <= at && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return {};
}

bool advisedHuge(const void *address)
{
    return mappingFlags(address).split(' ').contains("hg");
}

} // namespace

class TestBigBuffer : public QObject
{
    Q_OBJECT

private slots:
    void largeByteArraysAreAdvised()
    {
        QByteArray bytes = BigBuffer::uninitialized(BigBuffer::HugePageWorthy * 2);
        QVERIFY(advisedHuge(bytes.constData() + bytes.size() / 2));
    }

    void largeAllocationsThroughNewAreAdvised()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("the sanitizer keeps its own operator new");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        QSKIP("the sanitizer keeps its own operator new");
#endif
#endif
        // As a std::vector<char> of the editor control's grows to a page's size.
        const qsizetype size = BigBuffer::HugePageWorthy * 3;
        const std::unique_ptr<char[]> big(new char[size_t(size)]);
        QVERIFY(advisedHuge(big.get() + size / 2));
        // Small ones are left as they are.
        const std::unique_ptr<char[]> small(new char[4096]);
        QVERIFY(!mappingFlags(small.get()).isEmpty());
        QVERIFY(!advisedHuge(small.get()));
    }
};

TESSALINE_TEST_MAIN(TestBigBuffer, QCoreApplication)
#include "tst_bigbuffer.moc"
