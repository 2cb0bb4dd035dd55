// Opens and closes a generated 50 MB HTML page, then twenty 1 MB pages, through the
// document list (offscreen, each page painted once it is open), and prints the time and the peak memory of each step. When
// geany is installed, it opens the same files on a private X server and the ratios are
// printed beside ours (geany is measured until every file is listed as open).
//
// Usage: bench_documents [--keep]
// Each measurement runs in a child process of its own, so each has its own peak memory.

#include "EditorWindow.h"
#include "FakeVisualEditor.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <optional>

namespace {

// The sizes are in bytes. generatePage stops once its output reaches 32 bytes below the target,
// and then adds one more row and 16 bytes of closing tags, so each file ends within about one row
// of its size.
constexpr qint64 BigSize = 50LL * 1024 * 1024;
constexpr qint64 SmallSize = 1024 * 1024;
constexpr int SmallCount = 20;

bool generatePage(const QString &path, qint64 size, int seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    chunk += "<!DOCTYPE html>\n<html>\n<head>\n  <title>Generated page</title>\n</head>\n<body>\n";
    qint64 written = 0;
    // The seed sets the first section number, so page i numbers its sections from i * 1000 and the
    // twenty small pages differ in their text.
    int n = seed;
    // written counts only the bytes already flushed, so the test adds the pending chunk. For the
    // 200-byte page, the 77-byte header is below 168, so one row is added and the loop ends.
    while (written + chunk.size() < size - 32) {
        chunk += "<div class=\"row\"><h2 id=\"s" + QByteArray::number(n) + "\">Section " + QByteArray::number(n) +
                 "</h2>\n<p>Lorem ipsum dolor sit amet, <a href=\"page" + QByteArray::number(n % 97) +
                 ".html\">consectetur</a> adipiscing elit, sed do <b>eiusmod</b> tempor caf\xC3\xA9.</p>\n"
                 "<img src=\"img/p" +
                 QByteArray::number(n % 13) + ".png\" width=\"120\" height=\"80\" alt=\"\"></div>\n";
        ++n;
        // A chunk is flushed once it passes 1 MiB, so the 50 MB page is never held whole in
        // memory. A short write makes the page fail, which main treats as fatal.
        if (chunk.size() > 1 << 20) {
            if (file.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    chunk += "</body>\n</html>\n";
    return file.write(chunk) == chunk.size();
}

// This reads a line such as "VmHWM:   1234 kB" from the status file of the process. The number is
// the first word after the field name. It returns -1 when the file cannot be opened or has no such
// field, so it only works while that process exists.
qint64 statusKb(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Child: open and close the files through the controller; prints
// "open_ms close_ms peak_kb start_kb".
int runChild(const QStringList &files)
{
    // The scripted prompts stay installed for the whole child. Any message they collect is checked
    // after closing and makes the child exit with 5, so a dialog during open or close fails the
    // measurement.
    ScriptedPrompts prompts;
    ScopedPrompts scope(&prompts);
    // The start figure is taken before the window is built, so it shows the bare process and not
    // the editor.
    const qint64 startKb = statusKb(QCoreApplication::applicationPid(), "VmRSS:");
    // Shown and painted, as a user would see each page.
    EditorWindow shown([](QWidget *parent) -> VisualEditor * { return new FakeVisualEditor(parent); });
    DocumentList &docs = shown.docs;
    TSynMemo *memo = shown.memo;

    QElapsedTimer timer;
    timer.start();
    for (const QString &file : files) {
        if (!docs.DocumentOpen(file))
            return 2;
        // Each page is painted at once, so the open time includes one synchronous paint per file.
        memo->Editor()->viewport()->repaint();
    }
    // Pending events run before the timer is read, so work deferred by opening counts in the open
    // time. The same holds for closing.
    QCoreApplication::processEvents();
    const qint64 openMs = timer.elapsed();
    if (docs.DocumentCount() != files.size())
        return 3;
    timer.restart();
    if (!docs.DocumentCloseAll())
        return 4;
    QCoreApplication::processEvents();
    const qint64 closeMs = timer.elapsed();
    if (!prompts.messages().isEmpty())
        return 5;
    // The four numbers are written separated by single spaces. measureOurs splits on spaces and
    // rejects any count other than four.
    std::printf("%lld %lld %lld %lld\n", static_cast<long long>(openMs), static_cast<long long>(closeMs),
                static_cast<long long>(statusKb(QCoreApplication::applicationPid(), "VmHWM:")),
                static_cast<long long>(startKb));
    return 0;
}

struct Measure
{
    qint64 openMs = 0;
    // closeMs stays -1 for geany, whose measurement fills only openMs and peakKb. report never
    // prints a closing time for geany.
    qint64 closeMs = -1;
    qint64 peakKb = 0;
    qint64 startKb = 0;
};

std::optional<Measure> measureOurs(const QStringList &files)
{
    QProcess child;
    QStringList args{QStringLiteral("--child")};
    args += files;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child run without a display. The child's main also sets it
    // if the variable is empty.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), args);
    // The limit is ten minutes. A timeout, or exit codes 2 to 5 from runChild, give nullopt, and
    // the child's stderr is printed.
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "our child failed (exit %d): %s\n", child.exitCode(),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    // trimmed drops the final newline, so the last field parses as a number.
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    return Measure{parts[0].toLongLong(), parts[1].toLongLong(), parts[2].toLongLong(), parts[3].toLongLong()};
}

// A private X server for the peer, stopped when the object goes.
class XServer
{
public:
    bool start(QString *why)
    {
        // The search uses PATH. A missing Xvfb is reported through why, and the geany figures are
        // then skipped.
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            *why = QStringLiteral("Xvfb is not installed");
            return false;
        }
        // With -displayfd 1, Xvfb writes the display number it chose to its stdout once it accepts
        // clients. This avoids picking a free number here. -nolisten tcp keeps it local.
        m_process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        if (!m_process.waitForStarted(10000)) {
            *why = QStringLiteral("Xvfb did not start");
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        // The code waits up to 10 s in 200 ms steps for a whole line. An empty read afterwards
        // means no display was announced.
        while (!m_process.canReadLine() && timer.elapsed() < 10000)
            m_process.waitForReadyRead(200);
        const QByteArray number = m_process.readLine().trimmed();
        if (number.isEmpty()) {
            *why = QStringLiteral("Xvfb gave no display");
            return false;
        }
        // For example, the line "7" gives ":7", which measureGeany puts in DISPLAY.
        display = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }
    ~XServer()
    {
        // Terminate, then kill after 5 s, so no Xvfb outlives the measurement that started it.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString display;

private:
    QProcess m_process;
};

// geany opens the files in a new instance with a private configuration; the time runs
// until its socket lists every file as open.
std::optional<Measure> measureGeany(const QString &geany, const QStringList &files, QString *why)
{
    XServer x;
    if (!x.start(why))
        return std::nullopt;
    // The configuration folder and the socket in it are removed when this function returns, so
    // each geany measurement starts from an empty configuration.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display);
    // Without WAYLAND_DISPLAY, the GTK toolkit that geany uses draws on the private X server named
    // in DISPLAY, not on a Wayland session.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Its own socket too, so no other instance (or one still going) ever answers.
    const QStringList common{QStringLiteral("-c"), config.path(),
                             QStringLiteral("--socket-file=") + config.filePath(QStringLiteral("socket"))};

    // A private configuration folder makes this the first instance for that folder, so it
    // serves the socket that --list-documents asks.
    QProcess editor;
    editor.setProcessEnvironment(env);
    QElapsedTimer timer;
    // The timer starts before the process, so geany's own start-up counts in its open time.
    timer.start();
    editor.start(geany, common + QStringList{QStringLiteral("--no-session"), QStringLiteral("--no-plugins"),
                                             QStringLiteral("--no-msgwin")} +
                            files);
    if (!editor.waitForStarted(10000)) {
        *why = QStringLiteral("geany did not start");
        return std::nullopt;
    }
    // The pid is kept so the peak memory can be read after the loop and before geany is
    // terminated.
    const qint64 pid = editor.processId();
    bool allOpen = false;
    const QString socket = config.filePath(QStringLiteral("socket"));
    // Polling lasts at most five minutes and stops early if geany exits, which leaves allOpen
    // false.
    while (timer.elapsed() < 300000 && editor.state() == QProcess::Running) {
        // Asked before the instance listens, --list-documents would start an editor of its own.
        if (!QFileInfo::exists(socket)) {
            QThread::msleep(5);
            continue;
        }
        QProcess list;
        list.setProcessEnvironment(env);
        list.start(geany, common + QStringList{QStringLiteral("--list-documents")});
        list.waitForFinished(10000);
        const QString out = QString::fromLocal8Bit(list.readAllStandardOutput());
        int found = 0;
        // A file counts as open when its full path appears anywhere in the list output.
        for (const QString &file : files)
            found += out.contains(file) ? 1 : 0;
        if (found == files.size()) {
            allOpen = true;
            break;
        }
        QThread::msleep(20);
    }
    Measure m;
    // The time includes the last --list-documents run and up to one 20 ms pause, so it can pass
    // the moment the last file opened by one poll round.
    m.openMs = timer.elapsed();
    m.peakKb = statusKb(pid, "VmHWM:");
    editor.terminate();
    if (!editor.waitForFinished(10000)) {
        editor.kill();
        editor.waitForFinished(5000);
    }
    // A run that timed out or lost geany gives nullopt, and its time is discarded.
    if (!allOpen) {
        *why = QStringLiteral("geany did not list the files as open");
        return std::nullopt;
    }
    return m;
}

// A ratio prints as 0.00 when geany's figure is zero, to avoid dividing by zero. For example, an
// open of 1200 ms against 800 ms prints 1.50.
void report(const char *what, const Measure &ours, const std::optional<Measure> &peer, const QString &why)
{
    std::printf("%s\n", what);
    std::printf("  tessaline: open %lld ms, close %lld ms, peak memory %.1f MB (%.1f MB at start)\n",
                static_cast<long long>(ours.openMs), static_cast<long long>(ours.closeMs), ours.peakKb / 1024.0,
                ours.startKb / 1024.0);
    if (peer) {
        std::printf("  geany:     open %lld ms, peak memory %.1f MB\n", static_cast<long long>(peer->openMs),
                    peer->peakKb / 1024.0);
        std::printf("  ratio (tessaline / geany): open time %.2f, peak memory %.2f\n",
                    peer->openMs > 0 ? double(ours.openMs) / double(peer->openMs) : 0.0,
                    peer->peakKb > 0 ? double(ours.peakKb) / double(peer->peakKb) : 0.0);
    } else {
        std::printf("  geany:     skipped (%s)\n", qPrintable(why));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The child makes a QApplication, since it shows widgets. It also gets an empty TESSALINE_HOME
    // of its own, which lives until runChild returns and is then removed.
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QTemporaryDir home;
        qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
        QApplication app(argc, argv);
        // mid(2) skips the program path and "--child", which leaves the file paths.
        QStringList files = app.arguments().mid(2);
        return runChild(files);
    }

    QCoreApplication app(argc, argv);
    const bool keep = app.arguments().contains(QStringLiteral("--keep"));
    QTemporaryDir dir;
    // With --keep, the generated pages stay on disk after the run.
    dir.setAutoRemove(!keep);
    const QString big = dir.filePath(QStringLiteral("big.html"));
    QStringList small;
    std::printf("generating data in %s ...\n", qPrintable(dir.path()));
    if (!generatePage(big, BigSize, 0))
        return 1;
    for (int i = 0; i < SmallCount; ++i) {
        // The pages are named page00 to page19, padded to two digits.
        small << dir.filePath(QStringLiteral("page%1.html").arg(i, 2, 10, QLatin1Char('0')));
        if (!generatePage(small.last(), SmallSize, i * 1000))
            return 1;
    }

    // The two measurements run one after the other in separate children, so each peak covers one
    // workload only.
    const std::optional<Measure> oursBig = measureOurs({big});
    const std::optional<Measure> oursSmall = measureOurs(small);
    if (!oursBig || !oursSmall)
        return 1;

    const QString geany = QStandardPaths::findExecutable(QStringLiteral("geany"));
    QString whyBig = QStringLiteral("geany is not installed");
    QString whySmall = whyBig;
    std::optional<Measure> peerBig;
    std::optional<Measure> peerSmall;
    if (!geany.isEmpty()) {
        // Its own start-up is inside its figures (ours are not): shown for reference.
        const QString tiny = dir.filePath(QStringLiteral("tiny.html"));
        QString whyTiny;
        // The 200-byte target gives the header and one row, so this time is mostly geany starting
        // up.
        if (generatePage(tiny, 200, 0)) {
            if (const std::optional<Measure> start = measureGeany(geany, {tiny}, &whyTiny))
                std::printf("geany start-up with one tiny page: %lld ms, %.1f MB\n",
                            static_cast<long long>(start->openMs), start->peakKb / 1024.0);
        }
        peerBig = measureGeany(geany, {big}, &whyBig);
        peerSmall = measureGeany(geany, small, &whySmall);
    }
    // When geany was not measured, the reason printed is the one measureGeany set, or "not
    // installed" by default.
    report("one 50 MB page", *oursBig, peerBig, whyBig);
    report("twenty 1 MB pages", *oursSmall, peerSmall, whySmall);
    return 0;
}
