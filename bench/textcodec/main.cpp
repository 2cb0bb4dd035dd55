// Speed and memory of reading, checking and writing documents through the
// text codec, and of one tokenizer pass, on generated pages: one of 50 MB and
// twenty of 1 MB. Where iconv is installed, a 50 MB Windows-1252 page is converted
// by it and opened in the editor until shown, each kept to the same one processor,
// in alternating runs, and the medians compared.
//
// Usage: bench_textcodec [megabytes-of-the-big-file]

#include "core/HtmlTokenizer.h"
#include "core/TextCodec.h"
#include "platform/Prompts.h"

#include "BenchSupport.h"
#include "EditorWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <sched.h>
#include <sys/resource.h>
#include <vector>

namespace
{

long peakRssKb()
{
    struct rusage usage {
    };
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A page of repeated paragraphs, tables and a script, with the line break
// given; non-ASCII text in the form of the encoding wanted.
QByteArray makePage(qsizetype bytes, const QByteArray &eol, bool windows1252)
{
    const QByteArray word =
        windows1252 ? QByteArray("caf\xE9 \x93quoted\x94") : QByteArray("caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D");
    QByteArray page = "<!DOCTYPE html>" + eol + "<html><head><title>Bench</title></head>" + eol + "<body>" + eol;
    int i = 0;
    while (page.size() < bytes) {
        page += "<p class=\"c" + QByteArray::number(i % 7) + "\">Paragraph " + QByteArray::number(i) + " " + word +
                " <a href=\"page" + QByteArray::number(i) + ".html\">link</a></p>" + eol;
        if (i % 50 == 0)
            page += "<table border=1><tr><td>a</td><td>b</td></tr></table>" + eol +
                    "<script>if (a < b) x = '</p>';</script>" + eol;
        ++i;
    }
    page += "</body></html>" + eol;
    return page;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

double mbPerSecond(qsizetype bytes, qint64 ns)
{
    return ns > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (double(ns) / 1e9) : 0.0;
}

void report(const char *what, qsizetype bytes, qint64 ns)
{
    std::printf("%-44s %9.1f ms %9.1f MB/s\n", what, double(ns) / 1e6, mbPerSecond(bytes, ns));
}

int lastAllowedProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int last = 0;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                last = cpu;
        }
    }
    return last;
}

