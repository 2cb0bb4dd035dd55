/*
 * Runs the programs under measurement and watches them. Each Run gets its own Xvfb display, a
 * fresh folder for HOME and the XDG folders, and the one session bus that SessionBus starts. A
 * Screen on that display uses xcb events to find the main window, its title, override-redirect
 * menus and _NET_WM_PING replies, and it sends keys through xdotool. Memory is read from /proc for
 * the whole process tree. Comparison takes turns over the programs round by round and prints
 * medians and ratios. A SessionBus must exist before Run::start, and Screen calls are made only
 * after a successful start, because Run::start opens the Screen and starts the clock that all
 * times are counted from.
 */
#include "ProgramRun.h"

#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace Bench
{

namespace
{

// A ping answered this fast counts as "not busy"; this many in a row make "idle".
constexpr double QuickPingMs = 50;
// Idle means this many pings in a row, each answered within QuickPingMs; waitUntilIdle then
// reports when the first of them was sent.
constexpr int QuickPingsInARow = 3;
// After a ping is answered, how long a menu may still take to be mapped before the
// key is taken as lost and sent again.
constexpr double MenuGraceMs = 300;

// Asks the process to end, waits up to 5 s, and only then kills it and waits up to 5 s more. A
// process that is not running returns at once.
void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The first line a helper program prints on standard output (a display number, a bus
// address).
QByteArray firstLine(QProcess &process)
{
    // Reads until a newline has arrived, 10 s have passed or the helper has exited, whichever
    // comes first.
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains('\n') && clock.elapsed() < 10000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        out += process.readAllStandardOutput();
    }
    return out.left(out.indexOf('\n')).trimmed();
}

// Only the file name is compared, so any folder holding a binary of that name counts as that peer.
bool isPeer(const QString &path, const char *name)
{
    return QFileInfo(path).fileName() == QLatin1String(name);
}

} // namespace

// tessaline gets the page names alone on its command line. Its settings live in the per-run
// settings folder named by TESSALINE_HOME, and it is forced onto xcb so that it draws on the Xvfb
// display that Screen watches.
Program tessalineProgram(const QString &path)
{
    return Program{QStringLiteral("tessaline"), path, [](const QString &, const QStringList &files) { return files; },
                   [](const QString &settings, QProcessEnvironment &env) {
                       // No tip of the day: its box would stand in front of the window.
                       writeFile(settings + QStringLiteral("/mallow.ini"), "[General]\r\nShowTipOfTheDay=0\r\n");
                       env.insert(QStringLiteral("TESSALINE_HOME"), settings);
                       env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                   }};
}

// A name containing a slash is taken as a path; any other name is searched for on PATH. nullopt
// when nothing executable is found, which programsFor reports as skipped.
std::optional<Program> peerProgram(const QString &nameOrPath)
{
    QString path = nameOrPath.contains(QLatin1Char('/')) ? QFileInfo(nameOrPath).absoluteFilePath()
                                                         : QStandardPaths::findExecutable(nameOrPath);
    if (path.isEmpty() || !QFileInfo(path).isExecutable())
        return std::nullopt;
    Program program;
    program.label = QFileInfo(path).fileName();
    program.path = path;
    program.prepare = [](const QString &, QProcessEnvironment &) {};
    // Each peer gets an empty prepare; only its arguments differ, and an unknown peer gets the
    // page names alone.
    if (isPeer(path, "geany")) {
        // geany shows no tip at start; a new instance keeps it off any running one.
        program.arguments = [](const QString &settings, const QStringList &files) {
            return QStringList{QStringLiteral("--new-instance"), QStringLiteral("--config=") + settings} + files;
        };
    } else if (isPeer(path, "bluefish")) {
        // bluefish keeps its settings under XDG_CONFIG_HOME (fresh per run); a new
        // window of a new process, since each run has its own session bus.
        program.arguments = [](const QString &, const QStringList &files) {
            return QStringList{QStringLiteral("--newwindow")} + files;
        };
    } else {
        program.arguments = [](const QString &, const QStringList &files) { return files; };
    }
    return program;
}

// Arguments come in key/value pairs, and a last key without a value is ignored. Pairs this
// function does not know go to rest for the bench to parse. The program comes from --program, else
// TESSALINE_BINARY, else ../tessaline beside the bench. --runs is at least 1, so "--runs x" gives
// 1.
Options parseOptions(const QStringList &arguments, int defaultRuns, const QString &applicationDir)
{
    Options options;
    options.runs = defaultRuns;
    options.program = qEnvironmentVariable("TESSALINE_BINARY");
    if (options.program.isEmpty())
        options.program = QDir(applicationDir).filePath(QStringLiteral("../tessaline"));
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        const QString &key = arguments[i];
        const QString &value = arguments[i + 1];
        if (key == QLatin1String("--runs"))
            options.runs = std::max(1, value.toInt());
        else if (key == QLatin1String("--program"))
            options.program = value;
        else if (key == QLatin1String("--peer"))
            options.peers += value;
        else
            options.rest << key << value;
    }
    options.program = QFileInfo(options.program).absoluteFilePath();
    // geany is the default peer only when no --peer was given, so "--peer bluefish" alone leaves
    // geany out.
    if (options.peers.isEmpty())
        options.peers += QStringLiteral("geany");
    return options;
}

