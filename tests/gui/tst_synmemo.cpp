// The source editor wrapper on an offscreen widget: positions, selection texts,
// undo groups, indenting, bookmarks, dropped files and the swapping of text stores.

#include "platform/Prompts.h"
#include "shell/ScintillaLineIndex.h"
#include "shell/SynMemo.h"
#include "shell/SynMemoFileObj.h"

#include "TestSupport.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using Sci = QsciScintillaBase;

namespace
{

// The caret's byte position straight from the control, bypassing the wrapper's character
// positions.
long currentPos(TSynMemo &memo)
{
    return memo.Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS);
}

// The control's text length in UTF-8 bytes, with LF line breaks.
long lengthBytes(TSynMemo &memo)
{
    return memo.Editor()->SendScintilla(Sci::SCI_GETLENGTH);
}

// Selects with the control's own calls (byte positions), not through the wrapper.
void selectBytes(TSynMemo &memo, long anchor, long caret)
{
    memo.Editor()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

// The UTF-8 byte offset of the needle in the control's LF text, or -1 if it is absent.
long bytePosOf(TSynMemo &memo, const QString &needle)
{
    const QByteArray store = memo.Editor()->text().toUtf8();
    return store.indexOf(needle.toUtf8());
}

// A string literal with NUL characters inside, whole.
template <std::size_t N> QString withNuls(const char16_t (&text)[N])
{
    // N includes the literal's terminating zero, so N - 1 takes every character, the embedded NULs
    // included, which a conversion from a C string would stop at.
    return QString::fromUtf16(text, N - 1);
}

} // namespace