// The child: a window with the document list and the source editor, offscreen, shown
// before the file is named; then the file named on standard input is opened and painted.
// Answers "<open ns> <paint ns>" as soon as the page is shown, then, for the check that
// the editor holds the file's text, "<bytes in the editor> <their hash>".
int runOpenChild()
{
    QTemporaryDir home;
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    ScriptedPrompts prompts;
    ScopedPrompts scope(&prompts);
    EditorWindow shown([](QWidget *) -> VisualEditor * { return nullptr; });
    DocumentList &docs = shown.docs;
    TSynMemo *memo = shown.memo;
    std::printf("ready\n");
    std::fflush(stdout);

    char line[4096];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    const QString file = QString::fromLocal8Bit(QByteArray(line).trimmed());
    QElapsedTimer t;
    t.start();
    if (!docs.DocumentOpen(file))
        return 3;
    const qint64 openNs = t.nsecsElapsed();
    memo->Editor()->viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 paintNs = t.nsecsElapsed() - openNs;
    std::printf("%lld %lld\n", qint64(openNs), qint64(paintNs));
    std::fflush(stdout);
    QsciScintilla *editor = memo->Editor();
    const auto length = qsizetype(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const char *bytes =
        reinterpret_cast<const char *>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    std::printf("%lld %llu\n", qint64(length), qulonglong(qHash(QByteArrayView(bytes, length))));
    std::fflush(stdout);
    return prompts.messages().isEmpty() ? 0 : 4;
}

struct OpenRun
{
    double shownMs = 0; // measured here, from naming the file until the answer
    double openMs = 0;  // measured in the child
    double paintMs = 0;
};

OpenRun openInEditor(const QString &taskset, const QString &cpu, const QString &file, const QByteArray &expected)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(taskset, {QStringLiteral("-c"), cpu, QCoreApplication::applicationFilePath(), QStringLiteral("--open-child")});
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            qFatal("the editor child did not start");
    }
    if (child.readLine().trimmed() != "ready")
        qFatal("the editor child did not get ready");
    QElapsedTimer t;
    child.write(file.toLocal8Bit() + '\n');
    t.start();
    child.waitForBytesWritten(-1);
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(120000))
            qFatal("the editor child did not open the file");
    }
    const double shownMs = double(t.nsecsElapsed()) / 1e6;
    const QList<QByteArray> times = child.readLine().trimmed().split(' ');
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(120000))
            qFatal("the editor child did not tell what it holds");
    }
    const QList<QByteArray> held = child.readLine().trimmed().split(' ');
    child.waitForFinished(60000);
    if (times.size() != 2 || held.size() != 2 || child.exitCode() != 0)
        qFatal("the editor child failed (exit %d)", child.exitCode());
    if (held[0].toLongLong() != expected.size() || held[1].toULongLong() != qHash(expected))
        qFatal("the editor does not hold the file's text");
    return {shownMs, times[0].toLongLong() / 1e6, times[1].toLongLong() / 1e6};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--open-child") == 0) {
        QApplication app(argc, argv);
        return runOpenChild();
    }
    QCoreApplication app(argc, argv);
    const qsizetype bigMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");

    const QString big = dir.filePath("big.html");
    const QByteArray bigBytes = makePage(bigMb * 1024 * 1024, "\r\n", false);
    write(big, bigBytes);
    const QString legacy = dir.filePath("legacy.html");
    const QByteArray legacyBytes = makePage(bigMb * 1024 * 1024, "\n", true);
    write(legacy, legacyBytes);
    QStringList small;
    for (int i = 0; i < 20; ++i) {
        small << dir.filePath(QStringLiteral("small%1.html").arg(i));
        write(small.last(), makePage(1024 * 1024, i % 2 ? "\n" : "\r\n", i % 3 == 0));
    }
    std::printf("files: %lld MB UTF-8 CR LF, %lld MB Windows-1252 LF, 20 x 1 MB mixed\n", qint64(bigMb), qint64(bigMb));
    std::printf("peak memory before reading: %ld KB\n\n", peakRssKb());

    QElapsedTimer t;
    t.start();
    TextCodec::ReadResult read = TextCodec::readFile(big);
    report("read + decode (UTF-8)", bigBytes.size(), t.nsecsElapsed());

    t.restart();
    const bool unchanged = read.file.isUnchanged(read.text);
    report("unchanged test", bigBytes.size(), t.nsecsElapsed());

    t.restart();
    QByteArray out = read.file.encode(read.text);
    report("encode, unchanged (bytes as read)", bigBytes.size(), t.nsecsElapsed());
    if (!unchanged || out != bigBytes)
        qFatal("unchanged text did not come back byte for byte");

    QString edited = read.text;
    edited.insert(10, QStringLiteral("<!-- edit -->"));
    t.restart();
    out = read.file.encode(edited);
    report("encode after an edit (UTF-8, CR LF)", bigBytes.size(), t.nsecsElapsed());

    t.restart();
    QString error;
    if (!TextCodec::saveFileAtomic(dir.filePath("saved.html"), out, &error))
        qFatal("save failed: %s", qPrintable(error));
    report("atomic save", out.size(), t.nsecsElapsed());

    t.restart();
    qsizetype tokens = 0;
    HtmlTokenizer tokenizer(read.text);
    HtmlToken token;
    while (tokenizer.next(token))
        ++tokens;
    report("tokenize", bigBytes.size(), t.nsecsElapsed());
    std::printf("  (%lld tokens)\n", qint64(tokens));

    t.restart();
    TextCodec::ReadResult legacyRead = TextCodec::readFile(legacy);
    const qint64 legacyNs = t.nsecsElapsed();
    report("read + decode (Windows-1252)", legacyBytes.size(), legacyNs);
    t.restart();
    const auto bad = legacyRead.file.unencodable(legacyRead.text + QStringLiteral("x"));
    report("unencodable check (Windows-1252)", legacyBytes.size(), t.nsecsElapsed());
    if (!bad.isEmpty())
        qFatal("unexpected unencodable characters");

    t.restart();
    qsizetype smallBytes = 0;
    for (const QString &f : small) {
        TextCodec::ReadResult r = TextCodec::readFile(f);
        smallBytes += r.file.encode(r.text).size();
    }
    report("20 x 1 MB: read, decode, encode", smallBytes, t.nsecsElapsed());

    // Against iconv, as a user meets both: iconv converting the file, and the program's
    // open of the same file until the editor shows it. Each side is a process of its own
    // kept whole (every thread) to one processor with taskset, the same one for both;
    // runs alternate, and medians are compared.
    //   iconv: from starting `taskset -c N iconv -f WINDOWS-1252 -t UTF-8 file` (output to
    //     /dev/null) until it has ended.
    //   open until shown: a child process of this bench, offscreen, with the program's
    //     document list and source editor control in a window, started and shown before
    //     the clock runs; from the moment it is told the file's name until it answers that
    //     the document list opened the file (DocumentOpen: reading, detection, decoding,
    //     the editor taking the text, the tab) and the editor painted it. Only then does
    //     the child hash what the editor holds, for the check that it is the file's text.
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    if (iconv.isEmpty() || taskset.isEmpty()) {
        std::printf("\niconv or taskset not found: no comparison\n");
    } else {
        const QString cpu = QString::number(lastAllowedProcessor());
        const QByteArray expectedUtf8 =
            TextCodec::normalizeLineBreaks(legacyRead.text, TextCodec::LineBreak::LF).toUtf8();
        constexpr int runs = 9;
        std::vector<double> iconvMs, shownMs, openMs, paintMs;
        for (int run = 0; run < runs; ++run) {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            t.restart();
            p.start(taskset, {QStringLiteral("-c"), cpu, iconv, QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"),
                              QStringLiteral("-t"), QStringLiteral("UTF-8"), legacy});
            if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                qFatal("iconv failed");
            iconvMs.push_back(double(t.nsecsElapsed()) / 1e6);

            const OpenRun open = openInEditor(taskset, cpu, legacy, expectedUtf8);
            shownMs.push_back(open.shownMs);
            openMs.push_back(open.openMs);
            paintMs.push_back(open.paintMs);
        }
        const double i = BenchSupport::median(iconvMs);
        const double shown = BenchSupport::median(shownMs);
        std::printf("\nWindows-1252, %lld MB, each side kept to processor %s, medians of %d alternating runs:\n",
                    qint64(bigMb), qPrintable(cpu), runs);
        std::printf("  %-44s %9.1f ms\n", "iconv -f WINDOWS-1252 -t UTF-8", i);
        std::printf("  %-44s %9.1f ms   ratio to iconv %.2f (target <= 1.00)\n", "open until shown in the editor",
                    shown, shown / i);
        std::printf("    %-42s %9.1f ms\n", "of which the document list's open", BenchSupport::median(openMs));
        std::printf("    %-42s %9.1f ms\n", "of which the editor's first paint", BenchSupport::median(paintMs));
        std::printf("  all runs, iconv:");
        for (const double ms : iconvMs)
            std::printf(" %.0f", ms);
        std::printf("\n  all runs, open: ");
        for (const double ms : shownMs)
            std::printf(" %.0f", ms);
        std::printf("\n");
    }
    std::printf("\npeak memory: %ld KB\n", peakRssKb());
    return 0;
}