// tessaline is pushed first, and Comparison::printMedians relies on that for its ratios. The list
// is empty when tessaline is not executable; a peer that is missing is only skipped.
std::vector<Program> programsFor(const Options &options)
{
    std::vector<Program> programs;
    if (!QFileInfo(options.program).isExecutable()) {
        std::fprintf(stderr, "tessaline not found at %s (use --program)\n", qPrintable(options.program));
        return programs;
    }
    programs.push_back(tessalineProgram(options.program));
    for (const QString &peer : options.peers) {
        if (std::optional<Program> program = peerProgram(peer))
            programs.push_back(*program);
        else
            std::printf("peer %s: not installed, skipped\n", qPrintable(peer));
    }
    return programs;
}

// Builds a parent-to-children map from every /proc/N/stat, then walks it breadth first from pid.
// For example, 100 with children 101 and 102, where 101 has child 103, gives {100, 101, 102, 103}.
std::vector<qint64> processTree(qint64 pid)
{
    // Parent of every process, from /proc/N/stat (the field after the command's closing
    // parenthesis and the state).
    QHash<qint64, std::vector<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        // A process that ends between the folder listing and this open is simply skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The last ')' is used because the command name in parentheses may itself contain spaces
        // or parentheses. After it, fields[0] is the state and fields[1] the parent pid.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1)
            children[fields[1].toLongLong()].push_back(id);
    }
    // The vector grows while it is walked by index, so children found later are visited in turn.
    std::vector<qint64> tree{pid};
    for (size_t i = 0; i < tree.size(); ++i) {
        const auto found = children.constFind(tree[i]);
        if (found != children.constEnd())
            tree.insert(tree.end(), found->begin(), found->end());
    }
    return tree;
}

namespace
{

// Named kB fields of a /proc status-like file.
QHash<QByteArray, qint64> kilobyteFields(const QString &path)
{
    // A line such as "Rss:     1234 kB" gives the key "Rss" with the value 1234. Lines whose value
    // is not exactly a number followed by "kB" are skipped. An unreadable file gives an empty
    // hash, so value() gives 0 for every key.
    QHash<QByteArray, qint64> fields;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> value = line.mid(colon + 1).simplified().split(' ');
        if (value.size() == 2 && value[1] == "kB")
            fields.insert(line.left(colon), value[0].toLongLong());
    }
    return fields;
}

// The second field of statm is resident pages. With 4 kB pages, 2500 pages give 10000 kB. A
// process that is gone gives 0.
qint64 residentKb(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    static const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    return fields.size() > 1 ? fields[1].toLongLong() * pageKb : 0;
}

} // namespace

