#pragma once
// Work on a large buffer split into independent parts (hashing pieces of a big
// page, decoding slices of it) spread over a few threads. Only worth it for
// megabytes: each call starts its threads afresh.

#include <QtGlobal>

#include <functional>

namespace ParallelFor
{

// The most threads one call uses, the calling thread included.
int maxThreads();

// Calls work(i) for every i in [0, count), on up to maxThreads() threads, and
// returns when all calls have returned. The calls must not depend on each other.
void run(qsizetype count, const std::function<void(qsizetype)> &work);

} // namespace ParallelFor
