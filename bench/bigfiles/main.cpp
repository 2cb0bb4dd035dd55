// Big pages and idle memory, tessaline beside peer editors (geany by default; --peer
// bluefish, or --peer several times). Each program is started as a user starts it,
// with the page's name on its command line (see ProgramRun.h), the programs taking
// turns run by run; medians and the ratio of tessaline to each peer are printed.
//
// - large: a page of 50 MB in ordinary lines. Until responsive (the window's title
//   names the page and Alt+F has opened a menu) and the peak resident memory of the
//   process tree until the program is idle again.
// - oneline: a page of 20 MB on one line. Until responsive, and the End key: from the
//   key until the program answers pings again, counted only when the view changed
//   (it scrolled to the line's end).
// - typing: a short line, then 20 MB on one line. A character typed on the short line,
//   then one typed in the long line: from each key until the view shows it.
// - idle: a page of 100 KB. Once responsive and idle, with the menu closed and the
//   memory settled: resident and private memory of the process tree.
//
// The pages are generated in a temporary folder; nothing is committed.
//
// Usage: bench_bigfiles [--runs N] [--program PATH] [--peer NAME|PATH]...
//                       [--only large|oneline|typing|idle] [--large-mb 50] [--oneline-mb 20] [--idle-kb 100]

#include "ProgramRun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace
{

// Markup of elements with attributes, links, text and entities, each numbered so that
// the text does not repeat; one line, or one element per line.
QByteArray generatePage(qint64 targetBytes, bool oneLine)
{
    QByteArray page;
    page.reserve(targetBytes + 1024);
    const char *const lineEnd = oneLine ? "" : "\n";
    page += "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Big page</title>";
    page += lineEnd;
    page += "<style>.item{color:#333;margin:0 4px}.note{font-weight:bold}</style></head><body><main>";
    page += lineEnd;
    for (qint64 n = 0; page.size() < targetBytes; ++n) {
        const QByteArray id = QByteArray::number(n);
        page += "<div class=\"item\" id=\"i" + id + "\"><a href=\"/pages/" + id + ".html\" title=\"Item " + id +
                "\">Item " + id + "</a> <span class=\"note\">some words &amp; text " +
                QByteArray::number(n * 7919 % 10007) + "</span></div>";
        page += lineEnd;
    }
    page += "</main></body></html>\n";
    return page;
}

qsizetype changedPixels(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size()) / 4;
    qsizetype changed = 0;
    for (qsizetype i = 0; i + 4 <= a.size(); i += 4)
        changed += std::memcmp(a.constData() + i, b.constData() + i, 4) != 0;
    return changed;
}

// Launch, main window, title naming the page, menu on Alt+F: the window and the
// time at which both the title and the menu were there.
xcb_window_t openResponsive(Bench::Run &run, const QString &page, double &responsiveMs, QString &failure)
{
    double mappedMs = -1;
    const xcb_window_t window = run.screen().waitForMainWindow(run.pid(), run.clock(), mappedMs);
    if (!window) {
        failure = QStringLiteral("showed no main window");
        return 0;
    }
    const double menuMs = run.screen().openMenu(window, run.clock());
    if (menuMs < 0) {
        failure = QStringLiteral("opened no menu on Alt+F");
        return 0;
    }
    const double titleMs = run.screen().waitForTitle(window, QFileInfo(page).fileName().toUtf8(), run.clock());
    if (titleMs < 0) {
        failure = QStringLiteral("never named the page in its title");
        return 0;
    }
    responsiveMs = std::max(menuMs, titleMs);
    return window;
}

// Closes the menu (a second Escape leaves a menu bar's keyboard mode) and waits until
// the program is idle.
bool closeMenuAndSettle(Bench::Run &run, xcb_window_t window)
{
    return run.screen().key(QStringLiteral("Escape")) && run.screen().key(QStringLiteral("Escape")) &&
           run.screen().waitUntilIdle(window, run.clock()) >= 0;
}

// The page opened until a menu answers, then the menu closed and the program idle: the
// main window, or 0 with the reason in failure.
xcb_window_t openAndSettle(Bench::Run &run, const QString &page, double &responsiveMs, QString &failure)
{
    const xcb_window_t window = openResponsive(run, page, responsiveMs, failure);
    if (window && !closeMenuAndSettle(run, window)) {
        failure = QStringLiteral("did not become idle");
        return 0;
    }
    return window;
}

std::optional<std::vector<double>> large(const Bench::Program &program, const QString &page, QString &failure)
{
    Bench::Run run;
    if (!run.start(program, {page}, failure))
        return std::nullopt;
    Bench::PeakSampler peak(run.pid());
    double responsiveMs = -1;
    const xcb_window_t window = openAndSettle(run, page, responsiveMs, failure);
    if (!window)
        return std::nullopt;
    return std::vector<double>{responsiveMs, peak.peakMb()};
}

