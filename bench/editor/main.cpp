// Loads a generated HTML text of about 50 MB into the source editor (offscreen)
// and reports the load time, memory, the cost of the position calls and of
// re-highlighting after an edit at the top.

#include "shell/EmbeddedCss.h"
#include "shell/LiveSpeller.h"
#include "shell/ParserScript.h"
#include "shell/SpellDictionary.h"
#include "shell/SynMemo.h"
#include "shell/SynMemoFileObj.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <malloc.h>

namespace
{

// A value of /proc/self/status in kB (VmHWM: peak resident size, VmRSS: current).
long statusKb(const char *key)
{
    // The key includes the colon, and the extra character skipped after it is the separator before
    // the value. Values are in kB, and -1 means not found.
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QString generatePage(qsizetype targetBytes)
{
    QString text;
    // Reserving 4 KiB above the target avoids reallocation, because the last item can carry the
    // text past the target by less than one item.
    text.reserve(targetBytes + 4096);
    text += QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Bench page</title>\r\n"
                           "<style>\r\nbody { color: #333; margin: 0 }\r\n.note { font-weight: bold }\r\n</style>\r\n"
                           "</head>\r\n<body>\r\n");
    int n = 0;
    // The target counts UTF-16 characters, not bytes. The non-ASCII characters in each item make
    // the UTF-8 size printed below differ from it.
    while (text.size() < targetBytes) {
        text +=
            QStringLiteral(
                "<div class=\"item\" id=\"i%1\">\r\n"
                "  <h2>Section %1: caf\u00e9 and na\u00efve r\u00e9sum\u00e9 \u2014 \u65e5\u672c \U0001F600</h2>\r\n"
                "  <p>Some plain text with a <a href=\"page%1.html\">link</a> and &amp; an entity.</p>\r\n"
                "  <script>var x%1 = \"value\"; if (x%1) { count++; }</script>\r\n"
                "</div>\r\n")
                .arg(++n);
    }
    text += QStringLiteral("</body>\r\n</html>\r\n");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first argument is the size in MiB, so "10" gives 10 MiB of characters. A non-number
    // gives 0, which leaves only the header and footer.
    const qsizetype target = argc > 1 ? QByteArray(argv[1]).toLongLong() * 1024 * 1024 : 50LL * 1024 * 1024;

    TSynMemo memo;
    if (argc > 2 && QByteArray(argv[2]) == "nowrap")
        memo.setWordWrap(false);
    memo.resize(1000, 800);
    memo.show();
    // Events run and freed heap is returned to the system before the baseline, so the base figure
    // shows the settled empty editor.
    app.processEvents();
    malloc_trim(0);
    const long baseKb = statusKb("VmRSS:");

    QString page = generatePage(target);
    // The UTF-8 copy is a temporary that is freed at once. It still counts toward the peak, as the
    // printed note says.
    const qsizetype utf8Bytes = page.toUtf8().size();
    std::printf("text: %.1f MB UTF-8, %lld characters, %d lines\n", utf8Bytes / 1048576.0,
                static_cast<long long>(page.size()), static_cast<int>(page.count(QLatin1Char('\n'))));
    const long beforeLoadKb = statusKb("VmRSS:");

    QElapsedTimer timer;
    timer.start();
    memo.setText(page);
    const double setMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    memo.Editor()->viewport()->repaint();
    const double paintMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    app.processEvents();
    const double idleMs = timer.nsecsElapsed() / 1e6;
    // The caller's text is released and trimmed away before reading RSS, so afterKb - baseKb is
    // what the editor keeps. For example, 100 MB over 50 MB of UTF-8 prints 2.00 x.
    page = QString(); // the caller's copy is not the editor's memory
    malloc_trim(0);
    const long afterKb = statusKb("VmRSS:");
    const long peakKb = statusKb("VmHWM:");
    std::printf("word wrap %s\n", memo.WordWrap() ? "on" : "off");
    std::printf("load: Text write %.1f ms, first paint %.1f ms, pending events after it %.1f ms\n", setMs, paintMs,
                idleMs);
    std::printf("memory: editor holds %.1f MB after load (%.2f x text; undo keeps one copy), "
                "peak RSS %.1f MB (process, with the caller's text and its UTF-8 form)\n",
                (afterKb - baseKb) / 1024.0, (afterKb - baseKb) * 1024.0 / utf8Bytes, peakKb / 1024.0);
    std::printf("  (RSS before generating %.1f MB, with the generated text %.1f MB)\n", baseKb / 1024.0,
                beforeLoadKb / 1024.0);

    const int calls = 10000;
    const int length = static_cast<int>(memo.Text().size());
    // The fixed seed gives the same 10,000 positions on every run. They run from 1 to length
    // inclusive, because bounded(length) returns 0 to length-1.
    QRandomGenerator random(42);
    QList<int> places;
    for (int i = 0; i < calls; ++i)
        places.append(1 + static_cast<int>(random.bounded(length)));

    // Each call timed on its own, so that reads and writes are told apart.
    auto timeWrites = [&](const char *label) {
        qint64 total = 0;
        for (int v : places) {
            timer.restart();
            memo.setSelStart(v);
            total += timer.nsecsElapsed();
        }
        std::printf("SelStart writes (%s): %d in %.1f ms, %.2f us each\n", label, calls, total / 1e6,
                    total / 1e3 / calls);
    };
    timeWrites("first pass, the control also scrolls and wraps the lines it passes");
    timeWrites("second pass");
    qint64 readTotal = 0;
    qint64 lengthTotal = 0;
    long long sum = 0;
    for (int v : places) {
        // The selection is set outside the timed part, so only the reads are measured. sum is
        // printed as a checksum, so the reads are used.
        memo.setSelStart(v);
        memo.setSelLength(40);
        timer.restart();
        sum += memo.SelStart();
        readTotal += timer.nsecsElapsed();
        timer.restart();
        sum += memo.SelLength();
        lengthTotal += timer.nsecsElapsed();
    }
    std::printf("SelStart reads: %d in %.1f ms, %.2f us each\n", calls, readTotal / 1e6, readTotal / 1e3 / calls);
    std::printf("SelLength reads (40 characters selected): %d in %.1f ms, %.2f us each (checksum %lld)\n", calls,
                lengthTotal / 1e6, lengthTotal / 1e3 / calls, sum);

    {
        // other has never held text, so "away" loads an empty document and "back" reloads the big
        // one, both painted.
        TFileObject big;
        TFileObject other;
        // The user has seen the view: what is on screen is styled.
        memo.Editor()->viewport()->repaint();
        timer.restart();
        big.SaveFromEditor(&memo);
        other.LoadIntoEditor(&memo);
        memo.Editor()->viewport()->repaint();
        const double away = timer.nsecsElapsed() / 1e6;
        timer.restart();
        other.SaveFromEditor(&memo);
        big.LoadIntoEditor(&memo);
        memo.Editor()->viewport()->repaint();
        std::printf("switching documents: away from the big one %.1f ms, back to it %.1f ms\n", away,
                    timer.nsecsElapsed() / 1e6);
    }

    // An edit at the top: the control re-styles what is on screen only.
    memo.Editor()->setFirstVisibleLine(0);
    memo.Editor()->viewport()->repaint();
    timer.restart();
    memo.setSelStart(1);
    memo.setSelText(QStringLiteral("<!-- "));
    memo.Editor()->viewport()->repaint();
    app.processEvents();
    std::printf("edit at the top (opens a comment) and repaint: %.2f ms\n", timer.nsecsElapsed() / 1e6);
    timer.restart();
    // Undo restores the original text, so the passes below run on the unedited page.
    memo.Undo();
    memo.Editor()->viewport()->repaint();
    app.processEvents();
    std::printf("undo of it and repaint: %.2f ms\n", timer.nsecsElapsed() / 1e6);
    // The per-view passes that follow edits and scrolling: spelling and the colours of
    // style sheets, each over the lines in view only.
    {
        LiveSpeller speller(memo.Editor(), &SpellDictionary::shared);
        speller.setEnabled(true);
        EmbeddedCss css(memo.Editor());
        ParserScript script;
        script.load(memo.ParserFile());
        css.setColours(script.embeddedCss());
        // The passes are timed with the view at the first line and at the middle line, each after
        // a paint so the lines in view are styled.
        for (int line : {0, memo.Editor()->lines() / 2}) {
            memo.Editor()->setFirstVisibleLine(line);
            memo.Editor()->viewport()->repaint();
            timer.restart();
            speller.checkVisibleLines();
            const double spellMs = timer.nsecsElapsed() / 1e6;
            timer.restart();
            css.colourVisibleLines();
            std::printf("lines in view from line %d: spelling pass %.2f ms, style-sheet colours %.2f ms\n", line,
                        spellMs, timer.nsecsElapsed() / 1e6);
        }
        speller.setEnabled(false);
    }
    // For comparison: styling the whole document after that edit.
    timer.restart();
    // With end -1, SCI_COLOURISE styles from position 0 to the end of the document. This gives the
    // cost the per-view passes avoid.
    memo.Editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    std::printf("styling the whole document (not done per edit): %.1f ms\n", timer.nsecsElapsed() / 1e6);
    return 0;
}
