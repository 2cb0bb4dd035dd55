// Start-up of tessaline beside peer editors (geany by default; --peer bluefish, or
// --peer several times), each started as a user starts it: a fresh settings folder
// and fresh HOME and XDG folders, its own X server per run, no tip
// of the day. The programs take turns run by run; the medians and the ratio of
// tessaline to each peer are printed for:
//
// - first window: the first window the process maps (tessaline's splash);
// - main window: the first mapped window that is not a splash;
// - responsive: Alt+F, sent once the main window is up, has opened a menu.
//
// Usage: bench_startup [--runs N] [--program PATH] [--peer NAME|PATH]...

#include "ProgramRun.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::SessionBus bus;
    const Bench::Options options = Bench::parseOptions(app.arguments().mid(1), 7, app.applicationDirPath());
    std::vector<Bench::Program> programs = Bench::programsFor(options);
    if (programs.empty())
        return 1;
    std::printf("startup: %d runs each after one warm-up run, programs in turns\n", options.runs);

    Bench::Comparison comparison(std::move(programs), {{QStringLiteral("first window"), QStringLiteral("ms"), {}},
                                                       {QStringLiteral("main window"), QStringLiteral("ms"),
                                                        QStringLiteral("<= 1.00 x geany, <= 0.80 x bluefish")},
                                                       {QStringLiteral("responsive"), QStringLiteral("ms"), {}}});
    comparison.run(options.runs, [](const Bench::Program &program, QString &failure) {
        std::optional<std::vector<double>> none;
        Bench::Run run;
        if (!run.start(program, {}, failure))
            return none;
        double firstMs = -1, mainMs = -1;
        const xcb_window_t window = run.screen().waitForMainWindow(run.pid(), run.clock(), mainMs, &firstMs);
        if (!window) {
            failure = QStringLiteral("showed no main window");
            return none;
        }
        const double menuMs = run.screen().openMenu(window, run.clock());
        if (menuMs < 0) {
            failure = QStringLiteral("opened no menu on Alt+F");
            return none;
        }
        return std::optional<std::vector<double>>({firstMs, mainMs, menuMs});
    });
    return comparison.printMedians() ? 0 : 1;
}