// Adds Rss and Private_Clean plus Private_Dirty from smaps_rollup over every process in the tree,
// converted from kB to MB. A process that ends between the scan and the read adds 0.
Memory treeMemory(qint64 pid)
{
    Memory memory;
    for (qint64 id : processTree(pid)) {
        const QHash<QByteArray, qint64> fields = kilobyteFields(QStringLiteral("/proc/%1/smaps_rollup").arg(id));
        memory.rssMb += fields.value("Rss") / 1024.0;
        memory.privateMb += (fields.value("Private_Clean") + fields.value("Private_Dirty")) / 1024.0;
    }
    return memory;
}

// A background thread samples about every 10 ms until stopped, and it rescans the tree only on
// every tenth sample. Each sample is the larger of the tree's summed current resident memory and
// the root's VmHWM, so a peak of the root that falls between samples is still caught.
PeakSampler::PeakSampler(qint64 pid) : m_pid(pid)
{
    m_thread = std::thread([this] {
        std::vector<qint64> tree = processTree(m_pid);
        for (int step = 0; !m_stop; ++step) {
            if (step % 10 == 0)
                tree = processTree(m_pid); // helpers come and go; the scan costs more than a sample
            qint64 sum = 0;
            for (qint64 id : tree)
                sum += residentKb(id);
            const double own = kilobyteFields(QStringLiteral("/proc/%1/status").arg(m_pid)).value("VmHWM") / 1024.0;
            const double now = std::max(sum / 1024.0, own);
            if (now > m_peakMb)
                m_peakMb = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

// Joins the sampler so that the thread never outlives the members it reads.
PeakSampler::~PeakSampler()
{
    stop();
}

void PeakSampler::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// Stops and joins the thread first, so the returned peak is final and no longer being written.
// Samples end here, so in large() the window is from just after start until peakMb is called.
double PeakSampler::peakMb()
{
    stop();
    return m_peakMb;
}

// Fails when xdotool is not on PATH even though the connection is open, because every key goes
// through it. The atoms are interned once here for title reads and pings.
bool Screen::open(const QByteArray &display)
{
    m_display = display;
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // Map notices come with the substructure mask. Ping replies go to the root window
    // with the structure mask (Qt) or the substructure mask (GTK).
    if (!openWith(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY, display.constData()))
        return false;
    m_nameAtom = atom("_NET_WM_NAME");
    m_utf8Atom = atom("UTF8_STRING");
    m_protocolsAtom = atom("WM_PROTOCOLS");
    m_pingAtom = atom("_NET_WM_PING");
    xcb_flush(m_connection);
    return !m_xdotool.isEmpty();
}

// Returns the first window mapped that is not override-redirect, is owned by pid, passes bigEnough
// and is not a splash. When firstMs is given and still negative, it records the first such window,
// splash or not. Times are milliseconds on clock. Returns 0 on timeout or on a broken connection.
// Masking 0x80 also accepts events that were sent rather than generated.
xcb_window_t Screen::waitForMainWindow(qint64 pid, const QElapsedTimer &clock, double &mappedMs, double *firstMs)
{
    while (clock.elapsed() < TimeoutMs) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const double now = clock.nsecsElapsed() / 1e6;
            xcb_window_t found = 0;
            if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect && ownedBy(map->window, pid) && bigEnough(map->window)) {
                    if (firstMs && *firstMs < 0)
                        *firstMs = now;
                    if (!isSplash(map->window))
                        found = map->window;
                }
            }
            free(event);
            if (found) {
                mappedMs = now;
                return found;
            }
        }
        if (xcb_connection_has_error(m_connection))
            return 0;
        waitForEvent(20);
    }
    return 0;
}

