#include "core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <sched.h>

namespace ParallelFor
{

int maxThreads()
{
    // A few cores are enough to keep up with the disk cache and memory; the rest of
    // the machine stays free for the user's other programs. Only the processors this
    // process may run on count (taskset, a container's share): more threads than
    // those would only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cpus = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                          : int(std::thread::hardware_concurrency());
    return std::clamp(cpus, 1, 4);
}

void run(qsizetype count, const std::function<void(qsizetype)> &work)
{
    if (count <= 0)
        return;
    const int threads = int(std::min<qsizetype>(count, maxThreads()));
    if (threads <= 1) {
        for (qsizetype i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<qsizetype> next{0};
    auto worker = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(worker);
    worker();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace ParallelFor
