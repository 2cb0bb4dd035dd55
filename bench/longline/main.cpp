// A page of 20 MB on one line: time to open it and time for one End key, for
// tessaline and for a peer editor built on Scintilla too (Debian's geany).
//
// The bench re-runs itself under xvfb-run, so every program draws on a private X
// server with no window manager. It generates the page (nothing is committed),
// starts the program with the page's name and watches from outside by one rule for
// both programs:
//
// - open: from launch until the program's window carries the page's name in its
//   title and the program answers the window manager's ping again and again (its
//   event loop is free: the text is loaded, laid out and drawn);
// - End: the window gets the input focus, the key goes through the XTest extension
//   (xdotool), and the time runs until the program answers pings again; a run
//   counts only when the key changed what the window shows (it scrolled).
//
// Usage: bench_longline [--runs N] [--mb SIZE] [--program PATH] [--peer PATH]

#include "BenchSupport.h"
#include "XWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

const char InnerVariable[] = "TESSALINE_BENCH_LONGLINE_INNER";
constexpr int TimeoutMs = 120000;
// A ping answered this fast counts as "not busy"; this many in a row end a wait.
constexpr double QuickPingMs = 50;
constexpr int QuickPingsInARow = 3;

// One line of markup: elements with attributes, links, text and entities, each
// numbered so that the text does not repeat.
QByteArray generatePage(qint64 targetBytes)
{
    QByteArray page;
    page.reserve(targetBytes + 1024);
    page += "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>One line</title>"
            "<style>.item{color:#333;margin:0 4px}.note{font-weight:bold}</style></head><body><main>";
    for (qint64 n = 0; page.size() < targetBytes; ++n) {
        const QByteArray id = QByteArray::number(n);
        page += "<div class=\"item\" id=\"i" + id + "\"><a href=\"/pages/" + id + ".html\" title=\"Item " + id +
                "\">Item " + id + "</a> <span class=\"note\">some words &amp; text " +
                QByteArray::number(n * 7919 % 10007) + "</span></div>";
    }
    page += "</main></body></html>";
    return page;
}

class XSession : public XWindows
{
public:
    bool open()
    {
        // Map notices come with the substructure mask. Ping replies go to the root window
        // with the structure mask (Qt) or the substructure mask (GTK).
        if (!openWith(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY))
            return false;
        m_nameAtom = atom("_NET_WM_NAME");
        m_utf8Atom = atom("UTF8_STRING");
        m_protocolsAtom = atom("WM_PROTOCOLS");
        m_pingAtom = atom("_NET_WM_PING");
        xcb_flush(m_connection);
        return true;
    }