// Starts the program on the page and waits until it has opened it and settled: the
// window, or 0 with the failure said.
xcb_window_t startAndSettle(Bench::Run &run, const Bench::Program &program, const QString &page, double &responsiveMs,
                            QString &failure)
{
    if (!run.start(program, {page}, failure))
        return 0;
    return openAndSettle(run, page, responsiveMs, failure);
}

// From a key until the first idle moment at which the view shows the key's effect (far
// more pixels change than a blinking caret does; a program may draw a moment after it
// has taken the key), or -1 with the failure said.
double keyUntilShown(Bench::Run &run, xcb_window_t window, const QString &key, qsizetype pixels, qint64 limitMs,
                     QString &failure)
{
    const QByteArray before = run.screen().contents(window);
    QElapsedTimer keyClock;
    keyClock.start();
    if (!run.screen().key(key)) {
        failure = QStringLiteral("did not take the key %1").arg(key);
        return -1;
    }
    bool idle = false;
    while (keyClock.elapsed() < limitMs) {
        const double idleMs = run.screen().waitUntilIdle(window, keyClock);
        if (idleMs < 0)
            break;
        idle = true;
        if (changedPixels(before, run.screen().contents(window)) >= pixels)
            return idleMs;
    }
    failure =
        idle ? QStringLiteral("showed the same after %1 as before it").arg(key)
             : QStringLiteral("did not answer pings quickly again within %1 ms of %2").arg(keyClock.elapsed()).arg(key);
    return -1;
}

// Starts the program on the page and, once it has settled, runs the scenario on its
// window: the scenario's figures, or none with the failure said.
using Figures = std::optional<std::vector<double>>;
Figures inSettledWindow(const Bench::Program &program, const QString &page, QString &failure,
                        const std::function<Figures(Bench::Run &, xcb_window_t, double responsiveMs)> &scenario)
{
    Bench::Run run;
    double responsiveMs = -1;
    const xcb_window_t window = startAndSettle(run, program, page, responsiveMs, failure);
    if (!window)
        return std::nullopt;
    return scenario(run, window, responsiveMs);
}

// Gives the window the keyboard focus and waits until the program has taken it: a key
// sent before then goes nowhere.
bool focusAndSettle(Bench::Run &run, xcb_window_t window, QString &failure)
{
    run.screen().focus(window);
    if (run.screen().waitUntilIdle(window, run.clock()) < 0) {
        failure = QStringLiteral("did not settle after taking the focus");
        return false;
    }
    return true;
}

Figures oneLine(const Bench::Program &program, const QString &page, QString &failure)
{
    return inSettledWindow(
        program, page, failure, [&](Bench::Run &run, xcb_window_t window, double responsiveMs) -> Figures {
            if (!focusAndSettle(run, window, failure))
                return std::nullopt;
            // The key must have scrolled the view to the line's end.
            const double endMs = keyUntilShown(run, window, QStringLiteral("End"), 2000, 10000, failure);
            if (endMs < 0)
                return std::nullopt;
            return std::vector<double>{responsiveMs, endMs};
        });
}

// A short line, then the long one. A character typed at the start of the short line
// (the caret where the page opens), then one typed a few characters into the long line:
// each from the key until the view shows it. Typing at a line's start moves the rest of
// the line along, so the view changes far more than a caret's blink.
Figures typing(const Bench::Program &program, const QString &page, QString &failure)
{
    return inSettledWindow(program, page, failure, [&](Bench::Run &run, xcb_window_t window, double) -> Figures {
        if (!focusAndSettle(run, window, failure))
            return std::nullopt;
        constexpr qsizetype shown = 300;
        const double otherLineMs = keyUntilShown(run, window, QStringLiteral("W"), shown, 30000, failure);
        if (otherLineMs < 0) {
            failure += QStringLiteral(" (on the short line)");
            return std::nullopt;
        }
        // Down to the long line's start, then into it; each key waited for.
        for (const char *move : {"Down", "Right", "Right", "Right"}) {
            if (!run.screen().key(QString::fromLatin1(move)) || run.screen().waitUntilIdle(window, run.clock()) < 0) {
                failure = QStringLiteral("did not settle after %1").arg(QString::fromLatin1(move));
                return std::nullopt;
            }
        }
        const double longLineMs = keyUntilShown(run, window, QStringLiteral("W"), shown, 30000, failure);
        if (longLineMs < 0) {
            failure += QStringLiteral(" (in the long line)");
            return std::nullopt;
        }
        return std::vector<double>{otherLineMs, longLineMs};
    });
}