class TestSynMemo : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each case gets fresh ScriptedPrompts and a ScopedPrompts that installs them. cleanup
        // drops the scope before the prompts it points to.
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<ScopedPrompts>(m_prompts.get());
    }

    void cleanup()
    {
        m_scope.reset();
        m_prompts.reset();
    }

    void createdWithHtmlHighlighting()
    {
        TSynMemo memo;
        QVERIFY(m_prompts->messages().isEmpty());
        QVERIFY(memo.ParserFile().endsWith(QLatin1String("/Parsers2/html.tsm")));
        QVERIFY(qobject_cast<QsciLexerHTML *>(memo.Parser()));
        QVERIFY(memo.WordWrap());
        QVERIFY(memo.AutoGutter());
        QVERIFY(memo.LiveSpell());
        QCOMPARE(memo.FilterCss(), QStringLiteral("*.css1;*.css;*.css2;"));
    }

    void loadMakesTheUtf16IndexWhenFirstAsked()
    {
        // A load takes the control's index of UTF-16 positions down; the first position
        // asked for makes it for the whole text, and the control keeps it through edits.
        TSynMemo memo;
        QsciScintilla *control = memo.Editor();
        // The UTF-16 line index is switched on first, so the check after the load can see that the
        // load switched it off.
        control->SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
                               static_cast<unsigned long>(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
        const QString line = QStringLiteral("caf\u00e9 \U0001F600 <p>\u201cquoted\u201d</p>\n");
        // 3000 lines of multi-byte and non-BMP text, each ending in LF.
        memo.loadAllBytes(line.repeated(3000).toUtf8());
        QCOMPARE(control->SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX),
                 long(QsciScintillaBase::SC_LINECHARACTERINDEX_NONE));
        // Positions in the text with CR LF line breaks: each line is one unit longer.
        memo.setSelStart(int(1234 * (line.size() + 1) + 1));
        QCOMPARE(control->SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX),
                 long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
        int column = 0, caretLine = 0;
        memo.GetCaretPos(column, caretLine);
        QCOMPARE(caretLine, 1235);
        QCOMPARE(column, 1);
        const ScintillaLineIndex index(control);
        for (const qint64 n : {0, 1, 1234, 2999, 3000})
            QCOMPARE(index.lineStartUnits(n), n * line.size());
        memo.setSelStart(1);
        // The inserted emoji is two UTF-16 units and the break is one LF, so three units and one
        // line come before the old text. Old line n - 1 becomes line n, starting at 3 + (n - 1) *
        // line.size().
        memo.setSelText(QStringLiteral("\U0001F600\r\n"));
        for (const qint64 n : {1, 1235, 3001})
            QCOMPARE(index.lineStartUnits(n), 3 + (n - 1) * line.size());
    }

    void longestLineIsFoundWhereverTheGapIs_data()
    {
        QTest::addColumn<QByteArray>("text");
        // floor is the least answer longestLineBytes may give; a row whose lines are all shorter
        // expects the floor itself.
        QTest::addColumn<qint64>("floor");
        const QByteArray lines = QByteArray("<p>short</p>\n").repeated(500);
        const QByteArray longLine = QByteArray(3000, 'x') + '\n';
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("line feeds only") << QByteArray(40, '\n') << qint64(0);
        QTest::newRow("one line, no break") << QByteArray(5000, 'a') << qint64(0);
        QTest::newRow("short lines") << lines << qint64(0);
        QTest::newRow("short lines, floor above them") << lines << qint64(100);
        QTest::newRow("long line first") << longLine + lines << qint64(0);
        QTest::newRow("long line in the middle") << lines + longLine + lines << qint64(0);
        QTest::newRow("long line last, no break") << lines + QByteArray(3000, 'y') << qint64(0);
        QTest::newRow("long line over the floor") << lines + longLine + lines << qint64(2000);
        QTest::newRow("long line just at the floor") << lines + longLine + lines << qint64(3000);
        QTest::newRow("long line one under the floor") << lines + longLine + lines << qint64(2999);
        QByteArray lengths;
        for (int n = 0; n < 300; ++n)
            lengths += QByteArray(n * 7 % 401, 'g') + '\n';
        QTest::newRow("lines of many lengths") << lengths << qint64(0);
        QTest::newRow("lines of many lengths, floor") << lengths << qint64(250);
    }

    // The longest line, over the control's two pieces of text whichever line the gap
    // between them cuts, as a plain walk over the text finds it.
    void longestLineIsFoundWhereverTheGapIs()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, floor);
        // The longest line of [from, to), walked byte by byte.
        const auto walked = [&text](qint64 from, qint64 to) {
            // A line ends at each LF. The last stretch, with no LF after it, still counts as a
            // line.
            qint64 longest = 0, lineStart = from;
            for (qint64 i = from; i < to; ++i) {
                if (text[i] == '\n') {
                    longest = std::max(longest, i - lineStart);
                    lineStart = i + 1;
                }
            }
            return std::max(longest, to - lineStart);
        };
        const qint64 expected = std::max(walked(0, text.size()), floor);

        QsciScintilla control;
        // SCI_APPENDTEXT takes raw bytes, so LF-only text reaches the control unchanged.
        control.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()),
                              text.constData());
        const ScintillaLineIndex index(&control);
        // The gap is tried at both ends, at a half and a third, and at about 37 evenly spaced
        // points and their right-hand neighbours. The set drops duplicates.
        QSet<qint64> gaps = {0, text.size(), text.size() / 2, text.size() / 3};
        for (qint64 at = 0; at < text.size(); at += std::max<qint64>(1, text.size() / 37))
            gaps << at << std::min(at + 1, text.size());
        for (const qint64 gap : gaps) {
            // The gap goes where text was last inserted.
            control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(gap), "z");
            control.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(gap), 1L);
            QCOMPARE(control.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), long(gap));
            QCOMPARE(index.longestLineBytes(0, text.size(), floor), expected);
        }
        // Part of the text: from the middle of a line to the middle of another.
        if (text.size() > 10) {
            // From 3 to size - 2 the range starts and ends inside lines in most rows, so partial
            // first and last lines are measured too.
            const qint64 from = 3, to = text.size() - 2;
            QCOMPARE(index.longestLineBytes(from, to, floor), std::max(walked(from, to), floor));
        }
    }

    void textJoinsLinesWithCrLf_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        // LF and lone CR both read back as CR LF. Non-BMP characters and NULs come back unchanged.
        QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("lf") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("lone cr") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
        QTest::newRow("non-BMP") << QStringLiteral("\U0001F600\r\n\u00e9") << QStringLiteral("\U0001F600\r\n\u00e9");
        QTest::newRow("nul characters") << withNuls(u"before\0after\r\n\0\0end")
                                        << withNuls(u"before\0after\r\n\0\0end");
    }

    void textJoinsLinesWithCrLf()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        TSynMemo memo;
        memo.setText(written);
        QCOMPARE(memo.Text(), read);
        // The control itself keeps LF line breaks.
        QVERIFY(!memo.Editor()->text().contains(QLatin1Char('\r')));
    }

    // The text at a place, read without the whole text, is the whole text's piece there:
    // from every start, line feeds of CR LF pairs and halves of surrogate pairs included.
    void textMidIsThePieceOfTheText_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("lines") << QStringLiteral("ab\r\ncd\r\n\r\nef");
        QTest::newRow("line break at the end") << QStringLiteral("a\r\n\u00e9\r\n");
        QTest::newRow("non-BMP") << QStringLiteral("x\U0001F600\r\n\U0001F600\U0001F600y\r\n\u20ac");
        QTest::newRow("three-byte characters") << QStringLiteral("\u201cq\u201d\r\n\u4e2d\u6587\r\nz");
        QTest::newRow("nul characters") << withNuls(u"a\0b\r\n\0\r\nc");
    }

    void textMidIsThePieceOfTheText()
    {
        QFETCH(QString, written);
        TSynMemo memo;
        memo.setText(written);
        const QString text = memo.Text();
        // from runs from -1 to two past the end. A negative start must give an empty string, and
        // starts past the end give what QString::mid gives. Lengths of 2 and 3 cross CR LF pairs
        // and surrogate pairs.
        for (qint64 from = -1; from <= text.size() + 1; ++from) {
            for (const qint64 length : {0, 1, 2, 3, 7, 100}) {
                const QString expected = from < 0 ? QString() : text.mid(from, length);
                QVERIFY2(memo.TextMid(from, length) == expected,
                         qPrintable(QStringLiteral("from %1, length %2").arg(from).arg(length)));
            }
        }
    }

    // A text holding NUL characters travels whole: written, selected, replaced, wrapped
    // and read back, with positions counted past the NULs.
    void nulCharactersTravelWithTheText()
    {
        TSynMemo memo;
        const QString text = withNuls(u"<p>a\0b</p>\r\n<p>\0</p>\r\nend");
        // 25 UTF-16 units in all. In the control each NUL is one byte and each CR LF becomes a
        // single LF, giving 23 bytes.
        QCOMPARE(text.size(), 25);
        memo.setText(text);
        QCOMPARE(lengthBytes(memo), 23);
        QCOMPARE(memo.Text(), text);

        // "b</p>", the line break and "<p>": after the first NUL, across a line break.
        memo.setSelStart(6);
        // Position 6 is the "b". Nine control units cover "b</p>", the LF and "<p>". Read back
        // with CR LF, that is ten characters.
        memo.setSelLength(9);
        QCOMPARE(memo.SelText(), QStringLiteral("b</p>\r\n<p>"));
        QCOMPARE(memo.SelLength(), 10);
        // The replacement is three characters, and it stays selected from position 6.
        memo.setSelText(withNuls(u"B\0\0"));
        QCOMPARE(memo.Text(), withNuls(u"<p>a\0B\0\0\0</p>\r\nend"));
        QCOMPARE(memo.SelStart(), 6);
        QCOMPARE(memo.SelLength(), 3);

        // The third NUL wrapped.
        memo.setSelStart(9);
        // The opening "<", NUL, ">" is three characters, so the wrapped character's selection
        // moves from 9 to 12.
        memo.setSelLength(1);
        memo.WrapSelection(withNuls(u"<\0>"), QStringLiteral("</>"), QString());
        QCOMPARE(memo.Text(), withNuls(u"<p>a\0B\0\0<\0>\0</></p>\r\nend"));
        QCOMPARE(memo.SelText(), QString(QChar(0)));
        QCOMPARE(memo.SelStart(), 12);

        int column = 0;
        int line = 0;
        memo.setSelStart(23);
        memo.GetCaretPos(column, line);
        QCOMPARE(line, 2);
        QCOMPARE(column, 2);
        // One Undo removes only the wrap and leaves the earlier replacement in place.
        memo.Undo();
        QCOMPARE(memo.Text(), withNuls(u"<p>a\0B\0\0\0</p>\r\nend"));
    }

    // Replacing the whole text is one undo step, so a caller's rewrite can be undone.
    void textWriteIsOneUndoStep()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("old\r\ntext"));
        memo.setText(QStringLiteral("new\r\ntext\r\n"));
        memo.Undo();
        QCOMPARE(memo.Text(), QStringLiteral("old\r\ntext"));
    }

    // Selecting three lines downwards from the middle of line 2 reads the start of
    // the selection, not the caret.
    void selStartFromMiddleOfLine2()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("line one\r\nline two\r\nline three\r\nline four\r\nline five"));
        // anchor and caret are byte positions in the LF text, while SelStart reads as a 1-based
        // character index in the CR LF text.
        const long anchor = bytePosOf(memo, QStringLiteral("two"));
        const long caret = bytePosOf(memo, QStringLiteral("five"));
        selectBytes(memo, anchor, caret);
        const QString text = memo.Text();
        const int expectedStart = text.indexOf(QLatin1String("two")) + 1;
        QCOMPARE(memo.SelStart(), expectedStart);
        const QString expectedSel =
            text.mid(expectedStart - 1, text.indexOf(QLatin1String("five")) + 1 - expectedStart);
        QCOMPARE(memo.SelText(), expectedSel);
        QCOMPARE(memo.SelLength(), expectedSel.size());
        // The same read with the selection made upwards.
        selectBytes(memo, caret, anchor);
        QCOMPARE(memo.SelStart(), expectedStart);
        QCOMPARE(memo.SelLength(), expectedSel.size());
    }

    void selStartWrite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("textAfterCaret");
        // In t, 0 and 1 both mean the start, and 3 is before the CR. 5 is after the CR LF, 6 is
        // after the é, and 8 is after the emoji's two units. Values past the end go to the end.
        const QString t = QStringLiteral("ab\r\n\u00e9\U0001F600c");
        QTest::newRow("0 is before the first character") << t << 0 << t;
        QTest::newRow("1 is before the first character") << t << 1 << t;
        QTest::newRow("2 is after it") << t << 2 << t.mid(1);
        QTest::newRow("line end") << t << 3 << t.mid(2);
        QTest::newRow("next line start") << t << 5 << t.mid(4);
        QTest::newRow("after multi-byte") << t << 6 << t.mid(5);
        QTest::newRow("after non-BMP") << t << 8 << t.mid(7);
        QTest::newRow("length+1 is after the last") << t << int(t.size() + 1) << QString();
        QTest::newRow("beyond is after the last") << t << int(t.size() + 20) << QString();
    }

    void selStartWrite()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, textAfterCaret);
        TSynMemo memo;
        memo.setText(text);
        memo.setSelStart(value);
        QCOMPARE(memo.SelLength(), 0);
        // What follows the caret, read from the control's own text.
        const QByteArray store = memo.Editor()->text().toUtf8();
        // The bytes after the caret are turned from LF into CR LF to compare them with the
        // wrapper's text.
        QString after = QString::fromUtf8(store.mid(currentPos(memo)));
        QCOMPARE(after.replace(QLatin1Char('\n'), QLatin1String("\r\n")), textAfterCaret);
        // Only values from 1 to size + 1 read back unchanged; 0 and larger values are moved to the
        // ends.
        if (value >= 1 && value <= text.size() + 1)
            QCOMPARE(memo.SelStart(), value);
    }

    void selStartEnds()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("abc\r\ndef"));
        memo.setSelStart(0);
        QCOMPARE(currentPos(memo), 0L);
        // size + 1 is after the last character, which is the control's byte length.
        memo.setSelStart(memo.Text().size() + 1);
        QCOMPARE(currentPos(memo), lengthBytes(memo));
        QCOMPARE(memo.SelStart(), memo.Text().size() + 1);
    }

    // SelLength is written in control units: a line break counts one.
    void selLengthWrite()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("ab\r\ncd\r\nef"));
        memo.setSelStart(2);
        memo.setSelLength(4); // b, the break, c, d
        QCOMPARE(memo.SelText(), QStringLiteral("b\r\ncd"));
        QCOMPARE(memo.SelLength(), 5);
    }

    void selTextWithTwoBreaksStaysSelected()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("start \u00e9nd"));
        // Position 7 is after "start ". The inserted text with its two CR LFs stays selected, and
        // its length reads in CR LF characters.
        memo.setSelStart(7);
        const QString inserted = QStringLiteral("one\r\ntw\u00f6\r\nthree ");
        memo.setSelText(inserted);
        QCOMPARE(memo.SelText(), inserted);
        QCOMPARE(memo.SelStart(), 7);
        QCOMPARE(memo.SelLength(), inserted.size());
        QCOMPARE(memo.Text(), QStringLiteral("start one\r\ntw\u00f6\r\nthree \u00e9nd"));
    }

    void wrapSelectionIsOneUndoStep()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("xx abc yy"));
        memo.setSelStart(4);
        memo.setSelLength(3);
        QCOMPARE(memo.SelText(), QStringLiteral("abc"));
        memo.WrapSelection(QStringLiteral("<b>"), QStringLiteral("</b>"), QString());
        QCOMPARE(memo.Text(), QStringLiteral("xx <b>abc</b> yy"));
        QCOMPARE(memo.SelText(), QStringLiteral("abc"));
        // The selection stays on the inner text and starts three characters later, after "<b>": 4
        // + 3 = 7.
        QCOMPARE(memo.SelStart(), 7);
        memo.Undo();
        QCOMPARE(memo.Text(), QStringLiteral("xx abc yy"));
    }

    void wrapSelectionWithInnerText()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("ab"));
        // With no selection the caret stands between "a" and "b". The inner text goes between the
        // tags and ends up selected.
        memo.setSelStart(2);
        memo.WrapSelection(QStringLiteral("<p>"), QStringLiteral("</p>"), QStringLiteral("x\r\ny"));
        QCOMPARE(memo.Text(), QStringLiteral("a<p>x\r\ny</p>b"));
        QCOMPARE(memo.SelText(), QStringLiteral("x\r\ny"));
    }

    void undoGroup()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("base"));
        memo.setSelStart(5);
        memo.BeginUndoGroup();
        memo.setSelText(QStringLiteral(" one"));
        // A second BeginUndoGroup on an open group is ignored, so one EndUndoGroup closes it and
        // one Undo removes both insertions.
        memo.BeginUndoGroup(); // already open: nothing
        memo.setSelStart(memo.Text().size() + 1);
        memo.setSelText(QStringLiteral(" two"));
        memo.EndUndoGroup();
        QCOMPARE(memo.Text(), QStringLiteral("base one two"));
        QVERIFY(memo.CanUndo());
        memo.Undo();
        QCOMPARE(memo.Text(), QStringLiteral("base"));
        QVERIFY(memo.CanRedo());
        memo.Redo();
        QCOMPARE(memo.Text(), QStringLiteral("base one two"));
        QVERIFY(!memo.CanRedo());
        memo.Redo(); // nothing to redo: no change
        QCOMPARE(memo.Text(), QStringLiteral("base one two"));
    }

    void indentWithoutSelection()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("a\r\nbc\r\nd"));
        memo.SetCaretPos(2, 2);
        memo.IndentSelection();
        QsciScintilla *e = memo.Editor();
        // One step is the indentation width, or the tab width when that width is zero.
        const int step = e->indentationWidth() > 0 ? e->indentationWidth() : e->tabWidth();
        QCOMPARE(e->indentation(0), 0);
        QCOMPARE(e->indentation(1), 2 * step);
        QCOMPARE(e->indentation(2), 0);
        memo.OutdentSelection();
        QCOMPARE(memo.Text(), QStringLiteral("a\r\nbc\r\nd"));
    }

    void indentSelectedLines()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("a\r\nb\r\nc"));
        memo.setSelStart(1);
        memo.setSelLength(3); // a, break, b
        memo.IndentSelection();
        QsciScintilla *e = memo.Editor();
        QVERIFY(e->indentation(0) > 0);
        QCOMPARE(e->indentation(1), e->indentation(0));
        QCOMPARE(e->indentation(2), 0);
    }

    void caretPosition()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("one\r\n\u00e9x\r\nthree"));
        memo.SetCaretPos(2, 2);
        int column = 0;
        int line = 0;
        memo.GetCaretPos(column, line);
        QCOMPARE(line, 2);
        QCOMPARE(column, 2);
        QCOMPARE(memo.SelStart(), 7); // "one" CR LF "é" then the caret
        memo.SetCaretPos(1, 99);      // beyond the end: swallowed, caret stays
        memo.GetCaretPos(column, line);
        QCOMPARE(line, 2);
        QCOMPARE(column, 2);
    }

    // A bookmark's mark stands out in the gutter: a good part of its square differs
    // strongly from the gutter's own colour on a line without a mark.
    void bookmarkMarkStandsOut()
    {
        TSynMemo memo;
        memo.resize(400, 200);
        memo.setText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
        memo.SetCaretPos(1, 2);
        memo.SetBookmark(4);
        if (!memo.Gutter())
            memo.ToggleGutter();
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        QsciScintilla *editor = memo.Editor();
        // Margin 0 is skipped as a left offset, and margin 1 is the area sampled for the mark.
        const int left = int(editor->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL));
        const int width = int(editor->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1UL));
        QVERIFY(width > 0);
        const int lineHeight = int(editor->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        const QImage shot = editor->viewport()->grab().toImage();
        const auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        // Line 4 has no mark: its gutter colour is the background.
        const QColor gutter = shot.pixelColor(left + width / 2, 3 * lineHeight + lineHeight / 2);
        int strong = 0;
        int all = 0;
        for (int y = lineHeight; y < 2 * lineHeight; ++y) {
            for (int x = left; x < left + width; ++x) {
                ++all;
                if (distance(shot.pixelColor(x, y), gutter) > 200)
                    ++strong;
            }
        }
        QVERIFY2(strong * 3 >= all, qPrintable(QStringLiteral("%1 of %2").arg(strong).arg(all)));
        // Line 3 carries no mark.
        int elsewhere = 0;
        for (int y = 2 * lineHeight; y < 3 * lineHeight; ++y)
            for (int x = left; x < left + width; ++x)
                if (distance(shot.pixelColor(x, y), gutter) > 200)
                    ++elsewhere;
        QCOMPARE(elsewhere, 0);
    }

    void bookmarks()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("one\r\ntwo\r\nthree"));
        // -1 means no bookmark is set.
        QCOMPARE(memo.HighestBookmark(), -1);
        memo.SetCaretPos(2, 2);
        memo.ToggleBookmark(3);
        QVERIFY(memo.BookmarkIsSet(3));
        QCOMPARE(memo.HighestBookmark(), 3);
        memo.ToggleBookmark(3);
        QVERIFY(!memo.BookmarkIsSet(3));
        QCOMPARE(memo.HighestBookmark(), -1);

        // Toggling elsewhere moves the bookmark; going to it restores line and column.
        memo.ToggleBookmark(3);
        memo.SetCaretPos(4, 3);
        memo.ToggleBookmark(3);
        QVERIFY(memo.BookmarkIsSet(3));
        memo.SetCaretPos(1, 1);
        memo.GotoBookmark(3);
        int column = 0;
        int line = 0;
        memo.GetCaretPos(column, line);
        QCOMPARE(line, 3);
        QCOMPARE(column, 4);

        memo.SetBookmark(7);
        QCOMPARE(memo.HighestBookmark(), 7);
        // Numbers outside 0 to 9 are ignored by both ClearBookmark and SetBookmark.
        memo.ClearBookmark(10); // outside 0..9: nothing
        memo.SetBookmark(10);
        QVERIFY(!memo.BookmarkIsSet(10));
        QCOMPARE(memo.HighestBookmark(), 7);
        // -1 clears every bookmark. Marker mask 0x3FF covers numbers 0 to 9, and -1 from
        // MARKERNEXT means no line still carries one.
        memo.ClearBookmark(-1);
        QCOMPARE(memo.HighestBookmark(), -1);
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_MARKERNEXT, 0UL, 0x3FFL), -1L);
    }

    // A bookmark stays on its text when lines are inserted above it.
    void bookmarkFollowsItsLine()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("one\r\ntwo"));
        memo.SetCaretPos(2, 2);
        memo.SetBookmark(1);
        memo.setSelStart(1);
        memo.setSelText(QStringLiteral("new\r\n"));
        memo.SetCaretPos(1, 1);
        memo.GotoBookmark(1);
        int column = 0;
        int line = 0;
        memo.GetCaretPos(column, line);
        QCOMPARE(line, 3);
        QCOMPARE(column, 2);
    }

    void lineNumbersAndGutter()
    {
        TSynMemo memo;
        memo.setGutter(false);
        // With auto gutter on, turning line numbers on also shows the gutter. Turning them off
        // hides only the number margin.
        memo.setLineNumbers(true);
        QVERIFY(memo.Gutter());
        QVERIFY(memo.Editor()->marginWidth(0) > 0);
        memo.setLineNumbers(false);
        QVERIFY(memo.Gutter());
        QCOMPARE(memo.Editor()->marginWidth(0), 0);
        memo.ToggleGutter();
        QVERIFY(!memo.Gutter());
        QCOMPARE(memo.Editor()->marginWidth(1), 0);

        // With auto gutter off, line numbers no longer bring back the hidden gutter.
        memo.setAutoGutter(false);
        memo.setLineNumbers(true);
        QVERIFY(!memo.Gutter());
    }

    void wordWrap()
    {
        TSynMemo memo;
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
        memo.ToggleWordWrap();
        QVERIFY(!memo.WordWrap());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapNone);
        memo.setWordWrap(true);
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
    }

    void changeEventsInOrder()
    {
        TSynMemo memo;
        QStringList order;
        connect(&memo, &TSynMemo::OnChange, this, [&](QObject *sender) {
            QCOMPARE(sender, &memo);
            order << QStringLiteral("change");
        });
        connect(&memo, &TSynMemo::OnUpdateSelection, this, [&](QObject *) { order << QStringLiteral("selection"); });
        memo.setSelText(QStringLiteral("x"));
        // Only the first two signals are checked; more may follow.
        QVERIFY(order.size() >= 2);
        QCOMPARE(order.mid(0, 2), QStringList({QStringLiteral("change"), QStringLiteral("selection")}));
    }

    void droppedFilesStopAtCancel()
    {
        TSynMemo memo;
        memo.resize(400, 300);
        memo.show();
        memo.setText(QStringLiteral("some text"));
        QStringList delivered;
        // The handler sets cancel through its reference on the second file, so the third is never
        // delivered.
        connect(&memo, &TSynMemo::OnFileDropped, this, [&](QObject *, const QString &fileName, bool &cancel) {
            delivered << fileName;
            if (delivered.size() == 2)
                cancel = true;
        });
        // Both events point to the same data, which is deleted only after they have been handled.
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/b.html")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/c.html"))});
        QWidget *viewport = memo.Editor()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(delivered, QStringList({QStringLiteral("/tmp/a.html"), QStringLiteral("/tmp/b.html")}));
        QCOMPARE(memo.Text(), QStringLiteral("some text")); // the names are not inserted as text
        delete data;
    }

    // Dragging files over the control puts the caret under the mouse before the event.
    void dragOverMovesTheCaret()
    {
        TSynMemo memo;
        memo.resize(400, 300);
        memo.show();
        memo.setText(QStringLiteral("first line\r\nsecond line\r\nthird line"));
        QsciScintilla *e = memo.Editor();
        // The target is three bytes into the third line. The point is nudged one pixel right and
        // two down so the hit test lands inside that character.
        const long target = e->SendScintilla(Sci::SCI_POSITIONFROMLINE, 2UL) + 3;
        const QPoint point(static_cast<int>(e->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, target)) + 1,
                           static_cast<int>(e->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, target)) + 2);
        long caretAtEvent = -1;
        connect(&memo, &TSynMemo::OnDragOver, this,
                [&](QObject *, QDragMoveEvent *) { caretAtEvent = currentPos(memo); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.html"))});
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e->viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e->viewport(), &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(caretAtEvent, target);
    }

    void keyAndMouseEventsForwarded()
    {
        TSynMemo memo;
        memo.resize(400, 300);
        memo.show();
        memo.setText(QStringLiteral("abc"));
        QStringList seen;
        connect(&memo, &TSynMemo::OnKeyDown, this,
                [&](QObject *, QKeyEvent *event) { seen << QStringLiteral("down %1").arg(event->text()); });
        connect(&memo, &TSynMemo::OnKeyUp, this,
                [&](QObject *, QKeyEvent *event) { seen << QStringLiteral("up %1").arg(event->text()); });
        connect(&memo, &TSynMemo::OnMouseDown, this,
                [&](QObject *, QMouseEvent *) { seen << QStringLiteral("mouse down"); });
        connect(&memo, &TSynMemo::OnMouseUp, this,
                [&](QObject *, QMouseEvent *) { seen << QStringLiteral("mouse up"); });
        int selectionUpdates = 0;
        connect(&memo, &TSynMemo::OnUpdateSelection, this, [&](QObject *) { ++selectionUpdates; });
        memo.SetFocus();
        // Position 4 is after "abc", so the typed x is appended.
        memo.setSelStart(4);
        QTest::keyClick(memo.Editor(), Qt::Key_X);
        QCOMPARE(memo.Text(), QStringLiteral("abcx"));
        QTest::mouseClick(memo.Editor()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
        QCOMPARE(seen, QStringList({QStringLiteral("down x"), QStringLiteral("up x"), QStringLiteral("mouse down"),
                                    QStringLiteral("mouse up")}));
        // At least three selection updates are expected: the typed change, the mouse press and the
        // release.
        QVERIFY(selectionUpdates >= 3); // the change, mouse down and mouse up
    }

    // Alt with a letter is meant for a menu: where no shortcut takes it (the window not yet
    // active while a big page still loads), the character must not go into the page.
    void altWithALetterTypesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << QStringLiteral("abc");
        QTest::newRow("Alt+Shift+F") << int(Qt::Key_F) << int(Qt::AltModifier | Qt::ShiftModifier)
                                     << QStringLiteral("abc");
        QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier) << QStringLiteral("abc");
        QTest::newRow("F alone") << int(Qt::Key_F) << int(Qt::NoModifier) << QStringLiteral("abcf");
    }

    void altWithALetterTypesNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        TSynMemo memo;
        memo.resize(400, 300);
        memo.show();
        memo.setText(QStringLiteral("abc"));
        // The modified flag is cleared first, so a key that types nothing must leave it false.
        memo.Editor()->setModified(false);
        memo.SetFocus();
        memo.setSelStart(4);
        QTest::keyClick(memo.Editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(memo.Text(), expected);
        QCOMPARE(memo.Editor()->isModified(), expected != QStringLiteral("abc"));
    }

    void missingParserKeepsHighlighting()
    {
        TSynMemo memo;
        QsciLexer *before = memo.Parser();
        const QString fileBefore = memo.ParserFile();
        // A missing script gives one message naming the folder and the file. The parser and the
        // parser file stay as they were.
        memo.LoadParserFile(QStringLiteral("nothere.tsm"));
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->messages().first().text,
                 QStringLiteral("The following parser file could not be found:\n\n") + memo.ParserFolder() +
                     QStringLiteral("nothere.tsm"));
        QCOMPARE(memo.Parser(), before);
        QCOMPARE(memo.ParserFile(), fileBefore);
    }

    void parserForType()
    {
        TSynMemo memo;
        memo.setWordWrap(false);
        // Loading a highlighter keeps word wrap as it was set.
        memo.LoadParserForType(3);
        QVERIFY(qobject_cast<QsciLexerCSS *>(memo.Parser()));
        QVERIFY(memo.ParserFile().endsWith(QLatin1String("/css.tsm")));
        QVERIFY(!memo.WordWrap());
        memo.LoadParserForType(0); // no script: highlighting stays
        QVERIFY(qobject_cast<QsciLexerCSS *>(memo.Parser()));
        // Type 1 loads text.tsm and no lexer at all, and still shows no message.
        memo.LoadParserForType(1);
        QCOMPARE(memo.Parser(), nullptr);
        QVERIFY(memo.ParserFile().endsWith(QLatin1String("/text.tsm")));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // The HTML highlighting colours style sheets inside <style> blocks as well.
    void embeddedStyleSheetColours()
    {
        TSynMemo memo;
        memo.resize(600, 400);
        memo.show();
        memo.setText(QStringLiteral("<p>text</p>\r\n<style>\r\n/* note */ h1.x { color: red; margin: 0 }\r\n"
                                    "@media print { p { display: none } }\r\n</style>\r\n<p>color: red</p>"));
        QsciScintilla *e = memo.Editor();
        const QByteArray bytes = e->text().toUtf8();
        // The occurrence-th match is found in the UTF-8 bytes. Indicator 20's value keeps red in
        // the low byte and blue in the high one; 0 means uncoloured and gives an invalid colour.
        auto valueAt = [&](const char *needle, int occurrence = 0) {
            qsizetype at = -1;
            for (int i = 0; i <= occurrence; ++i)
                at = bytes.indexOf(needle, at + 1);
            const long v = e->SendScintilla(Sci::SCI_INDICATORVALUEAT, 20UL, static_cast<long>(at));
            return v == 0 ? QColor() : QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
        };
        // The colouring may happen after setText returns, so it is waited for once before the
        // exact checks.
        QTRY_VERIFY(valueAt("color").isValid());
        QCOMPARE(valueAt("color"), QColor(0x00, 0x80, 0x80));   // property
        QCOMPARE(valueAt("red"), QColor(0x00, 0x00, 0xFF));     // value
        QCOMPARE(valueAt("h1.x"), QColor(0x00, 0x00, 0x80));    // selector
        QCOMPARE(valueAt("note"), QColor(0x80, 0x80, 0x80));    // comment
        QCOMPARE(valueAt("@media"), QColor(0x80, 0x00, 0x80));  // at-rule
        QCOMPARE(valueAt("display"), QColor(0x00, 0x80, 0x80)); // property inside @media
        QCOMPARE(valueAt("p {"), QColor(0x00, 0x00, 0x80));     // selector inside @media
        // Outside the block nothing is coloured this way.
        QVERIFY(!valueAt("text").isValid());
        // The second "color" is inside the <p> after the block.
        QVERIFY(!valueAt("color", 1).isValid());
        QVERIFY(!valueAt("style").isValid());
    }

    // A script names its lexer and colours; one naming no known lexer changes nothing.
    void ownParserScript()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("mine.tsm"));
        const QString bad = dir.filePath(QStringLiteral("bad.tsm"));
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The good script names the perl lexer and sets styles 2 and 5, style 2 also italic. The
        // bad one names a lexer that is not known.
        file.write("# mine\nLexer=perl\nStyle=2,#123456,italic\nStyle=5,#ABCDEF\n");
        file.close();
        QFile other(bad);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("Lexer=cobol\n");
        other.close();

        TSynMemo memo;
        memo.LoadParserFile(good);
        QVERIFY(qobject_cast<QsciLexerPerl *>(memo.Parser()));
        QCOMPARE(memo.Parser()->color(2), QColor(0x12, 0x34, 0x56));
        QVERIFY(memo.Parser()->font(2).italic());
        QCOMPARE(memo.Parser()->color(5), QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(memo.ParserFile(), good);
        // The unknown lexer leaves the perl lexer and the good file in place, and no message is
        // shown.
        memo.LoadParserFile(bad);
        QVERIFY(qobject_cast<QsciLexerPerl *>(memo.Parser()));
        QCOMPARE(memo.ParserFile(), good);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // A script with a new font size, read again (as after Preferences), lays out the lines as
    // a freshly made editor with that size does: no line is shorter than its text.
    void newFontSizeLaysOutAsANewEditor_data()
    {
        // The shipped highlighting scripts, each with a font size (0: the script's own).
        QTest::addColumn<QString>("fromScript");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("toScript");
        QTest::addColumn<int>("to");
        QTest::newRow("larger") << "html.tsm" << 0 << "html.tsm" << 18;
        QTest::newRow("smaller") << "html.tsm" << 16 << "html.tsm" << 8;
        QTest::newRow("one step") << "html.tsm" << 10 << "html.tsm" << 11;
        QTest::newRow("another highlighter after a larger one") << "html.tsm" << 24 << "css.tsm" << 9;
    }

    // The highlighting script read again with a new font size (as after Preferences) lays out
    // the lines and the gutter as a new editor with that size does, underscores included.
    void newFontSizeLaysOutAsANewEditor()
    {
        QFETCH(QString, fromScript);
        QFETCH(int, from);
        QFETCH(QString, toScript);
        QFETCH(int, to);
        QTemporaryDir dir;
        const QString shippedFolder = TSynMemo().ParserFolder();
        auto script = [&](const QString &name, int size) {
            // A shipped script is copied under the name "size-name". When size > 0 a FontSize line
            // is appended; the path is returned even if a file could not be opened.
            QFile shipped(shippedFolder + name);
            const QString path = dir.filePath(QStringLiteral("%1-%2").arg(size).arg(name));
            QFile file(path);
            if (shipped.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly))
                file.write(shipped.readAll() +
                           (size > 0 ? "\nFontSize=" + QByteArray::number(size) + "\n" : QByteArray()));
            return path;
        };
        const QString text =
            QStringLiteral("<a target=\"_blank\" href=\"x_y.html\">a_b</a>\n__________\n<p>last line</p>\n");
        auto show = [&](TSynMemo &memo) {
            memo.setText(text);
            memo.resize(600, 300);
            memo.show();
            return QTest::qWaitForWindowExposed(&memo);
        };
        TSynMemo changed;
        changed.setLineNumbers(true);
        changed.LoadParserFile(script(fromScript, from));
        QVERIFY(show(changed));
        // Grabbing forces layout and painting in the old size before the script is reloaded.
        changed.Editor()->viewport()->grab(); // laid out and painted in the old size
        changed.LoadParserFile(script(toScript, to));
        // As the program starts: the font is known before the gutter is first measured.
        TSynMemo fresh;
        // The fresh editor loads the script before turning line numbers on, the reverse order of
        // the changed one.
        fresh.LoadParserFile(script(toScript, to));
        fresh.setLineNumbers(true);
        QVERIFY(show(fresh));

        const auto lineHeight = [](TSynMemo &memo) { return memo.Editor()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL); };
        QCOMPARE(lineHeight(changed), lineHeight(fresh));
        auto picture = [](TSynMemo &memo) {
            // Caret style 0 draws no caret, so blinking cannot make the two pictures differ.
            memo.Editor()->SendScintilla(Sci::SCI_SETCARETSTYLE, 0UL); // no blinking caret in the picture
            return memo.Editor()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage image = picture(changed);
        QCOMPARE(image, picture(fresh));
        // The second line is all underscores: they show inside that line's own box.
        QsciScintilla *editor = changed.Editor();
        const long start = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, 1UL);
        const int top = int(editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, start));
        const int left = int(editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, start));
        const QRgb paper = image.pixel(image.width() - 1, image.height() - 1);
        int inked = 0;
        for (int y = top; y < top + int(lineHeight(changed)) && y < image.height(); ++y)
            for (int x = left; x < left + 40 && x < image.width(); ++x)
                inked += image.pixel(x, y) != paper;
        QVERIFY2(inked > 0, "the underscores of the second line are not drawn");
    }

    void spellCheckOpensTheDialog()
    {
        TSynMemo memo;
        memo.setText(QStringLiteral("<p>all good words</p>"));
        bool shown = false;
        // The timer is posted before SpellCheck. With nothing to correct SpellCheck returns at
        // once, and the timer finds no modal widget when it runs at processEvents.
        QTimer::singleShot(0, this, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown = true;
                dialog->close();
            }
        });
        memo.SpellCheck(); // nothing to correct: returns without a dialog
        QVERIFY(!shown);
        QApplication::processEvents();

        memo.setText(QStringLiteral("<p>a wrng word</p>"));
        QString selected;
        QTimer::singleShot(0, this, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown = true;
                // The selection is read while the dialog is open, so it shows the misspelled word
                // selected.
                selected = memo.SelText();
                dialog->close();
            }
        });
        memo.SpellCheck();
        QVERIFY(shown);
        QCOMPARE(selected, QStringLiteral("wrng"));
    }

    void parserFolderGetsTrailingSlash()
    {
        TSynMemo memo;
        // A slash is appended only when the folder does not already end in one.
        memo.setParserFolder(QStringLiteral("/some/where"));
        QCOMPARE(memo.ParserFolder(), QStringLiteral("/some/where/"));
        memo.setParserFolder(QStringLiteral("/x/"));
        QCOMPARE(memo.ParserFolder(), QStringLiteral("/x/"));
    }

    // Three documents with their own texts, selections and undo histories, switched
    // in any order; each keeps its own.
    void swapKeepsEachDocument()
    {
        TSynMemo memo;
        memo.resize(400, 300);
        memo.show();
        struct Doc {
            QString original;
            QString edited;
            int selStart;
            // The first document selects "rst" and the LF from position 3: four control units,
            // five characters with CR LF.
            int selLength;     // written in control units
            int selLengthRead; // read with CR LF
        };
        const QList<Doc> docs = {
            {QStringLiteral("first\r\ndocument"), QStringLiteral("first\r\ndocument one"), 3, 4, 5},
            {QStringLiteral("<p>\u00e9t\u00e9</p>"), QStringLiteral("<p>\u00e9t\u00e9</p> two"), 4, 2, 2},
            {QStringLiteral("\U0001F600\r\nthird"), QStringLiteral("\U0001F600\r\nthird three"), 5, 5, 5},
        };
        TFileObject objects[3];
        const QStringList suffix = {QStringLiteral(" one"), QStringLiteral(" two"), QStringLiteral(" three")};
        int active = -1;
        auto activate = [&](int i) {
            // The active document's store is saved from the editor before the next one is loaded;
            // on the first call nothing is active yet.
            if (active >= 0)
                objects[active].SaveFromEditor(&memo);
            objects[i].LoadIntoEditor(&memo);
            active = i;
        };
        for (int i = 0; i < 3; ++i) {
            activate(i);
            memo.setText(docs[i].original);
            memo.setSelStart(memo.Text().size() + 1);
            memo.setSelText(suffix[i]);
            memo.setSelStart(docs[i].selStart);
            memo.setSelLength(docs[i].selLength);
            memo.SetCaretPos(1, 1);
            memo.SetBookmark(i);
            memo.setSelStart(docs[i].selStart);
            memo.setSelLength(docs[i].selLength);
        }
        // The order repeats a document back to back (2, 2), so reactivating the active store must
        // also keep it.
        const QList<int> order = {0, 2, 1, 0, 1, 2, 2, 0};
        for (int i : order) {
            activate(i);
            QCOMPARE(memo.Text(), docs[i].edited);
            QCOMPARE(memo.SelStart(), docs[i].selStart);
            QCOMPARE(memo.SelLength(), docs[i].selLengthRead);
            QCOMPARE(memo.HighestBookmark(), i);
            QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETLEXER), long(Sci::SCLEX_HTML));
            // The highlighter styles the store just swapped in.
            memo.Editor()->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
            // Only the second document starts with a tag, so only its position 0 gets a non-zero
            // style after colouring.
            QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETSTYLEAT, 0UL), i == 1 ? 1L : 0L);
        }
        // Each undo history holds only its own edits.
        for (int i : {1, 0, 2}) {
            activate(i);
            // Undo in each store reaches back only to its own original text.
            memo.Undo();
            QCOMPARE(memo.Text(), docs[i].original);
        }
        for (int i : {2, 1, 0}) {
            activate(i);
            QCOMPARE(memo.Text(), docs[i].original);
            memo.Redo();
            QCOMPARE(memo.Text(), docs[i].edited);
        }
        // A store that was away while the highlighting changed gets the current one.
        activate(0);
        // Type 1 sets no lexer while document 0 is active, and document 1, swapped in afterwards,
        // gets that too. After type 2, document 0 gets HTML again.
        memo.LoadParserForType(1);
        activate(1);
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETLEXER), long(Sci::SCLEX_CONTAINER));
        memo.LoadParserForType(2);
        activate(0);
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETLEXER), long(Sci::SCLEX_HTML));
        // The position calls work on every store the control was given.
        activate(2);
        // In the third document the emoji is two units and CR LF two more, so "third" starts at 5.
        memo.setSelStart(5);
        QCOMPARE(memo.SelStart(), 5);
        memo.setSelLength(5);
        QCOMPARE(memo.SelText(), QStringLiteral("third"));
    }

private:
    // The prompts outlive the scope that installs them: cleanup resets m_scope first.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ScopedPrompts> m_scope;
};

TESSALINE_TEST_MAIN(TestSynMemo, QApplication)
#include "tst_synmemo.moc"
