#pragma once
// Starting an editor as a user does and watching it from outside, by one rule for
// every program the benches compare (tessaline and a peer such as geany or
// bluefish).
//
// Each run gets its own X server (Xvfb, no window manager) and fresh HOME, XDG and
// settings folders, so nothing of an earlier run (saved settings, a warm per-user
// cache) helps the next one. The session bus is the bench's own, shared by the runs
// as a desktop session's bus is: the services programs start on it (the
// accessibility bus, GIO's file daemon) are already running from the warm-up on,
// as they are on a user's desktop.
// Times run from the launch of the program. What the benches observe:
//
// - the main window mapped: the first top-level window of the process that is
//   not a splash;
// - responsive: Alt+F, sent through the XTest extension (xdotool) once the main
//   window is up, opens a menu and the menu's window is mapped;
// - idle: the window answers the window manager's ping quickly again and again;
// - memory: from /proc, summed over the process and all its descendants (the
//   web engine's helper processes included).

#include "XWindows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Bench
{

constexpr int TimeoutMs = 120000;

// One program under comparison and how it is started with a fresh settings folder.
struct Program {
    QString label;
    QString path;
    // Arguments for one run, given that run's settings folder and the files to open.
    std::function<QStringList(const QString &settings, const QStringList &files)> arguments;
    // Writes what a user would have chosen once (no tip of the day) into the settings
    // folder and sets the program's own environment variables.
    std::function<void(const QString &settings, QProcessEnvironment &env)> prepare;
};

Program tessalineProgram(const QString &path);
// A peer by name or path: geany and bluefish are started with their own options
// (a new instance with the given settings folder); any other program gets the
// files only.
std::optional<Program> peerProgram(const QString &nameOrPath);

// The command line every comparing bench takes.
struct Options {
    int runs = 5;
    QString program;   // tessaline
    QStringList peers; // as given with --peer, in order
    QStringList rest;  // options the bench reads itself, as pairs
};
// --runs N, --program PATH, --peer NAME|PATH (repeatable); other "--key value"
// pairs go to rest. With no --peer, geany is compared when installed.
Options parseOptions(const QStringList &arguments, int defaultRuns, const QString &applicationDir);
// tessaline first, then each peer found; prints what is skipped. Empty when
// tessaline itself is missing.
std::vector<Program> programsFor(const Options &options);

// Memory of a process and its descendants, from /proc.
struct Memory {
    double rssMb = 0;
    double privateMb = 0; // private clean + private dirty pages
};
std::vector<qint64> processTree(qint64 pid);
Memory treeMemory(qint64 pid);

// Samples the resident memory of a process tree every 10 ms on a thread of its own.
// The peak is the highest sum seen, or the main process's own high-water mark when
// that is higher (a peak shorter than the sampling step still shows there).
class PeakSampler
{
public:
    explicit PeakSampler(qint64 pid);
    ~PeakSampler();
    double peakMb();

private:
    void stop();
    qint64 m_pid;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peakMb{0};
    std::thread m_thread;
};

// The X side of one run.
class Screen : public XWindows
{
public:
    bool open(const QByteArray &display);

    // The process's first mapped top-level window that is not a splash; 0 on time-out.
    // mappedMs gets the time on clock; firstMs (when given) that of the first window of
    // any kind, the splash included.
    xcb_window_t waitForMainWindow(qint64 pid, const QElapsedTimer &clock, double &mappedMs, double *firstMs = nullptr);
    // Until the window's title holds part; the time on clock, or -1.
    double waitForTitle(xcb_window_t window, const QByteArray &part, const QElapsedTimer &clock);
    // Gives the window the input focus, sends Alt+F and waits for the menu it opens;
    // the time on clock when the menu was mapped, or -1. A key the program took before
    // its menus were ready is sent again once the program has answered a ping.
    double openMenu(xcb_window_t window, const QElapsedTimer &clock);
    // Pings until the window answers quickly several times in a row; the time on clock
    // of the first of those pings, or -1.
    double waitUntilIdle(xcb_window_t window, const QElapsedTimer &clock);
    // Sends one key (an xdotool key name) to the focused window.
    bool key(const QString &name);
    void focus(xcb_window_t window);
    // The window's pixels, to tell that a key changed the view.
    QByteArray contents(xcb_window_t window);
    QByteArray title(xcb_window_t window);

private:
    void sendPing(xcb_window_t window, quint32 serial);
    enum class Seen { Nothing, Pong, Menu };
    // Waits for the pong of serial (when nonzero) or a mapped menu, up to untilMs on clock.
    Seen waitForPongOrMenu(xcb_window_t window, quint32 serial, const QElapsedTimer &clock, double untilMs,
                           double &menuMs);

    QByteArray m_display;
    QString m_xdotool;
    xcb_atom_t m_nameAtom = XCB_ATOM_NONE;
    xcb_atom_t m_utf8Atom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_pingAtom = XCB_ATOM_NONE;
    quint32 m_serial = 0;
};

// The bench's own session bus, for as long as the object lives; Run needs one.
class SessionBus
{
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;
    static QByteArray address();

private:
    QProcess m_daemon;
};

// One launch of a program on a private X server. The destructor ends
// the program, the bus and the server.
class Run
{
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Starts everything; the clock starts just before the program is launched.
    bool start(const Program &program, const QStringList &files, QString &failure);
    qint64 pid() const { return m_program.processId(); }
    Screen &screen() { return m_screen; }
    const QElapsedTimer &clock() const { return m_clock; }
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_program;
    Screen m_screen;
    QElapsedTimer m_clock;
};

// Figures of several measures for every program, taken run by run in turns (A, B, A,
// B, ...) so that a busy moment of the machine falls on all of them alike.
class Comparison
{
public:
    struct Measure {
        QString name;
        QString unit;
        QString target; // e.g. "<= 1.00 x geany", printed beside the ratios
    };
    Comparison(std::vector<Program> programs, std::vector<Measure> measures);

    // One run of one program: a value per measure, or nothing with the reason in failure.
    using Once = std::function<std::optional<std::vector<double>>(const Program &, QString &failure)>;
    // One warm-up run per program (file cache), then runs rounds. A program that fails
    // a run is left out of the later rounds.
    void run(int runs, const Once &once);
    // Medians per program and the ratio tessaline / peer per measure. Returns false
    // when tessaline has no figures.
    bool printMedians() const;

private:
    struct Series {
        Program program;
        std::vector<std::vector<double>> values; // [measure][run]
        bool failed = false;
    };
    std::vector<Series> m_series;
    std::vector<Measure> m_measures;
};

// Writes bytes to path; reports on stderr and returns false when it cannot.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace Bench
