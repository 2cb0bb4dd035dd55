#pragma once
// Large buffers the program fills at once (a file read whole, a page decoded for
// the editor). On a virtual machine the first touch of each fresh 4 KB page is
// costly (a fault through two levels of page tables); asking the kernel for huge
// pages for the inside of such a buffer turns 512 of those faults into one. The
// advice is only a hint: where transparent huge pages are off it changes nothing.

#include <QByteArray>

namespace BigBuffer
{

// Buffers from this size on are worth the advice.
constexpr qsizetype HugePageWorthy = qsizetype(4) << 20;

// Advises huge pages for the whole pages inside [data, data + size), where the buffer is
// a mapping of its own rather than part of the heap below the program break.
void adviseHugePages(void *data, qsizetype size);

// A byte array of `size` bytes, not initialised, advised as above when it is large.
QByteArray uninitialized(qsizetype size);

} // namespace BigBuffer
