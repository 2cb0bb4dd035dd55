// The editor control's text buffer as our build of it keeps it: line starts for every
// kind of line break, the index of UTF-16 positions, and the styles of text that goes
// in, whether it is loaded afresh, appended or inserted among text already styled; and
// the display lines each line takes, with wrapping, annotations and hidden lines.

#include "shell/ScintillaLineIndex.h"
#include "shell/SynMemo.h"

#include "TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QtTest>

namespace
{

using Sci = QsciScintillaBase;

long send(QsciScintilla &control, unsigned int message, unsigned long w = 0, long l = 0)
{
    return control.SendScintilla(message, w, l);
}

void insertAt(QsciScintilla &control, long position, const QByteArray &bytes)
{
    control.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(position), bytes.constData());
}

QByteArray controlBytes(QsciScintilla &control)
{
    const long length = send(control, Sci::SCI_GETLENGTH);
    QByteArray bytes(length, Qt::Uninitialized);
    for (long i = 0; i < length; ++i)
        bytes[qsizetype(i)] = char(send(control, Sci::SCI_GETCHARAT, static_cast<unsigned long>(i)));
    return bytes;
}

// Where lines start: after each LF, and after each CR that no LF follows.
QList<long> lineStartsOf(const QByteArray &text)
{
    QList<long> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\n' || (text.at(i) == '\r' && (i + 1 == text.size() || text.at(i + 1) != '\n')))
            starts.append(long(i + 1));
    }
    return starts;
}