// Returns the time at which the title first contains part (main.cpp passes the page's file name),
// or -1 on timeout or a broken connection.
double Screen::waitForTitle(xcb_window_t window, const QByteArray &part, const QElapsedTimer &clock)
{
    // The title is read again on every event that comes in and every 10 ms.
    while (clock.elapsed() < TimeoutMs) {
        if (title(window).contains(part))
            return clock.nsecsElapsed() / 1e6;
        drain();
        if (xcb_connection_has_error(m_connection))
            return -1;
        waitForEvent(10);
    }
    return -1;
}

// Sends Alt+F and a ping together. If the pong comes first, the menu gets MenuGraceMs more to map:
// with a pong at 400 ms it must map by 700 ms. Serial 0 is passed there so that only a menu
// counts. Otherwise the focus is set again and the key repeated until TimeoutMs.
double Screen::openMenu(xcb_window_t window, const QElapsedTimer &clock)
{
    drain();
    focus(window);
    while (clock.elapsed() < TimeoutMs) {
        if (!key(QStringLiteral("alt+f")))
            return -1;
        double menuMs = -1;
        const quint32 serial = ++m_serial;
        sendPing(window, serial);
        Seen seen = waitForPongOrMenu(window, serial, clock, TimeoutMs, menuMs);
        if (seen == Seen::Pong)
            seen = waitForPongOrMenu(window, 0, clock, clock.nsecsElapsed() / 1e6 + MenuGraceMs, menuMs);
        if (seen == Seen::Menu)
            return menuMs;
        // Not taken: give the window the focus again and repeat the key.
        focus(window);
    }
    return -1;
}

// untilMs is an absolute time on clock. A serial of 0 turns off pong matching. A pong must match
// the protocols atom, the ping atom, the serial and the window. All other events are read and
// dropped. Returns Nothing on the deadline or a broken connection.
Screen::Seen Screen::waitForPongOrMenu(xcb_window_t window, quint32 serial, const QElapsedTimer &clock, double untilMs,
                                       double &menuMs)
{
    while (clock.nsecsElapsed() / 1e6 < untilMs) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const double now = clock.nsecsElapsed() / 1e6;
            Seen seen = Seen::Nothing;
            const int type = event->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY) {
                // Menus are override-redirect windows; only the measured program draws
                // on this X server.
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->override_redirect && bigEnough(map->window)) {
                    menuMs = now;
                    seen = Seen::Menu;
                }
            } else if (type == XCB_CLIENT_MESSAGE && serial) {
                auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->type == m_protocolsAtom && message->data.data32[0] == m_pingAtom &&
                    message->data.data32[1] == serial && message->data.data32[2] == window)
                    seen = Seen::Pong;
            }
            free(event);
            if (seen != Seen::Nothing)
                return seen;
        }
        if (xcb_connection_has_error(m_connection))
            return Seen::Nothing;
        waitForEvent(5);
    }
    return Seen::Nothing;
}

// Returns the time at which the first of three quick pings was sent, on the clock given;
// keyUntilShown passes a clock started at the key. For pings sent at 100, 130 and 170 ms and
// answered in 10, 12 and 8 ms, the result is 100. A reply slower than 50 ms starts the count
// again.
double Screen::waitUntilIdle(xcb_window_t window, const QElapsedTimer &clock)
{
    int quick = 0;
    double firstQuickSent = -1;
    while (clock.elapsed() < TimeoutMs) {
        const double sent = clock.nsecsElapsed() / 1e6;
        const quint32 serial = ++m_serial;
        sendPing(window, serial);
        double unused = -1;
        // A menu mapped meanwhile does not end the wait; only the pong does.
        Seen seen;
        // A menu result keeps waiting on the same serial, up to the same absolute deadline.
        do
            seen = waitForPongOrMenu(window, serial, clock, TimeoutMs, unused);
        while (seen == Seen::Menu);
        if (seen != Seen::Pong)
            return -1;
        const double answered = clock.nsecsElapsed() / 1e6;
        if (answered - sent <= QuickPingMs) {
            if (quick++ == 0)
                firstQuickSent = sent;
            if (quick == QuickPingsInARow)
                return firstQuickSent;
            waitForEvent(20); // leave room for work the program schedules after a reply
        } else {
            quick = 0;
        }
    }
    return -1;
}