    // The process's main window once its title holds `titlePart`; 0 on time-out.
    xcb_window_t waitForTitledWindow(qint64 pid, const QByteArray &titlePart, const QElapsedTimer &clock)
    {
        std::vector<xcb_window_t> candidates;
        while (clock.elapsed() < TimeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                    auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (!map->override_redirect && ownedBy(map->window, pid) && bigEnough(map->window) &&
                        !isSplash(map->window))
                        candidates.push_back(map->window);
                }
                free(event);
            }
            for (xcb_window_t window : candidates) {
                if (title(window).contains(titlePart) && speaksPing(window))
                    return window;
            }
            if (xcb_connection_has_error(m_connection))
                return 0;
            waitForEvent(10);
        }
        return 0;
    }

    // Pings the window until it answers QuickPingsInARow times quickly; returns the
    // time (on clock) at which the first of those quick pings was sent, or -1.
    double waitUntilIdle(xcb_window_t window, const QElapsedTimer &clock)
    {
        int quick = 0;
        double firstQuickSent = -1;
        quint32 serial = 0;
        while (clock.elapsed() < TimeoutMs) {
            const double sent = clock.nsecsElapsed() / 1e6;
            ++serial;
            sendPing(window, serial);
            if (!waitForPong(window, serial, clock))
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

    // The window's pixels now, to tell that a key changed the view.
    QByteArray contents(xcb_window_t window)
    {
        auto geometry = xcb_get_geometry(m_connection, window);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> size(
            xcb_get_geometry_reply(m_connection, geometry, nullptr), &free);
        if (!size)
            return {};
        auto cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, size->width, size->height, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
            xcb_get_image_reply(m_connection, cookie, nullptr), &free);
        if (!image)
            return {};
        return QByteArray(reinterpret_cast<const char *>(xcb_get_image_data(image.get())),
                          xcb_get_image_data_length(image.get()));
    }

    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    void sendPing(xcb_window_t window, quint32 serial)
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

    bool waitForPong(xcb_window_t window, quint32 serial, const QElapsedTimer &clock)
    {
        while (clock.elapsed() < TimeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                bool matched = false;
                if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                    auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                    matched = message->type == m_protocolsAtom && message->data.data32[0] == m_pingAtom &&
                              message->data.data32[1] == serial && message->data.data32[2] == window;
                }
                free(event);
                if (matched)
                    return true;
            }
            if (xcb_connection_has_error(m_connection))
                return false;
            waitForEvent(5);
        }
        return false;
    }

    QByteArray title(xcb_window_t window)
    {
        uint8_t format = 0;
        QByteArray name = property(window, m_nameAtom, m_utf8Atom, format);
        if (name.isEmpty())
            name = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, format);
        return name;
    }

    bool speaksPing(xcb_window_t window)
    {
        return cardinals(window, m_protocolsAtom, XCB_ATOM_ATOM).contains(m_pingAtom);
    }

    xcb_atom_t m_nameAtom = XCB_ATOM_NONE;
    xcb_atom_t m_utf8Atom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_pingAtom = XCB_ATOM_NONE;
};

qsizetype changedPixels(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size()) / 4;
    qsizetype changed = 0;
    for (qsizetype i = 0; i + 4 <= a.size(); i += 4)
        changed += std::memcmp(a.constData() + i, b.constData() + i, 4) != 0;
    return changed;
}

struct Program {
    QString label;
    QString path;
    std::function<QStringList(const QString &folder, const QString &page)> arguments;
    std::function<void(QProcessEnvironment &env, const QString &folder)> environment;
};

struct Times {
    double openMs = -1;
    double endMs = -1;
};

bool pressEnd(const QString &xdotool)
{
    QProcess key;
    key.start(xdotool, {QStringLiteral("key"), QStringLiteral("End")});
    return key.waitForFinished(TimeoutMs) && key.exitStatus() == QProcess::NormalExit && key.exitCode() == 0;
}

std::optional<Times> runOnce(XSession &x, const Program &program, const QString &page, const QString &xdotool,
                             QString &failure)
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
    x.drain();
    Times times;
    QElapsedTimer clock;
    clock.start();
    process.start(program.path, program.arguments(folder.path(), page));
    failure = QStringLiteral("did not start");
    if (process.waitForStarted(TimeoutMs)) {
        failure = QStringLiteral("showed no window titled with the page's name");
        const xcb_window_t window =
            x.waitForTitledWindow(process.processId(), QFileInfo(page).fileName().toUtf8(), clock);
        if (window) {
            failure = QStringLiteral("did not answer pings after opening");
            times.openMs = x.waitUntilIdle(window, clock);
            if (times.openMs >= 0) {
                x.focus(window);
                x.waitUntilIdle(window, clock);
                const QByteArray before = x.contents(window);
                failure = QStringLiteral("did not take the key or answer pings after it");
                QElapsedTimer keyClock;
                keyClock.start();
                if (pressEnd(xdotool))
                    times.endMs = x.waitUntilIdle(window, keyClock);
                // The key must have scrolled the view to the line's end: far more pixels
                // change than a blinking caret does.
                if (times.endMs >= 0 && changedPixels(before, x.contents(window)) < 2000) {
                    failure = QStringLiteral("showed the same after the key as before it");
                    times.endMs = -1;
                }
            }
        }
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (times.openMs < 0 || times.endMs < 0)
        return std::nullopt;
    return times;
}

struct Series {
    const Program *program;
    std::vector<double> open;
    std::vector<double> end;
    bool failed = false;
};

