// Time from launch to the first window on screen, for tessaline and for a
// peer editor (Debian's geany) started the same way.
//
// Each program runs on a private X server (the bench re-runs itself under
// xvfb-run), with a fresh settings folder per run. The bench watches the root
// window for top-level windows being mapped and takes the first one that
// belongs to the launched process, so both programs are measured from outside
// by the same rule.
//
// Usage: bench_startup [--runs N] [--program PATH] [--peer PATH]

#include "BenchSupport.h"
#include "XWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace
{

const char InnerVariable[] = "TESSALINE_BENCH_STARTUP_INNER";
constexpr int TimeoutMs = 30000;

struct Shown {
    double firstMs = -1; // first mapped window of the process, whatever it is
    double mainMs = -1;  // first mapped window that is not a splash
};

class XWatcher : public XWindows
{
public:
    bool open() { return openWith(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY); }

    // Waits until the process maps its first window and its first non-splash
    // window; times are measured from clock's start.
    Shown watch(qint64 pid, const QElapsedTimer &clock)
    {
        Shown shown;
        const int fd = xcb_get_file_descriptor(m_connection);
        while (shown.mainMs < 0 && clock.elapsed() < TimeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const double now = clock.nsecsElapsed() / 1e6;
                if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                    auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (!map->override_redirect && ownedBy(map->window, pid) && bigEnough(map->window)) {
                        if (shown.firstMs < 0)
                            shown.firstMs = now;
                        if (shown.mainMs < 0 && !isSplash(map->window))
                            shown.mainMs = now;
                    }
                }
                free(event);
            }
            if (xcb_connection_has_error(m_connection))
                break;
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 50);
        }
        return shown;
    }
};

struct Program {
    QString label;
    QString path;
    // Arguments for one run, given that run's fresh settings folder.
    std::function<QStringList(const QString &folder)> arguments;
    std::function<void(QProcessEnvironment &env, const QString &folder)> environment;
};

std::optional<Shown> runOnce(XWatcher &watcher, const Program &program)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    QDir(folder.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    program.environment(env, folder.path());

    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    watcher.drain();
    QElapsedTimer clock;
    clock.start();
    process.start(program.path, program.arguments(folder.path()));
    if (!process.waitForStarted(TimeoutMs))
        return std::nullopt;
    const Shown shown = watcher.watch(process.processId(), clock);
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    if (shown.mainMs < 0)
        return std::nullopt;
    return shown;
}

struct Result {
    double firstMs = 0;
    double mainMs = 0;
};

std::optional<Result> measure(XWatcher &watcher, const Program &program, int runs)
{
    // One run first so that both programs start from a warm file cache.
    if (!runOnce(watcher, program)) {
        std::printf("%s: no window appeared within %d ms\n", qPrintable(program.label), TimeoutMs);
        return std::nullopt;
    }
    std::vector<double> first, main;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Shown> shown = runOnce(watcher, program);
        if (!shown) {
            std::printf("%s: run %d showed no window\n", qPrintable(program.label), i + 1);
            return std::nullopt;
        }
        first.push_back(shown->firstMs);
        main.push_back(shown->mainMs);
        std::printf("%-10s run %2d: first window %7.1f ms, main window %7.1f ms\n", qPrintable(program.label), i + 1,
                    shown->firstMs, shown->mainMs);
        std::fflush(stdout);
    }
    return Result{BenchSupport::median(first), BenchSupport::median(main)};
}

int runInsideXServer(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 7;
    QString programPath = qEnvironmentVariable("TESSALINE_BINARY");
    if (programPath.isEmpty())
        programPath = QDir(app.applicationDirPath()).filePath(QStringLiteral("../tessaline"));
    QString peerPath = QStandardPaths::findExecutable(QStringLiteral("geany"));
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--program"))
            programPath = args[i + 1];
        else if (args[i] == QLatin1String("--peer"))
            peerPath = args[i + 1];
    }
    programPath = QFileInfo(programPath).absoluteFilePath();
    if (!QFileInfo(programPath).isExecutable()) {
        std::fprintf(stderr, "tessaline not found at %s (use --program)\n", qPrintable(programPath));
        return 1;
    }

    XWatcher watcher;
    if (!watcher.open()) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }

    const Program tessaline{QStringLiteral("tessaline"), programPath, [](const QString &) { return QStringList(); },
                            [](QProcessEnvironment &env, const QString &folder) {
                                env.insert(QStringLiteral("TESSALINE_HOME"), folder + QStringLiteral("/home"));
                                env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
                                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                            }};
    std::printf("startup: %d runs each after one warm-up run, display %s\n", runs,
                qPrintable(qEnvironmentVariable("DISPLAY")));
    const std::optional<Result> ours = measure(watcher, tessaline, runs);
    if (!ours)
        return 1;

    std::optional<Result> peer;
    if (peerPath.isEmpty() || !QFileInfo(peerPath).isExecutable()) {
        std::printf("peer: geany not installed, skipped\n");
    } else {
        // A new instance with its own configuration folder, nothing opened.
        const Program geany{QStringLiteral("geany"), peerPath,
                            [](const QString &folder) {
                                return QStringList{QStringLiteral("--new-instance"),
                                                   QStringLiteral("--config=") + folder + QStringLiteral("/home")};
                            },
                            [](QProcessEnvironment &env, const QString &folder) {
                                env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
                                env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home"));
                            }};
        peer = measure(watcher, geany, runs);
    }

    std::printf("\nmedian time to the first window, ms:\n");
    std::printf("  tessaline  first %7.1f  main %7.1f\n", ours->firstMs, ours->mainMs);
    if (peer) {
        std::printf("  geany      first %7.1f  main %7.1f\n", peer->firstMs, peer->mainMs);
        // tessaline's first window is its splash; the ratio compares main windows.
        std::printf("ratio tessaline/geany (main window): %.2f (target <= 1.00)\n", ours->mainMs / peer->mainMs);
        std::printf("ratio tessaline/geany (first window): %.2f\n", ours->firstMs / peer->firstMs);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runOnPrivateXServer(argc, argv, InnerVariable, runInsideXServer);
}
