#include "core/BigBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace BigBuffer
{

void adviseHugePages(void *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    if (size < HugePageWorthy)
        return;
    static const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(page - 1);
    // Not in the heap below the program break, where malloc puts a large block once large
    // blocks have been freed: the advice would stay on that range after the buffer is freed,
    // and small allocations later made there would get huge pages.
    if (begin < quintptr(sbrk(0)))
        return;
    // Failure only means the pages stay small.
    if (end > begin)
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

QByteArray uninitialized(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    adviseHugePages(bytes.data(), size);
    return bytes;
}

} // namespace BigBuffer