// The programs take turns, run by run, so that a busy moment of the machine falls on
// both alike.
void measure(XSession &x, std::vector<Series> &series, const QString &page, const QString &xdotool, int runs)
{
    for (int i = 0; i < runs; ++i) {
        for (Series &s : series) {
            if (s.failed)
                continue;
            QString failure;
            const std::optional<Times> times = runOnce(x, *s.program, page, xdotool, failure);
            if (!times) {
                std::printf("%s: run %d %s\n", qPrintable(s.program->label), i + 1, qPrintable(failure));
                s.failed = true;
                continue;
            }
            s.open.push_back(times->openMs);
            s.end.push_back(times->endMs);
            std::printf("%-10s run %d: open %9.1f ms, End %9.1f ms\n", qPrintable(s.program->label), i + 1,
                        times->openMs, times->endMs);
            std::fflush(stdout);
        }
    }
}

int runInsideXServer(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int runs = 3;
    qint64 megabytes = 20;
    QString programPath = qEnvironmentVariable("TESSALINE_BINARY");
    if (programPath.isEmpty())
        programPath = QDir(app.applicationDirPath()).filePath(QStringLiteral("../tessaline"));
    QString peerPath = QStandardPaths::findExecutable(QStringLiteral("geany"));
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--mb"))
            megabytes = std::max<qint64>(1, args[i + 1].toLongLong());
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
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) {
        std::fprintf(stderr, "xdotool is needed to press the key (Debian package xdotool)\n");
        return 1;
    }

    QTemporaryDir data;
    const QString page = data.filePath(QStringLiteral("oneline.html"));
    {
        QFile file(page);
        const QByteArray bytes = generatePage(megabytes * 1024 * 1024);
        if (!data.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write the page into %s\n", qPrintable(data.path()));
            return 1;
        }
        std::printf("longline: page of %.1f MB on one line, %d runs each, display %s\n", bytes.size() / 1048576.0, runs,
                    qPrintable(qEnvironmentVariable("DISPLAY")));
    }

    XSession x;
    if (!x.open()) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }

    const Program tessaline{QStringLiteral("tessaline"), programPath,
                            [](const QString &, const QString &file) { return QStringList{file}; },
                            [](QProcessEnvironment &env, const QString &folder) {
                                // No tip of the day: its modal box would take the key.
                                QDir(folder).mkpath(QStringLiteral("home"));
                                QFile ini(folder + QStringLiteral("/home/mallow.ini"));
                                if (ini.open(QIODevice::WriteOnly))
                                    ini.write("[General]\r\nShowTipOfTheDay=0\r\n");
                                env.insert(QStringLiteral("TESSALINE_HOME"), folder + QStringLiteral("/home"));
                                env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
                                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                            }};
    std::vector<Series> series{{&tessaline, {}, {}}};
    std::optional<Program> geany;
    if (peerPath.isEmpty() || !QFileInfo(peerPath).isExecutable()) {
        std::printf("peer: geany not installed, skipped\n");
    } else {
        geany = Program{QStringLiteral("geany"), peerPath,
                        [](const QString &folder, const QString &file) {
                            return QStringList{QStringLiteral("--new-instance"),
                                               QStringLiteral("--config=") + folder + QStringLiteral("/home"), file};
                        },
                        [](QProcessEnvironment &env, const QString &folder) {
                            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
                            env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home"));
                        }};
        series.push_back({&*geany, {}, {}});
    }
    measure(x, series, page, xdotool, runs);

    std::printf("\nmedians, ms:\n");
    for (const Series &s : series) {
        if (!s.failed)
            std::printf("  %-10s open %9.1f  End %9.1f\n", qPrintable(s.program->label), BenchSupport::median(s.open),
                        BenchSupport::median(s.end));
    }
    if (series.front().failed)
        return 1;
    if (series.size() > 1 && !series.back().failed)
        std::printf("ratio tessaline/geany: open %.2f, End %.2f (target <= 1.00 for both)\n",
                    BenchSupport::median(series.front().open) / BenchSupport::median(series.back().open),
                    BenchSupport::median(series.front().end) / BenchSupport::median(series.back().end));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runOnPrivateXServer(argc, argv, InnerVariable, runInsideXServer);
}
