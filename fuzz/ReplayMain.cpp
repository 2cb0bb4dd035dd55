// Feeds every file named on the command line, or found under a folder named
// there, to the target's LLVMFuzzerTestOneInput: the corpus replay that runs
// in ctest with any compiler.
//
// Each input has a time limit and a memory limit, as libFuzzer gives its runs, so
// that an input that makes a reader slow or greedy fails the replay instead of
// passing quietly:
//   --max-seconds S  CPU time the process may spend on one input (default 20)
//   --max-mb M       how far the peak resident memory may rise above what the
//                    process held before the input (default 1024)
// The defaults hold with room for the slowest inputs of the corpora under the
// sanitizers on a busy machine. CPU time is what a busy machine stretches least;
// an input that blocks without using the CPU is ended by a wall-clock limit of
// ten times the CPU limit. A watchdog thread checks while the input runs, so an
// endless loop or an allocation that keeps growing is ended with a message that
// names the input.

#include "FuzzSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace
{

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 when it cannot be read.
double statusMb(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    double mb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            mb = std::strtod(line + length + 1, nullptr) / 1024.0;
            break;
        }
    }
    std::fclose(status);
    return mb;
}

// Sets the peak resident memory back to the present one, so that VmHWM afterwards is
// the peak of the next input alone; false where the kernel does not allow it.
bool resetPeakMemory()
{
    FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

struct Limits {
    double seconds = 20;
    double mb = 1024;
};

[[noreturn]] void overLimit(const std::string &input, const char *what, double used, double limit)
{
    std::fprintf(stderr, "\nfuzz replay: %s: %s %.2f, over the limit per input of %.2f\n", input.c_str(), what, used,
                 limit);
    std::fflush(stderr);
    std::_Exit(1);
}

// Watches the input that runs: its CPU time, its wall-clock time and the resident memory.
class Watchdog
{
public:
    explicit Watchdog(const Limits &limits) : m_limits(limits), m_thread([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void start(const std::string &input, double baseMb)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input = input;
        m_baseMb = baseMb;
        m_cpuStart = cpuSeconds();
        m_wallStart = wallSeconds();
        m_running = true;
    }
    void stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(50));
            if (!m_running || m_done)
                continue;
            const double cpu = cpuSeconds() - m_cpuStart;
            if (cpu > m_limits.seconds)
                overLimit(m_input, "CPU seconds", cpu, m_limits.seconds);
            const double wall = wallSeconds() - m_wallStart;
            if (wall > 10 * m_limits.seconds)
                overLimit(m_input, "seconds of wall-clock time", wall, 10 * m_limits.seconds);
            const double rss = statusMb("VmRSS");
            if (m_baseMb >= 0 && rss - m_baseMb > m_limits.mb)
                overLimit(m_input, "MB of memory", rss - m_baseMb, m_limits.mb);
        }
    }

    const Limits m_limits;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_input;
    double m_baseMb = -1;
    double m_cpuStart = 0;
    double m_wallStart = 0;
    bool m_running = false;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    Limits limits;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const bool seconds = std::strcmp(argv[i], "--max-seconds") == 0;
        if (seconds || std::strcmp(argv[i], "--max-mb") == 0) {
            const double value = i + 1 < argc ? std::strtod(argv[i + 1], nullptr) : 0;
            if (value <= 0) {
                std::fprintf(stderr, "%s needs a positive number\n", argv[i]);
                return 2;
            }
            (seconds ? limits.seconds : limits.mb) = value;
            ++i;
            continue;
        }
        const QString path = QFile::decodeName(argv[i]);
        if (QFileInfo(path).isDir()) {
            QStringList found;
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                found += it.next();
            std::sort(found.begin(), found.end());
            files += found;
        } else {
            files += path;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr,
                     "usage: %s [--max-seconds S] [--max-mb M] corpus-folder-or-file...\n(no input found)\n",
                     argv[0]);
        return 2;
    }
    Watchdog watchdog(limits);
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray data = file.readAll();
        file.close();
        const std::string name = path.toStdString();
        std::fprintf(stderr, "%s (%lld bytes)\n", name.c_str(), static_cast<long long>(data.size()));
        const bool peakKnown = resetPeakMemory();
        const double baseMb = statusMb("VmRSS");
        const double cpuStart = cpuSeconds();
        watchdog.start(name, baseMb);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        watchdog.stop();
        // What the watchdog may have missed between two of its looks.
        const double cpu = cpuSeconds() - cpuStart;
        if (cpu > limits.seconds)
            overLimit(name, "CPU seconds", cpu, limits.seconds);
        const double peak = peakKnown ? statusMb("VmHWM") : -1;
        if (baseMb >= 0 && peak - baseMb > limits.mb)
            overLimit(name, "MB of memory", peak - baseMb, limits.mb);
    }
    std::printf("replayed %lld inputs\n", static_cast<long long>(files.size()));
    return 0;
}