QList<long> controlLineStarts(QsciScintilla &control)
{
    QList<long> starts;
    const long lines = send(control, Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        starts.append(send(control, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    return starts;
}

// Each line's width in the UTF-16 index against the control's own count of UTF-16
// units over the same bytes, which reads the text character by character.
bool indexAgreesWithCount(QsciScintilla &control, QString *where)
{
    const long lines = send(control, Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        const long start = send(control, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = line + 1 < lines ? send(control, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                                          : send(control, Sci::SCI_GETLENGTH);
        // Asked as the program asks: the index is made at the first question.
        const ScintillaLineIndex index(&control);
        const long indexed = long(index.lineStartUnits(line + 1) - index.lineStartUnits(line));
        const long counted = send(control, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), end);
        if (indexed != counted) {
            *where = QStringLiteral("line %1: index %2, count %3").arg(line).arg(indexed).arg(counted);
            return false;
        }
    }
    return true;
}

} // namespace

class TestControlBuffer : public QObject
{
    Q_OBJECT

private slots:
    // Text inserted into text: the lines start where its line breaks say, CR LF pairs
    // made or split by the insertion included.
    void lineStartsFollowTheLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("inserted");
        QTest::newRow("lf") << QByteArray() << 0 << QByteArray("a\nbb\n\nccc");
        QTest::newRow("cr lf") << QByteArray() << 0 << QByteArray("a\r\nbb\r\n\r\nccc\r\n");
        QTest::newRow("lone cr") << QByteArray() << 0 << QByteArray("a\rb\r\rc\r");
        QTest::newRow("mixed") << QByteArray() << 0 << QByteArray("\n\r\r\n\n\r\ra\r\n\rb\n");
        QTest::newRow("line break first") << QByteArray("x") << 0 << QByteArray("\ny");
        QTest::newRow("lf after a cr in the text") << QByteArray("a\rb") << 2 << QByteArray("\nz\n");
        QTest::newRow("cr before an lf in the text") << QByteArray("a\nb") << 1 << QByteArray("z\r");
        QTest::newRow("between cr and lf") << QByteArray("a\r\nb") << 2 << QByteArray("mid");
        QTest::newRow("line breaks between cr and lf") << QByteArray("a\r\nb") << 2 << QByteArray("\n\r");
        QTest::newRow("at the end") << QByteArray("a\r") << 2 << QByteArray("\nb\r\n");
        QTest::newRow("no line break") << QByteArray("one\ntwo") << 5 << QByteArray("plain text");
        QByteArray longLines;
        for (int i = 0; i < 300; ++i)
            longLines += QByteArray(i % 37, 'x') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        QTest::newRow("many lines") << QByteArray("a\r\nb") << 2 << longLines;
        // An insertion of a megabyte or more makes room for its lines at once.
        QTest::newRow("a megabyte of lines") << QByteArray("a\r\nb") << 2 << longLines.repeated(200);
    }

    void lineStartsFollowTheLineBreaks()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, position);
        QFETCH(QByteArray, inserted);
        QsciScintilla control;
        insertAt(control, 0, before);
        insertAt(control, position, inserted);
        const QByteArray text = controlBytes(control);
        QCOMPARE(text, before.left(position) + inserted + before.mid(position));
        QCOMPARE(controlLineStarts(control), lineStartsOf(text));
    }

    // The UTF-16 index, kept line by line as text goes in and made afresh for a text
    // loaded whole, counts what the control counts: ASCII runs of every length beside
    // characters of two, three and four bytes, and bytes that are not UTF-8.
    void utf16IndexCountsEveryLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QByteArray runs;
        const QByteArray characters[] = {"\xC3\xA9", "\xE2\x80\x9C", "\xF0\x9F\x98\x80", "a"};
        for (int run = 0; run < 20; ++run)
            runs += QByteArray(run, 'x') + characters[run % 4] + QByteArray(run % 9, 'y') + (run % 5 ? "" : "\n");
        QTest::newRow("ASCII runs") << runs;
        QTest::newRow("ASCII only") << QByteArray("0123456789abcdef0123\nshort\n\n") + QByteArray(100, 'z');
        QTest::newRow("four-byte characters") << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\r\n12345678\xF0\x9F\x98\x80");
        QTest::newRow("broken bytes") << QByteArray("abc\x80\x80xyz\xFF\n"
                                                    "12345678\xC3\n"
                                                    "\xE2\x80\n"
                                                    "\xC0\xAF and \xED\xA0\x80 and \xF4\x90\x80\x80\n"
                                                    "tail\xF0\x9F\x98");
        QTest::newRow("leads with rules of their own") << QByteArray("\xE0\xA0\x80 \xE0\x80\x80 \xED\x9F\xBF \xED\xA0\x80\n"
                                                                "\xEF\xBB\xBF\xEF\xBF\xBD \xEE\x80\x80 \xE1\x80x \xC1\xBF\n"
                                                                "\xC2\x80\xDF\xBF\xC2\n"
                                                                "tail \xEE\x80");
        QTest::newRow("nul bytes") << QByteArray("a\0b\0\0\0\0\0\0\0\0c\xC3\xA9\n\0", 17);
    }

    void utf16IndexCountsEveryLine()
    {
        QFETCH(QByteArray, text);
        QString where;

        // Kept line by line: appended in pieces, then inserted in the middle.
        QsciScintilla kept;
        send(kept, Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
        for (qsizetype at = 0; at < text.size(); at += 7) {
            const QByteArray piece = text.mid(at, 7);
            kept.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(piece.size()), piece.constData());
        }
        QVERIFY2(indexAgreesWithCount(kept, &where), qPrintable(where));
        kept.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(text.size() / 2), "12345678\xC3\xA9\n");
        QVERIFY2(indexAgreesWithCount(kept, &where), qPrintable(where));

        // Made afresh for a text loaded whole, as the editor loads a page.
        TSynMemo memo;
        memo.loadAllBytes(text);
        QVERIFY2(indexAgreesWithCount(*memo.Editor(), &where), qPrintable(where));
        QCOMPARE(controlBytes(*memo.Editor()), text);
    }

    // The index made with the control's gap at every place in the text, inside characters
    // and inside runs of bytes beyond ASCII too: each line is counted where its bytes lie,
    // on both sides of the gap, as it is counted whole.
    void utf16IndexWhereverTheGapIs_data()
    {
        utf16IndexCountsEveryLine_data();
        QTest::newRow("a run beyond ASCII across the gap")
            << (QByteArray("ab") + QByteArray("\xC3\xA9\xE2\x80\x9C\xF0\x9F\x98\x80").repeated(12) + "cd\n" +
                QByteArray("\xE2\x80\x9C").repeated(20));
        QTest::newRow("a cut sequence at the end") << QByteArray("line\nabc\xF0\x9F\x98");
    }

    void utf16IndexWhereverTheGapIs()
    {
        QFETCH(QByteArray, text);
        QsciScintilla control;
        control.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
        QString where;
        for (long gap = 0; gap <= long(text.size()); ++gap) {
            // The gap goes where text was last inserted; the index is then made afresh.
            control.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(gap), "z");
            send(control, Sci::SCI_DELETERANGE, static_cast<unsigned long>(gap), 1);
            QCOMPARE(send(control, Sci::SCI_GETGAPPOSITION), gap);
            send(control, Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
            QVERIFY2(indexAgreesWithCount(control, &where), qPrintable(QStringLiteral("gap at %1, %2").arg(gap).arg(where)));
            send(control, Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
            QCOMPARE(send(control, Sci::SCI_GETLINECHARACTERINDEX), long(Sci::SC_LINECHARACTERINDEX_NONE));
        }
        QCOMPARE(controlBytes(control), text);
    }

    // The non-characters U+FFFE and U+FDD0 are one character each in the index, as the
    // control has always counted them (its count of code units reads them byte by byte).
    void nonCharactersInTheIndex()
    {
        TSynMemo memo;
        memo.loadAllBytes(QByteArray("a\n\xEF\xBF\xBE \xEF\xB7\x90 z\nb"));
        const ScintillaLineIndex index(memo.Editor());
        QCOMPARE(index.lineStartUnits(2) - index.lineStartUnits(1), 6);
    }

    // In well-formed UTF-8 a line's width is its length as a QString, in a page of over a
    // megabyte, whose lines go in at once.
    void utf16IndexOfALoadedPage()
    {
        const QString line = QStringLiteral("<p class=\"c1\">caf\u00e9 \u201cquoted\u201d \U0001F600 <a href=\"x.html\">link</a></p>\n");
        TSynMemo memo;
        memo.loadAllBytes(line.repeated(20000).toUtf8());
        QsciScintilla &control = *memo.Editor();
        QCOMPARE(send(control, Sci::SCI_GETLINECOUNT), 20001L);
        const ScintillaLineIndex index(&control);
        for (const qint64 n : {0, 1, 2500, 19999, 20000})
            QCOMPARE(index.lineStartUnits(n), n * line.size());
    }

    // A page whose text, styles and line starts each take megabytes: what goes in comes
    // back, through edits that move and grow the buffers and a reload that frees them.
    void bigBuffersKeepWhatGoesIn()
    {
        QByteArray text;
        for (int i = 0; i < 600000; ++i)
            text += (i % 3 == 0) ? QByteArray("caf\xC3\xA9\n") : QByteArray("ab\n");
        TSynMemo memo;
        QsciScintilla &control = *memo.Editor();
        const auto contents = [&control] {
            const long length = send(control, Sci::SCI_GETLENGTH);
            return QByteArray(reinterpret_cast<const char *>(control.SendScintilla(Sci::SCI_GETCHARACTERPOINTER)),
                              length);
        };
        memo.loadAllBytes(text);
        QCOMPARE(contents(), text);
        QCOMPARE(send(control, Sci::SCI_GETLINECOUNT), 600001L);
        QCOMPARE(send(control, Sci::SCI_POSITIONFROMLINE, 300000), long(100000 * 6 + 200000 * 3));
        QCOMPARE(ScintillaLineIndex(&control).lineStartUnits(600000), 200000 * 5 + 400000 * 3);

        // Styles set over the whole page, then new text in the middle has none.
        send(control, Sci::SCI_STARTSTYLING, 0, 0);
        send(control, Sci::SCI_SETSTYLING, static_cast<unsigned long>(text.size()), 9);
        const QByteArray inserted = QByteArray("new\n").repeated(300000);
        insertAt(control, 1000000, inserted);
        text.insert(1000000, inserted);
        QCOMPARE(contents(), text);
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 999999), 9L);
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 1000000), 0L);
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 1000000 + inserted.size() - 1), 0L);
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 1000000 + inserted.size()), 9L);
        QCOMPARE(controlLineStarts(control), lineStartsOf(text));

        // A reload gives the buffers back and starts again from nothing.
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 2999999), 9L);
        memo.loadAllBytes(text.left(3000000));
        QCOMPARE(contents(), text.left(3000000));
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 2999999), 0L);
        QString where;
        QVERIFY2(indexAgreesWithCount(control, &where), qPrintable(where));
    }

    // New text has style 0 wherever it goes: into a fresh buffer, after styled text,
    // and where deleted styled text left its old styles behind.
    void newTextHasNoStyle_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("appended after styled text") << 0;
        QTest::newRow("inserted where styled text was deleted") << 1;
        QTest::newRow("inserted at the start of styled text") << 2;
        QTest::newRow("loaded after styled text was cleared") << 3;
        QTest::newRow("loaded into room made for it") << 4;
    }

    void newTextHasNoStyle()
    {
        QFETCH(int, step);
        QsciScintilla control;
        const QByteArray old(4000, 'o');
        insertAt(control, 0, old);
        send(control, Sci::SCI_STARTSTYLING, 0, 0);
        send(control, Sci::SCI_SETSTYLING, static_cast<unsigned long>(old.size()), 7);
        QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, 1234), 7L);
        const QByteArray fresh(3000, 'n');
        long from = 0;
        switch (step) {
        case 0:
            from = long(old.size());
            insertAt(control, from, fresh);
            break;
        case 1:
            send(control, Sci::SCI_DELETERANGE, 1000, 2500);
            from = 1000;
            insertAt(control, from, fresh);
            break;
        case 2:
            insertAt(control, 0, fresh);
            break;
        case 3:
            send(control, Sci::SCI_CLEARALL);
            insertAt(control, 0, fresh);
            break;
        case 4:
            send(control, Sci::SCI_CLEARALL);
            send(control, Sci::SCI_ALLOCATE, 200000);
            insertAt(control, 0, fresh);
            break;
        }
        for (long i = from; i < from + long(fresh.size()); ++i) {
            if (send(control, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)) != 0)
                QFAIL(qPrintable(QStringLiteral("style %1 at %2").arg(send(control, Sci::SCI_GETSTYLEAT, i)).arg(i)));
        }
        // Text that was there keeps its style.
        if (step == 0 || step == 1)
            QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(from - 1)), 7L);
        if (step == 2)
            QCOMPARE(send(control, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(fresh.size())), 7L);
    }

    // Styles where they were set, and none on text that goes in, through edits and
    // styling in any order: the buffer's gap moves back and forth over styles set, over
    // styles never set (which take no memory until set) and over what deleted text left.
    void stylesStayThroughGapMoves()
    {
        QsciScintilla control;
        QByteArray text;
        for (int i = 0; text.size() < 20000; ++i)
            text += "<p>line " + QByteArray::number(i) + "</p>\n";
        insertAt(control, 0, text);
        QByteArray styles(text.size(), '\0'); // what each byte's style should be
        enum Edit { Style, Insert, Delete };
        const auto edit = [&](Edit kind, long at, long span, char style) {
            switch (kind) {
            case Style:
                send(control, Sci::SCI_STARTSTYLING, static_cast<unsigned long>(at), 0);
                send(control, Sci::SCI_SETSTYLING, static_cast<unsigned long>(span), style);
                styles.replace(at, span, QByteArray(span, style));
                break;
            case Insert:
                insertAt(control, at, QByteArray(span, 'x'));
                styles.insert(at, QByteArray(span, '\0'));
                break;
            case Delete:
                send(control, Sci::SCI_DELETERANGE, static_cast<unsigned long>(at), span);
                styles.remove(at, span);
                break;
            }
        };
        const auto sameStyles = [&](const QString &when) {
            if (send(control, Sci::SCI_GETLENGTH) != long(styles.size()))
                return when + QStringLiteral(": length");
            for (long i = 0; i < long(styles.size()); ++i) {
                const long style = send(control, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i));
                if (style != styles.at(i))
                    return when + QStringLiteral(": style %1 at %2, not %3").arg(style).arg(i).arg(int(styles.at(i)));
            }
            return QString();
        };
        // Styled text deleted, then text typed far after it: the gap moves on over text
        // never styled, onto where the deleted styles lie.
        edit(Style, 1000, 1000, 5);
        edit(Delete, 1000, 1000, 0);
        edit(Insert, 15000, 3, 0);
        QString wrong = sameStyles(QStringLiteral("after the deleted styles"));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Then edits and styling anywhere, styling mostly near the start as a highlighter goes.
        QRandomGenerator random(7);
        for (int step = 0; step < 200; ++step) {
            const auto length = long(styles.size());
            const long at = long(random.bounded(quint32(length + 1)));
            const long span = std::min<long>(long(random.bounded(3000u)) + 1, length - at);
            switch (random.bounded(3u)) {
            case 0:
                if (span > 0)
                    edit(Style, random.bounded(2u) ? at / 8 : at, span, char(1 + random.bounded(30u)));
                break;
            case 1:
                edit(Insert, at, long(random.bounded(50u)) + 1, 0);
                break;
            default:
                edit(Delete, at, span, 0);
                break;
            }
            wrong = sameStyles(QStringLiteral("step %1").arg(step));
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // Display lines: each line takes one, plus its annotation's lines, none while hidden;
    // after wrapping is switched off, after annotations are shown or cleared, and after
    // text goes in around them.
    void displayLinesFollowWrappingAndAnnotations_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("annotated"); // the line with a two-line annotation at the end, or -1
        QTest::addColumn<int>("hiddenFrom");
        QTest::addColumn<int>("hiddenTo"); // lines hidden at the end, or -1
        QTest::newRow("wrapped, then wrapping off") << 0 << -1 << -1 << -1;
        QTest::newRow("loaded after wrapping was switched off") << 1 << -1 << -1 << -1;
        QTest::newRow("annotation set while not shown, then shown") << 2 << 5 << -1 << -1;
        QTest::newRow("lines inserted before an annotation") << 3 << 15 << -1 << -1;
        QTest::newRow("annotation, then wrapped and wrapping off") << 4 << 5 << -1 << -1;
        QTest::newRow("annotations cleared, lines inserted") << 5 << -1 << -1 << -1;
        QTest::newRow("lines hidden, text inserted after them") << 6 << -1 << 3 << 6;
        QTest::newRow("annotated text shown in another view") << 7 << 5 << -1 << -1;
    }

    void displayLinesFollowWrappingAndAnnotations()
    {
        QFETCH(int, step);
        QFETCH(int, annotated);
        QFETCH(int, hiddenFrom);
        QFETCH(int, hiddenTo);
        QsciScintilla control, other;
        QsciScintilla *view = &control; // where the display lines are looked at
        control.resize(300, 400);
        control.show();
        const auto paint = [&control] { control.viewport()->repaint(); };
        QByteArray line = "<p>";
        while (line.size() < 120)
            line += "word ";
        line += "</p>\n";
        const QByteArray text = line.repeated(300);
        // Wrapped on screen and then, as the control goes on when idle, in full: every line
        // takes two display lines or more. Then wrapping goes off.
        const auto wrapThenUnwrap = [&] {
            send(control, Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_WORD);
            paint();
            const long last = send(control, Sci::SCI_GETLINECOUNT) - 1;
            const bool wrapped = QTest::qWaitFor(
                [&] { return send(control, Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(last)) >= 2 * last; },
                30000);
            send(control, Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_NONE);
            paint();
            return wrapped;
        };
        const auto annotate = [&control](int at) {
            control.SendScintilla(Sci::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(at), "first\nsecond");
        };
        send(control, Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_STANDARD);
        switch (step) {
        case 0:
            insertAt(control, 0, text);
            QVERIFY(wrapThenUnwrap());
            break;
        case 1:
            insertAt(control, 0, text);
            QVERIFY(wrapThenUnwrap());
            send(control, Sci::SCI_CLEARALL);
            insertAt(control, 0, text);
            paint();
            break;
        case 2:
            insertAt(control, 0, text);
            send(control, Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_HIDDEN);
            annotate(annotated);
            send(control, Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_STANDARD);
            break;
        case 3:
            insertAt(control, 0, text);
            annotate(5);
            insertAt(control, 0, line.repeated(10));
            break;
        case 4:
            insertAt(control, 0, text);
            annotate(annotated);
            QVERIFY(wrapThenUnwrap());
            break;
        case 5:
            insertAt(control, 0, text);
            annotate(5);
            send(control, Sci::SCI_ANNOTATIONCLEARALL);
            insertAt(control, 0, line.repeated(10));
            break;
        case 6:
            insertAt(control, 0, text);
            send(control, Sci::SCI_HIDELINES, static_cast<unsigned long>(hiddenFrom), hiddenTo);
            insertAt(control, long(text.size()), text);
            break;
        case 7: {
            // A view that takes the text lays out its lines afresh.
            insertAt(control, 0, text);
            annotate(annotated);
            other.SendScintilla(Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_STANDARD);
            other.setDocument(control.document());
            view = &other;
            break;
        }
        }
        paint();
        const long lines = send(*view, Sci::SCI_GETLINECOUNT);
        QVERIFY(lines > 300);
        for (long n = 0; n < lines; ++n) {
            if (hiddenFrom >= 0 && n >= hiddenFrom && n <= hiddenTo)
                continue;
            long expected = n;
            if (annotated >= 0 && n > annotated)
                expected += 2;
            if (hiddenFrom >= 0 && n > hiddenTo)
                expected -= hiddenTo - hiddenFrom + 1;
            const long shown = send(*view, Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(n));
            if (shown != expected)
                QFAIL(qPrintable(QStringLiteral("line %1 on display line %2, not %3").arg(n).arg(shown).arg(expected)));
        }
    }
};

TESSALINE_TEST_MAIN(TestControlBuffer, QApplication)
#include "tst_controlbuffer.moc"