Figures idle(const Bench::Program &program, const QString &page, QString &failure)
{
    return inSettledWindow(program, page, failure, [](Bench::Run &run, xcb_window_t, double) -> Figures {
        // Settled: the resident memory moved by less than 0.5 MB over the last second
        // (bounded, for a program that keeps working in the background).
        Bench::Memory last = Bench::treeMemory(run.pid());
        for (int i = 0; i < 30; ++i) {
            QThread::msleep(1000);
            const Bench::Memory now = Bench::treeMemory(run.pid());
            const bool settled = std::abs(now.rssMb - last.rssMb) < 0.5;
            last = now;
            if (settled)
                break;
        }
        return std::vector<double>{last.rssMb, last.privateMb};
    });
}

bool writePage(const QString &path, qint64 bytes, bool oneLine, bool shortLineFirst)
{
    const QByteArray page =
        (shortLineFirst ? QByteArray("<!-- Notes: a short line above the long one. -->\n") : QByteArray()) +
        generatePage(bytes, oneLine);
    std::printf("page %s: %.1f MB%s%s\n", qPrintable(QFileInfo(path).fileName()), page.size() / 1048576.0,
                oneLine ? " on one line" : "", shortLineFirst ? " after a short line" : "");
    return Bench::writeFile(path, page);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::SessionBus bus;
    const Bench::Options options = Bench::parseOptions(app.arguments().mid(1), 3, app.applicationDirPath());
    QString only;
    qint64 largeMb = 50, oneLineMb = 20, idleKb = 100;
    for (qsizetype i = 0; i + 1 < options.rest.size(); i += 2) {
        const QString &key = options.rest[i];
        const QString &value = options.rest[i + 1];
        if (key == QLatin1String("--only"))
            only = value;
        else if (key == QLatin1String("--large-mb"))
            largeMb = std::max<qint64>(1, value.toLongLong());
        else if (key == QLatin1String("--oneline-mb"))
            oneLineMb = std::max<qint64>(1, value.toLongLong());
        else if (key == QLatin1String("--idle-kb"))
            idleKb = std::max<qint64>(1, value.toLongLong());
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(key));
            return 2;
        }
    }
    const std::vector<Bench::Program> programs = Bench::programsFor(options);
    if (programs.empty())
        return 1;
    QTemporaryDir data;
    if (!data.isValid()) {
        std::fprintf(stderr, "no temporary folder for the pages\n");
        return 1;
    }
    using Once = std::optional<std::vector<double>> (*)(const Bench::Program &, const QString &, QString &);
    struct Scenario {
        const char *name;
        qint64 bytes;
        bool oneLine;
        bool shortLineFirst;
        std::vector<Bench::Comparison::Measure> measures;
        Once once;
    };
    const auto measure = [](const char *name, const char *unit, const char *target) {
        return Bench::Comparison::Measure{QString::fromLatin1(name), QString::fromLatin1(unit),
                                          QString::fromLatin1(target)};
    };
    const Scenario scenarios[] = {
        {"large",
         largeMb * 1024 * 1024,
         false,
         false,
         {measure("until responsive", "ms", "<= 1.00 x geany"), measure("peak RSS", "MB", "<= 1.50 x geany")},
         &large},
        {"oneline",
         oneLineMb * 1024 * 1024,
         true,
         false,
         {measure("until responsive", "ms", "<= 1.00 x geany"), measure("End to the line's end", "ms", "<= 200 ms")},
         &oneLine},
        {"typing",
         oneLineMb * 1024 * 1024,
         true,
         true,
         {measure("key to shown, caret on another line", "ms", "<= 100 ms"),
          measure("key to shown, caret in the long line", "ms", "<= 100 ms")},
         &typing},
        {"idle",
         idleKb * 1024,
         false,
         false,
         {measure("idle RSS", "MB", "<= 1.00 x bluefish"), measure("idle private memory", "MB", "<= 1.00 x geany")},
         &idle},
    };
    bool ok = true;
    int measured = 0;
    for (const Scenario &scenario : scenarios) {
        if (!only.isEmpty() && only != QLatin1String(scenario.name))
            continue;
        ++measured;
        const QString page = data.filePath(QLatin1String(scenario.name) + QStringLiteral(".html"));
        if (!writePage(page, scenario.bytes, scenario.oneLine, scenario.shortLineFirst))
            return 1;
        Bench::Comparison comparison(programs, scenario.measures);
        comparison.run(options.runs, [&page, &scenario](const Bench::Program &program, QString &failure) {
            return scenario.once(program, page, failure);
        });
        ok = comparison.printMedians() && ok;
        QFile::remove(page);
    }
    if (measured == 0) {
        std::fprintf(stderr, "--only takes large, oneline, typing or idle\n");
        return 2;
    }
    return ok ? 0 : 1;
}
