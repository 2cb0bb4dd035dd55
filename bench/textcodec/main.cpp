// Speed and memory of reading, checking and writing documents through the
// text codec, and of one tokenizer pass, on generated pages: one of 50 MB and
// twenty of 1 MB. Where iconv is installed, the same Windows-1252 file is
// converted by it and by the codec in alternating runs, and the medians compared:
// first on every processor the bench may use, then with the bench (and iconv)
// kept to one processor.
//
// Usage: bench_textcodec [megabytes-of-the-big-file]

#include "core/HtmlTokenizer.h"
#include "core/SingleByteCodec.h"
#include "core/TextCodec.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char **argv)
{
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

    // Against iconv on the same file, runs of iconv and of the open alternating so that a
    // busy moment of the machine falls on both alike; medians are compared. What each
    // line includes:
    //   iconv: starting the process, reading the file through its buffers,
    //     converting to UTF-8, writing to /dev/null.
    //   open for the editor (compared with iconv): readFile in the editor's form, what
    //     opening a page runs: reading the file (this page, Windows-1252 without CR,
    //     in slices through a small buffer, twice), detection (byte-order mark, UTF-16,
    //     UTF-8, declared charset, binary bytes), counting line breaks, decoding into
    //     UTF-8 with line feeds, the unchanged-text digest of that form and the on-disk
    //     snapshot's hash (here the same digest).
    //   decode for the editor, bytes in memory: TextFile::fromBytes in that form on the
    //     bytes already read: the open above without reading the file and its snapshot.
    //   read + decode to UTF-16: QFile::readAll and the table into a fresh QString.
    //   table pass alone: the Windows-1252 table into a UTF-16 buffer already in use,
    //     i.e. the decode without the first touch of fresh memory.
    //   open as text: readFile in the UTF-16 form other callers take (with detection,
    //     the digest and the snapshot).
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    const auto compareWithIconv = [&](const char *where, const char *target) {
        constexpr int runs = 7;
        std::vector<double> iconvMs, editorOpenMs, editorDecodeMs, utf16Ms, tableMs, textOpenMs;
        QString reused(legacyBytes.size(), Qt::Uninitialized);
        char16_t *reusedData = reinterpret_cast<char16_t *>(reused.data());
        const QByteArray expectedUtf8 =
            TextCodec::normalizeLineBreaks(legacyRead.text, TextCodec::LineBreak::LF).toUtf8();
        qsizetype checksum = 0;
        for (int run = 0; run < runs; ++run) {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            t.restart();
            p.start(iconv, {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                            QStringLiteral("UTF-8"), legacy});
            if (!p.waitForFinished(-1) || p.exitCode() != 0)
                qFatal("iconv failed");
            iconvMs.push_back(t.nsecsElapsed() / 1e6);

            t.restart();
            {
                const TextCodec::ReadResult r = TextCodec::readFile(legacy, TextCodec::ReadForm::Utf8LineFeeds);
                editorOpenMs.push_back(t.nsecsElapsed() / 1e6);
                if (r.utf8Lf != expectedUtf8 || r.file.digest() != legacyRead.file.digest() ||
                    r.file.format() != legacyRead.file.format())
                    qFatal("the editor's form differs from the text read");
            }

            t.restart();
            {
                QByteArray utf8Lf;
                const TextCodec::TextFile file = TextCodec::TextFile::fromBytes(legacyBytes, nullptr, &utf8Lf);
                editorDecodeMs.push_back(t.nsecsElapsed() / 1e6);
                checksum += utf8Lf.size() == expectedUtf8.size();
            }
        }
        // The lines for reference after the compared ones, so that the memory they churn
        // (several hundred megabytes in UTF-16) does not fall between iconv and the open.
        for (int run = 0; run < runs; ++run) {
            t.restart();
            {
                QFile f(legacy);
                if (!f.open(QIODevice::ReadOnly))
                    qFatal("cannot read %s", qPrintable(legacy));
                const QString text = TextCodec::decodeWindows1252(f.readAll());
                checksum += text.size() == legacyBytes.size();
            }
            utf16Ms.push_back(t.nsecsElapsed() / 1e6);

            t.restart();
            SingleByteCodec::windows1252().decodeInto(legacyBytes, reusedData);
            tableMs.push_back(t.nsecsElapsed() / 1e6);
            if (reused != legacyRead.text)
                qFatal("table decode differs from the file's reading");

            t.restart();
            {
                const TextCodec::ReadResult r = TextCodec::readFile(legacy);
                checksum += r.text.size() == legacyBytes.size();
            }
            textOpenMs.push_back(t.nsecsElapsed() / 1e6);
        }
        if (checksum != 3 * runs)
            qFatal("decoded texts do not have the file's length");
        const double i = BenchSupport::median(iconvMs);
        auto line = [i](const char *what, const std::vector<double> &ms, const char *note = "") {
            const double m = BenchSupport::median(ms);
            std::printf("  %-40s %9.1f ms   ratio to iconv %.2f%s\n", what, m, m / i, note);
        };
        std::printf("\nWindows-1252, %lld MB, %s, medians of %d alternating runs:\n", qint64(bigMb), where, runs);
        std::printf("  %-40s %9.1f ms\n", "iconv -f WINDOWS-1252 -t UTF-8", i);
        line("open for the editor (readFile, UTF-8 LF)", editorOpenMs, target);
        line("decode for the editor, bytes in memory", editorDecodeMs);
        line("read + decode to UTF-16 (readAll)", utf16Ms);
        line("table pass alone, UTF-16 buffer in use", tableMs);
        line("open as text (readFile, UTF-16)", textOpenMs);
    };
    if (!iconv.isEmpty()) {
        compareWithIconv("on the processors this process may use", " (target <= 1.50)");
        // Then on one processor, iconv (a child) and the open alike: the threads the
        // program uses for big pages take turns there, so this line shows the work done.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        int first = 0;
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
            while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
                ++first;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (CPU_COUNT(&allowed) > 1 && sched_setaffinity(0, sizeof(one), &one) == 0)
            compareWithIconv("on one processor", " (target <= 1.00)");
        else if (CPU_COUNT(&allowed) > 1)
            std::printf("could not keep to one processor: no one-processor line\n");
    } else {
        std::printf("iconv not found: no ratio\n");
    }
    std::printf("\npeak memory: %ld KB\n", peakRssKb());
    return 0;
}