// Each key starts an xdotool process on this Screen's display. It succeeds only on a normal exit
// with code 0 within TimeoutMs.
bool Screen::key(const QString &name)
{
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(m_display));
    xdotool.setProcessEnvironment(env);
    xdotool.start(m_xdotool, {QStringLiteral("key"), name});
    return xdotool.waitForFinished(TimeoutMs) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

void Screen::focus(xcb_window_t window)
{
    // The get_input_focus round trip makes sure the server has handled the focus request before a
    // key follows.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

// Reads every plane of the whole window as raw Z-pixmap bytes, taking the size from its current
// geometry. Empty when either request fails, for example when the window is gone.
QByteArray Screen::contents(xcb_window_t window)
{
    auto geometry = xcb_get_geometry(m_connection, window);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> size(
        xcb_get_geometry_reply(m_connection, geometry, nullptr), &free);
    if (!size)
        return {};
    auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, size->width, size->height, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(xcb_get_image_reply(m_connection, cookie, nullptr),
                                                                  &free);
    if (!image)
        return {};
    return QByteArray(reinterpret_cast<const char *>(xcb_get_image_data(image.get())),
                      xcb_get_image_data_length(image.get()));
}

// Tries the UTF-8 _NET_WM_NAME first and falls back to WM_NAME as STRING when it is empty.
QByteArray Screen::title(xcb_window_t window)
{
    uint8_t format = 0;
    QByteArray name = property(window, m_nameAtom, m_utf8Atom, format);
    if (name.isEmpty())
        name = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, format);
    return name;
}

// The ping goes straight to the window with no event mask. The window in data32[2] is checked
// against the reply, which arrives at the root window and is received through the masks chosen in
// open.
void Screen::sendPing(xcb_window_t window, quint32 serial)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_protocolsAtom;
    message.data.data32[0] = m_pingAtom;
    message.data.data32[1] = serial; // the timestamp field: ours, to match replies
    message.data.data32[2] = window;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection);
}

namespace
{
// Set when a SessionBus is built and cleared when it is destroyed. Run::start fails while it is
// empty, so the SessionBus must outlive every run; main builds it first.
QByteArray busAddress;
}

// --print-address=1 makes dbus-daemon write its address as the first line of standard output. If
// the daemon fails, the address stays empty.
SessionBus::SessionBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    busAddress = firstLine(m_daemon);
}

SessionBus::~SessionBus()
{
    busAddress.clear();
    stopProcess(m_daemon);
}

QByteArray SessionBus::address()
{
    return busAddress;
}

Run::Run() = default;

Run::~Run()
{
    // The program is stopped before its X server.
    stopProcess(m_program);
    stopProcess(m_server);
}

// Each call starts a new Xvfb. With -displayfd 1 it writes its display number to standard output,
// and ':' plus that number is the display. Screen, the bus and the folders must all be ready
// before the program starts.
bool Run::start(const Program &program, const QStringList &files, QString &failure)
{
    if (!m_folder.isValid()) {
        failure = QStringLiteral("no temporary folder");
        return false;
    }
    // The X server tells its display number on the descriptor given.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QByteArray number = firstLine(m_server);
    if (number.isEmpty()) {
        failure = QStringLiteral("Xvfb did not start (Debian package xvfb)");
        return false;
    }
    const QByteArray display = ':' + number;
    if (!m_screen.open(display)) {
        failure = QStringLiteral("cannot watch display %1, or xdotool is missing").arg(QString::fromLatin1(display));
        return false;
    }
    const QByteArray bus = SessionBus::address();
    if (bus.isEmpty()) {
        failure = QStringLiteral("no session bus (dbus-daemon did not start)");
        return false;
    }

    const QString root = m_folder.path();
    const QString settings = root + QStringLiteral("/settings");
    for (const char *sub : {"settings", "home", "config", "cache", "data", "state", "runtime"})
        QDir(root).mkpath(QLatin1String(sub));
    // The XDG base directory rules require the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(bus));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    // prepare runs after the common environment is set, so a program may add to it or override it.
    program.prepare(settings, env);

    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(root);
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.setStandardErrorFile(QProcess::nullDevice());
    // Events left over from earlier are drained, and the clock starts just before the launch, so
    // every time measured later counts from the program's start.
    m_screen.drain();
    m_clock.start();
    m_program.start(program.path, program.arguments(settings, files));
    if (!m_program.waitForStarted(TimeoutMs)) {
        failure = QStringLiteral("did not start");
        return false;
    }
    return true;
}

