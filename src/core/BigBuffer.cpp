#include "core/BigBuffer.h"

#include <cstdlib>
#include <new>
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

// The editor control keeps a page's text and its styles in buffers it makes with
// operator new, each as large as the page, and fills them at once: with 4 KB pages a
// 50 MB page costs some 25,000 faults there. Every allocation of the program goes
// through malloc as before; only large ones get the advice. Sanitizers keep their own
// operators (they check how memory is paired).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TESSALINE_OWN_OPERATOR_NEW 0
#endif
#endif
#if !defined(TESSALINE_OWN_OPERATOR_NEW)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSALINE_OWN_OPERATOR_NEW 0
#else
#define TESSALINE_OWN_OPERATOR_NEW 1
#endif
#endif

#if TESSALINE_OWN_OPERATOR_NEW

namespace
{

void *allocate(std::size_t size)
{
    if (size == 0)
        size = 1;
    for (;;) {
        if (void *p = std::malloc(size)) {
            if (size >= std::size_t(BigBuffer::HugePageWorthy))
                BigBuffer::adviseHugePages(p, qsizetype(size));
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            return nullptr;
        handler(); // frees memory or throws
    }
}

void *allocateOrThrow(std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void *operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

#endif
