#pragma once
// What the test process itself spends on a step: the peak of its resident memory since a
// reset, and its CPU time. A bound on either holds on a slow machine as on a fast one
// (CPU time is what a busy machine stretches least), unlike a bound on the clock.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <time.h>

namespace ProcessUse
{

// The most memory the process has held since the last reset, in KB (-1 when unknown).
inline qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak afresh at what the process holds now.
inline bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// CPU seconds of the whole process, all threads.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The peak memory (MB above what the process held before) and the CPU seconds of a step.
struct Spent {
    double mb = -1;
    double seconds = 0;
};

template <typename Step> Spent measure(Step step)
{
    Spent spent;
    const bool reset = resetPeakMemory();
    const qint64 before = peakMemoryKb();
    const double started = cpuSeconds();
    step();
    spent.seconds = cpuSeconds() - started;
    if (reset && before > 0)
        spent.mb = double(peakMemoryKb() - before) / 1024.0;
    return spent;
}

} // namespace ProcessUse