// One Series per program, in the order given, each with one empty list per measure.
Comparison::Comparison(std::vector<Program> programs, std::vector<Measure> measures) : m_measures(std::move(measures))
{
    for (Program &program : programs)
        m_series.push_back(Series{std::move(program), std::vector<std::vector<double>>(m_measures.size()), false});
}

// Round 0 is a warm-up that is printed but not stored, so runs rounds are kept. Within each round
// the programs take turns. A failure, or a count of figures that differs from the measures, drops
// that program for all later rounds.
void Comparison::run(int runs, const Once &once)
{
    for (int round = 0; round <= runs; ++round) {
        for (Series &series : m_series) {
            if (series.failed)
                continue;
            QString failure;
            const std::optional<std::vector<double>> values = once(series.program, failure);
            if (!values || values->size() != m_measures.size()) {
                std::printf("%-10s %s: %s; left out\n", qPrintable(series.program.label),
                            round == 0 ? "warm-up" : qPrintable(QStringLiteral("run %1").arg(round)),
                            qPrintable(failure));
                series.failed = true;
                continue;
            }
            QString line = QStringLiteral("%1 %2:")
                               .arg(series.program.label, -10)
                               .arg(round == 0 ? QStringLiteral("warm-up") : QStringLiteral("run %1").arg(round), -7);
            for (size_t m = 0; m < m_measures.size(); ++m) {
                line += QStringLiteral("  %1 %2 %3")
                            .arg(m_measures[m].name)
                            .arg((*values)[m], 0, 'f', 1)
                            .arg(m_measures[m].unit);
                if (round > 0)
                    series.values[m].push_back((*values)[m]);
            }
            std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
        }
    }
}

// Each ratio is tessaline's median divided by the peer's: 300 ms against 200 ms prints 1.50. When
// tessaline has no figures, the peers' medians are printed without ratios.
bool Comparison::printMedians() const
{
    std::printf("\nmedians (ratio = tessaline / peer):\n");
    const Series &ours = m_series.front();
    for (size_t m = 0; m < m_measures.size(); ++m) {
        const Measure &measure = m_measures[m];
        std::printf("  %s, %s:\n", qPrintable(measure.name), qPrintable(measure.unit));
        for (const Series &series : m_series) {
            if (series.values[m].empty()) {
                std::printf("    %-10s no figures\n", qPrintable(series.program.label));
                continue;
            }
            const double median = BenchSupport::median(series.values[m]);
            if (&series == &ours || ours.values[m].empty()) {
                std::printf("    %-10s %9.1f\n", qPrintable(series.program.label), median);
            } else {
                std::printf("    %-10s %9.1f   ratio %.2f\n", qPrintable(series.program.label), median,
                            BenchSupport::median(ours.values[m]) / median);
            }
        }
        if (!measure.target.isEmpty())
            std::printf("    target: %s\n", qPrintable(measure.target));
    }
    // Figures are stored for all measures of a run together, so an empty first list means
    // tessaline finished no counted run.
    return !ours.values.empty() && !ours.values.front().empty();
}

// A short write or a failed flush counts as failure and is reported on standard error.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace Bench
