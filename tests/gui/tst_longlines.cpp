// Very long lines in the source editor: a text holding one shows unwrapped and
// without the per-view passes, whichever way the line arrives, and gets them back
// once it is gone; caret columns on such a line are still exact.

#include "core/TextCodec.h"
#include "shell/EditorPositions.h"
#include "shell/EmbeddedCss.h"
#include "shell/LiveSpeller.h"
#include "shell/LongLineView.h"
#include "shell/RestyleLimiter.h"
#include "shell/SpellDictionary.h"
#include "shell/SynMemo.h"
#include "shell/SynMemoFileObj.h"

#include "TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QSignalSpy>

using Sci = QsciScintillaBase;

namespace
{

// Markup on one line, a little longer than the long-line limit.
QString longLine()
{
    QString line;
    for (int n = 0; line.size() <= TSynMemo::LongLineBytes; ++n)
        line += QStringLiteral("<div class=\"item\" id=\"i%1\"><a href=\"/p/%1.html\">Item %1</a></div>").arg(n);
    return line;
}

const QString shortPage = QStringLiteral("<html><body>\n<p>Ths is a tst.</p>\n</body></html>\n");

bool marked(QsciScintilla *control, const QByteArray &word)
{
    const long at = control->text().toUtf8().indexOf(word);
    return at >= 0 && control->SendScintilla(Sci::SCI_INDICATORVALUEAT,
                                             static_cast<unsigned long>(LiveSpeller::Indicator), at) != 0;
}

bool passesSuspended(TSynMemo &memo)
{
    auto *speller = memo.findChild<LiveSpeller *>();
    auto *css = memo.findChild<EmbeddedCss *>();
    return speller && css && speller->isSuspended() && css->isSuspended();
}

bool passesRunning(TSynMemo &memo)
{
    auto *speller = memo.findChild<LiveSpeller *>();
    auto *css = memo.findChild<EmbeddedCss *>();
    return speller && css && !speller->isSuspended() && !css->isSuspended();
}

// The style of every byte, the text styled to its end first.
QByteArray allStyles(QsciScintilla *control)
{
    const auto send = [control](unsigned int message, unsigned long wParam = 0, long lParam = 0) {
        return control->SendScintilla(message, wParam, lParam);
    };
    const long styled = send(Sci::SCI_GETENDSTYLED);
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    send(Sci::SCI_COLOURISE, static_cast<unsigned long>(send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))),
         -1L);
    const long length = send(Sci::SCI_GETLENGTH);
    QByteArray styles;
    styles.reserve(length);
    for (long at = 0; at < length; ++at)
        styles += char(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    return styles;
}

// The styles the highlighter gives the text styled afresh from its start.
QByteArray freshStyles(const QByteArray &storeBytes)
{
    TSynMemo memo;
    memo.loadAllBytes(storeBytes);
    memo.Editor()->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    return allStyles(memo.Editor());
}

// Deletes `deleted` bytes at `at` in the control, or else puts `inserted` there: the text
// the control then holds, made from `text`, what it held.
QByteArray applyEdit(QsciScintilla *control, QByteArray text, int at, const QByteArray &inserted, int deleted)
{
    if (deleted > 0) {
        control->SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(at), long(deleted));
        return text.remove(at, deleted);
    }
    control->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(at), inserted.constData());
    return text.insert(at, inserted);
}

// The text shown, styled and painted, as it is when a key comes; false if the window
// never showed.
bool showSettled(TSynMemo &memo, const QByteArray &text)
{
    memo.resize(600, 400);
    memo.show();
    memo.loadAllBytes(text);
    memo.Editor()->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    if (!QTest::qWaitForWindowExposed(&memo))
        return false;
    memo.shownControl()->viewport()->repaint();
    QApplication::processEvents();
    return true;
}

// The styles after the edited lines were kept: nothing is left to style.
bool stylesKept(QsciScintilla *control)
{
    return control->SendScintilla(Sci::SCI_GETENDSTYLED) == control->SendScintilla(Sci::SCI_GETLENGTH);
}

// Records where the view paints.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *view) { view->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TestLongLines : public QObject
{
    Q_OBJECT

private slots:
    void longLineTurnsOffWrappingAndPasses_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::newRow("text written") << QStringLiteral("text");
        QTest::newRow("pasted into a page") << QStringLiteral("paste");
        QTest::newRow("store swapped in") << QStringLiteral("swap");
        QTest::newRow("loaded afresh") << QStringLiteral("load");
    }

    void longLineTurnsOffWrappingAndPasses()
    {
        QFETCH(QString, arrival);
        TSynMemo memo;
        memo.resize(600, 400);
        memo.show();
        memo.setWordWrap(true);
        memo.setLiveSpell(true);
        TFileObject other;
        memo.setText(shortPage);
        QVERIFY(!memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);

        const QString line = longLine();
        if (arrival == QLatin1String("text")) {
            memo.setText(shortPage + line);
        } else if (arrival == QLatin1String("paste")) {
            memo.setSelStart(memo.Text().size() + 1);
            memo.setSelText(line);
        } else if (arrival == QLatin1String("swap")) {
            // The long text lives in a store that is not shown, then comes back.
            other.SaveFromEditor(&memo);
            memo.setText(line);
            other.LoadIntoEditor(&memo);
            QVERIFY(!memo.LongLines());
            QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
            other.LoadIntoEditor(&memo);
        } else if (arrival == QLatin1String("load")) {
            memo.loadAllBytes(EditorPositions::toStoreBytes(shortPage + line));
        }

        QVERIFY(memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(passesSuspended(memo));
        // The user's choices stand; they apply again once the line is gone.
        QVERIFY(memo.WordWrap());
        QVERIFY(memo.LiveSpell());
        memo.setWordWrap(true);
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapNone);
        // Without wrapping the lines on screen keep their layout, so moving the caret
        // along the long line does not lay it out again.
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_PAGE));
        // Room for the widths of the line's pieces, so that the line is measured again
        // from them after a key typed in it.
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETPOSITIONCACHE), long(line.size() / 4));

        memo.setText(shortPage);
        QVERIFY(!memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETPOSITIONCACHE), long(TSynMemo::MeasuredPieces));
        QVERIFY(passesRunning(memo));
        if (SpellDictionary::shared().isValid())
            QTRY_VERIFY(marked(memo.Editor(), "Ths"));
    }

    // A text loaded afresh goes in without the control's per-change notifications; what
    // they set off happens once: the signals, the long-line check both ways, spelling.
    void freshLoadAnnouncesTheChangeOnce()
    {
        TSynMemo memo;
        memo.resize(600, 400);
        memo.show();
        memo.setWordWrap(true);
        memo.setLiveSpell(true);
        memo.setText(QStringLiteral("<p>old</p>"));
        QSignalSpy changed(memo.Editor(), &QsciScintilla::textChanged);
        QSignalSpy lines(memo.Editor(), &QsciScintilla::linesChanged);
        QSignalSpy onChange(&memo, &TSynMemo::OnChange);
        int perChange = 0;
        connect(memo.Editor(), &QsciScintillaBase::SCN_MODIFIED, this,
                [&](int, int type, const char *, int, int, int, int, int, int, int) {
                    perChange += (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)) != 0;
                });

        const QString page = shortPage + longLine();
        memo.loadAllBytes(EditorPositions::toStoreBytes(page));
        QCOMPARE(memo.Text(), TextCodec::normalizeLineBreaks(page, TextCodec::LineBreak::CRLF));
        QCOMPARE(perChange, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(lines.count(), 1);
        QCOMPARE(onChange.count(), 1);
        QCOMPARE(memo.SelStart(), 1);
        QVERIFY(memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(passesSuspended(memo));

        // The notifications are back for the user's edits.
        memo.setSelText(QStringLiteral("x"));
        QVERIFY(perChange > 0);

        // A short page loaded afresh after it is judged by its own lines.
        memo.loadAllBytes(EditorPositions::toStoreBytes(shortPage));
        QVERIFY(!memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(passesRunning(memo));
        if (SpellDictionary::shared().isValid())
            QTRY_VERIFY(marked(memo.Editor(), "Ths"));
    }

    // A big text goes into a buffer with room after it: the first keys typed into it do
    // not have the control copy the whole text (and its styles) into a larger buffer.
    void firstKeysDoNotCopyTheText_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("loaded afresh") << true;
        QTest::newRow("text written") << false;
    }

    void firstKeysDoNotCopyTheText()
    {
        QFETCH(bool, loaded);
        TSynMemo memo;
        const QByteArray text = "<!-- a short line -->\n" + longLine().toUtf8().repeated(8) + "\n";
        if (loaded)
            memo.loadAllBytes(text);
        else
            memo.setText(QString::fromUtf8(text));
        QsciScintilla *control = memo.Editor();
        // Where the buffer starts, while the edits' gap lies after the first byte (asking
        // for the whole text would make room for its end).
        const auto buffer = [control] { return control->SendScintilla(Sci::SCI_GETRANGEPOINTER, 0UL, 1L); };
        const long before = buffer();
        unsigned long at = 0;
        for (const char *key : {"W", "o", "r", "d"})
            control->SendScintilla(Sci::SCI_INSERTTEXT, at++, key);
        control->SendScintilla(Sci::SCI_DELETERANGE, 2UL, 2L); // two backspaces
        QCOMPARE(buffer(), before);
        QCOMPARE(memo.Text().toUtf8(), "Wo" + text.left(text.size() - 1).replace("\n", "\r\n") + "\r\n");
    }

    // An edit above the long line restyles the edited lines; the long line keeps its
    // styles where the highlighter leaves the edit in the state it had before. Either
    // way the styles are the ones the whole text styled afresh has.
    void editAboveTheLongLineKeepsItsStyles_data()
    {
        QTest::addColumn<QByteArray>("above");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<int>("deleted"); // bytes deleted at `at` instead
        QTest::addColumn<bool>("kept");   // the styles after the edited lines kept
        const QByteArray comment = "<!-- Notes: a short line above the long one. -->\n";
        const QByteArray para = "<p>x</p>\n";
        QTest::newRow("a letter in a comment") << comment << 0 << QByteArray("W") << 0 << true;
        QTest::newRow("a line break") << comment << 4 << QByteArray("\n") << 0 << true;
        QTest::newRow("lines pasted") << comment << 0 << QByteArray("<p>one</p>\n<p>two</p>\n") << 0 << true;
        QTest::newRow("a letter of the comment's start deleted") << comment << 0 << QByteArray() << 1 << false;
        QTest::newRow("the line above deleted") << comment << 0 << QByteArray() << int(comment.size()) << false;
        QTest::newRow("part of a line deleted") << comment << 5 << QByteArray() << 6 << true;
        QTest::newRow("a comment opened") << para << 0 << QByteArray("<!--") << 0 << false;
        QTest::newRow("a tag left open") << para << 0 << QByteArray("<a href=\"") << 0 << false;
        QTest::newRow("a script started") << para << 0 << QByteArray("<script>") << 0 << true;
        QTest::newRow("a comment closed") << QByteArray("x -->\n<p>y</p>\n") << 0 << QByteArray("<!-- ") << 0 << true;
        QTest::newRow("inside a script") << QByteArray("<script>\nvar a = 1;\n") << 9 << QByteArray("b = 2; ") << 0
                                         << false;
        QTest::newRow("in the long line") << para << int(para.size()) + 5 << QByteArray("W") << 0 << true;
        QTest::newRow("a line of the long one's start") << para << int(para.size()) << QByteArray("<b>x</b>\n") << 0
                                                        << true;
    }

    void editAboveTheLongLineKeepsItsStyles()
    {
        QFETCH(QByteArray, above);
        QFETCH(int, at);
        QFETCH(QByteArray, inserted);
        QFETCH(int, deleted);
        QFETCH(bool, kept);
        const QByteArray text = above + longLine().toUtf8() + "\n<p>after</p>\n";
        TSynMemo memo;
        QVERIFY(showSettled(memo, text));
        QVERIFY(memo.LongLines());
        QsciScintilla *control = memo.Editor();
        auto *limiter = memo.findChild<RestyleLimiter *>();
        QVERIFY(limiter && limiter->isActive());

        const QByteArray edited = applyEdit(control, text, at, inserted, deleted);
        limiter->settle(QRegion());
        const bool keptStyles = stylesKept(control);
        QCOMPARE(allStyles(control), freshStyles(edited));
        QCOMPARE(keptStyles, kept);
    }

    // Several edits before the view paints: those above the long line keep its styles;
    // one in the long line leaves them to the control.
    void editsBeforeThePaint_data()
    {
        QTest::addColumn<int>("secondAt"); // from the end of the first line
        QTest::addColumn<bool>("kept");
        QTest::newRow("both above") << -12 << true;
        QTest::newRow("the second in the long line") << 4 << false;
    }

    void editsBeforeThePaint()
    {
        QFETCH(int, secondAt);
        QFETCH(bool, kept);
        const QByteArray above = "<!-- Notes: a short line above the long one. -->\n";
        const QByteArray text = above + longLine().toUtf8() + "\n<p>after</p>\n";
        TSynMemo memo;
        QVERIFY(showSettled(memo, text));
        QsciScintilla *control = memo.Editor();

        QByteArray edited = applyEdit(control, text, 0, "ab", 0);
        edited = applyEdit(control, edited, int(above.size()) + 2 + secondAt, "cd", 0);
        memo.findChild<RestyleLimiter *>()->settle(QRegion());
        const bool keptStyles = stylesKept(control);
        QCOMPARE(allStyles(control), freshStyles(edited));
        QCOMPARE(keptStyles, kept);
    }

    // An edit inside the long line is styled around it at once, before the control lays
    // the line out for the caret, where the highlighter shows that is enough; the rest of
    // the line keeps its styles. Either way the styles are those of the text styled afresh.
    void editInTheLongLineIsStyledWhereItIs_data()
    {
        QTest::addColumn<QByteArray>("above");  // the lines before the long one
        QTest::addColumn<QByteArray>("middle"); // put in the middle of the long line
        QTest::addColumn<QByteArray>("tail");   // what follows the long line
        QTest::addColumn<char>("from");         // the edit's place from: 's' the line's start, 'm' the
                                                // middle's end, 'e' the line's end
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<int>("deleted"); // bytes deleted at `at` instead
        QTest::addColumn<bool>("spot");   // styled around the edit, the rest kept
        const QByteArray after = "\n<p>after</p>\n";
        const QByteArray note = "<!-- a short line -->\n";
        const QByteArray item = "<div class=\"item\" id=\"x\"><a href=\"/p/x.html\">Item x</a></div>";
        const QByteArray script = "<script>var s = '<b>' + 1;</script>";
        const QByteArray templ = "<script type=\"text/x-template\"><div class=\"t\">Template</div>" +
                                 longLine().left(4096).toUtf8() + "<p>inside</p>";
        QTest::newRow("a letter in a link's text") << note << QByteArray() << after << 'm' << 44 << QByteArray("W") << 0 << true;
        QTest::newRow("a letter in an attribute's value") << note << QByteArray() << after << 'm' << 36 << QByteArray("W") << 0 << true;
        QTest::newRow("a letter in a tag's name") << note << QByteArray() << after << 'm' << 2 << QByteArray("W") << 0 << true;
        QTest::newRow("a letter deleted") << note << QByteArray() << after << 'm' << 44 << QByteArray() << 1 << true;
        QTest::newRow("a tag typed") << note << QByteArray() << after << 'm' << 44 << QByteArray("<b>") << 0 << true;
        QTest::newRow("an entity typed") << note << QByteArray() << after << 'm' << 44 << QByteArray("&amp;") << 0 << true;
        QTest::newRow("a tag's end deleted") << note << item << after << 'm' << -1 << QByteArray() << 1 << true;
        QTest::newRow("a quote typed in a value") << note << item << after << 'm' << -40 << QByteArray("\"") << 0 << true;
        QTest::newRow("a comment opened") << note << QByteArray() << after << 'm' << 44 << QByteArray("<!--") << 0 << false;
        QTest::newRow("a script typed") << note << QByteArray() << after << 'm' << 44 << QByteArray("<script>") << 0 << false;
        QTest::newRow("a script's end deleted") << note << script << after << 'm' << -9 << QByteArray() << 1 << false;
        QTest::newRow("in a script") << note << script << after << 'm' << -15 << QByteArray("2") << 0 << false;
        QTest::newRow("after a script") << note << script << after << 'm' << 2000 << QByteArray("W") << 0 << true;
        QTest::newRow("by the words script and comment in the text")
            << note << QByteArray("<p>A script's comment, in JavaScript.</p>") << after << 'm' << -10
            << QByteArray("W") << 0 << true;
        QTest::newRow("in a template's markup") << note << templ << after << 'm' << -9 << QByteArray("W") << 0 << true;
        QTest::newRow("a letter near the line's end") << note << QByteArray() << after << 'e' << -20 << QByteArray("W") << 0 << true;
        QTest::newRow("a letter at the text's end") << note << QByteArray() << QByteArray() << 'e' << -20 << QByteArray("W") << 0
                                                    << true;
        QTest::newRow("after a script the line above began")
            << QByteArray("<script>\n") << QByteArray() << after << 'm' << 44 << QByteArray("W") << 0 << true;
        QTest::newRow("after a server block the line above began")
            << QByteArray("<?php\n") << QByteArray() << after << 'm' << 44 << QByteArray("W") << 0 << true;
        QTest::newRow("a comment the line leaves open closed")
            << note << QByteArray("<!-- open") << QByteArray("\n<p>after</p> -->\n<p>x</p>\n") << 'e' << -20
            << QByteArray("-->") << 0 << false;
        QTest::newRow("a letter at the line's start") << note << QByteArray() << after << 's' << 0 << QByteArray("W") << 0
                                                      << true;
    }

    void editInTheLongLineIsStyledWhereItIs()
    {
        QFETCH(QByteArray, above);
        QFETCH(QByteArray, middle);
        QFETCH(QByteArray, tail);
        QFETCH(char, from);
        QFETCH(int, at);
        QFETCH(QByteArray, inserted);
        QFETCH(int, deleted);
        QFETCH(bool, spot);
        const QByteArray half = longLine().toUtf8();
        // A script or server block the line above began ends at the long line's start.
        const QByteArray start = above.startsWith("<script") ? "var a = 1;</script>"
                                 : above.startsWith("<?")    ? "echo 1; ?>"
                                                             : "";
        const QByteArray line = start + half + middle + half.left(half.indexOf("</div>", 8192) + 6);
        const QByteArray text = above + line + tail;
        TSynMemo memo;
        QVERIFY(showSettled(memo, text));
        QVERIFY(memo.LongLines());
        QsciScintilla *control = memo.Editor();

        const int lineStart = int(above.size());
        const int position = at + (from == 's'   ? lineStart
                                   : from == 'm' ? lineStart + int(start.size() + half.size() + middle.size())
                                                 : lineStart + int(line.size()));
        const QByteArray edited = applyEdit(control, text, position, inserted, deleted);
        const bool styledAtOnce = stylesKept(control);
        memo.findChild<RestyleLimiter *>()->settle(QRegion());
        QCOMPARE(allStyles(control), freshStyles(edited));
        QCOMPARE(styledAtOnce, spot);
    }

    // Edits all through the long line before the view paints (a replacement of every
    // match): the first ones are styled where they are, the rest of them with the line,
    // once, when the view paints.
    void manyEditsBeforeAPaint()
    {
        const QByteArray above = "<!-- a short line -->\n";
        const QByteArray text = above + longLine().toUtf8() + "\n<p>after</p>\n";
        TSynMemo memo;
        QVERIFY(showSettled(memo, text));
        QsciScintilla *control = memo.Editor();

        QByteArray edited = text;
        QList<bool> styledAtOnce;
        for (int n = 0; n < 100; ++n) {
            edited = applyEdit(control, edited, int(above.size()) + 44 + n * 2000, "W", 0);
            styledAtOnce.append(stylesKept(control));
        }
        QCOMPARE(styledAtOnce.count(true), 32);
        QVERIFY(!styledAtOnce.mid(0, 32).contains(false));
        memo.findChild<RestyleLimiter *>()->settle(QRegion());
        QCOMPARE(allStyles(control), freshStyles(edited));
    }

    // A key typed above the long line paints that line again, not the long one.
    void keyAboveTheLongLinePaintsOnlyItsLine()
    {
        TSynMemo memo;
        QVERIFY(showSettled(memo, "<!-- a short line -->\n" + longLine().toUtf8() + "\n<p>after</p>\n"));
        QsciScintilla *control = memo.shownControl();
        control->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
        QApplication::processEvents();
        PaintSpy spy(control->viewport());
        QTest::keyClick(control, Qt::Key_W);
        QTRY_VERIFY(!spy.painted.isEmpty());
        QApplication::processEvents();
        QCOMPARE(memo.Text().left(3), QStringLiteral("w<!"));
        const int lineHeight = int(control->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        QVERIFY2(spy.painted.boundingRect().bottom() < lineHeight,
                 qPrintable(QStringLiteral("painted down to %1, lines are %2 high")
                                .arg(spy.painted.boundingRect().bottom())
                                .arg(lineHeight)));
    }

    // While the text holds a long line it is shown in pieces by a view of its own; what is
    // typed there goes into the text at the place typed, undo undoes it, and the view
    // follows a selection made by a command. Without the line the editor shows itself again.
    void longLineIsShownInPieces()
    {
        TSynMemo memo;
        const QByteArray line = longLine().toUtf8();
        QVERIFY(showSettled(memo, "<p>above</p>\n" + line + "\n"));
        QsciScintilla *view = memo.shownControl();
        QVERIFY(view != memo.Editor());
        QVERIFY(view->isVisible());
        QVERIFY(!memo.Editor()->isVisible());
        QCOMPARE(view->lines(), memo.Editor()->lines() + int(memo.findChild<LongLineView *>()->breaks().size()));

        const long at = 13 + 100000; // inside the long line
        memo.Editor()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(at), at);
        QApplication::processEvents();
        auto *pieces = memo.findChild<LongLineView *>();
        QCOMPARE(pieces->textFromShown(view->SendScintilla(Sci::SCI_GETCURRENTPOS)), at);
        QTest::keyClicks(view, QStringLiteral("XYZ"));
        QApplication::processEvents();
        QCOMPARE(EditorPositions::toStoreBytes(memo.Text()),
                 "<p>above</p>\n" + line.left(100000) + "XYZ" + line.mid(100000) + "\n");
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS), at + 3);
        QVERIFY(memo.Editor()->isModified());
        memo.Undo();
        QApplication::processEvents();
        QCOMPARE(EditorPositions::toStoreBytes(memo.Text()), "<p>above</p>\n" + line + "\n");

        // A command moves the caret far along the line: the view shows it there.
        memo.SetCaretPos(200001, 2);
        QApplication::processEvents();
        QCOMPARE(memo.Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS), 13 + 200000);
        const long caretLine = view->SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                   static_cast<unsigned long>(view->SendScintilla(Sci::SCI_GETCURRENTPOS)));
        const long top = view->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        QVERIFY(caretLine >= top && caretLine < top + view->SendScintilla(Sci::SCI_LINESONSCREEN));

        memo.setText(shortPage);
        QVERIFY(!memo.LongLines());
        QCOMPARE(memo.shownControl(), static_cast<QsciScintilla *>(memo.Editor()));
        QVERIFY(memo.Editor()->isVisible());
        QVERIFY(!view->isVisible());
    }

    void wrappingOffStaysOffAfterTheLongLine()
    {
        TSynMemo memo;
        memo.setWordWrap(false);
        memo.setText(longLine());
        QVERIFY(memo.LongLines());
        memo.setText(shortPage);
        QVERIFY(!memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapNone);
        memo.setWordWrap(true);
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
    }

    // Replacing a long text by another keeps the editor unwrapped throughout, also
    // when the text is replaced by the control's own call (no pause of wrapping around
    // it); an emptied text is judged by what is typed next.
    void replacedTextIsJudgedByTheNewText()
    {
        TSynMemo memo;
        memo.setWordWrap(true);
        memo.setText(longLine());
        QList<int> modes;
        connect(memo.Editor(), &QsciScintillaBase::SCN_MODIFIED, this,
                [&](int, int type, const char *, int, int, int, int, int, int, int) {
                    if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                        modes.append(int(memo.Editor()->wrapMode()));
                });
        memo.Editor()->setText(longLine() + QStringLiteral("<p>again</p>"));
        QVERIFY(memo.LongLines());
        QVERIFY(!modes.isEmpty());
        QVERIFY(!modes.contains(int(QsciScintilla::WrapWord)));

        memo.setText(QString());
        memo.setSelText(QStringLiteral("<p>short</p>"));
        QVERIFY(!memo.LongLines());
        QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
    }

    void swappingKeepsEachDocumentsState()
    {
        TSynMemo memo;
        memo.setWordWrap(true);
        TFileObject longDoc;
        TFileObject shortDoc;
        memo.setText(longLine());
        longDoc.SaveFromEditor(&memo); // the long text goes into longDoc, shortDoc's turn
        memo.setText(shortPage);
        for (int round = 0; round < 2; ++round) {
            shortDoc.SaveFromEditor(&memo);
            longDoc.LoadIntoEditor(&memo);
            QVERIFY(memo.LongLines());
            QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapNone);
            QVERIFY(passesSuspended(memo));
            longDoc.SaveFromEditor(&memo);
            shortDoc.LoadIntoEditor(&memo);
            QVERIFY(!memo.LongLines());
            QCOMPARE(memo.Editor()->wrapMode(), QsciScintilla::WrapWord);
            QVERIFY(passesRunning(memo));
        }
    }

    // Caret moves are reported once each, with the line and column, on long lines
    // as on others.
    void caretMovesReported_data()
    {
        QTest::addColumn<bool>("longText");
        QTest::newRow("short lines") << false;
        QTest::newRow("long line") << true;
    }

    void caretMovesReported()
    {
        QFETCH(bool, longText);
        TSynMemo memo;
        memo.resize(600, 400);
        memo.show();
        const QString second = longText ? longLine() : QStringLiteral("<p>caf\u00e9 au lait</p>");
        memo.setText(QStringLiteral("first\r\n") + second);
        QCOMPARE(memo.LongLines(), longText);
        QSignalSpy moved(memo.Editor(), &QsciScintilla::cursorPositionChanged);
        for (int column : {5, 0, int(second.size())}) {
            moved.clear();
            memo.SetCaretPos(column + 1, 2);
            QApplication::processEvents();
            QCOMPARE(moved.count(), 1);
            QCOMPARE(moved.at(0).at(0).toInt(), 1);
            QCOMPARE(moved.at(0).at(1).toInt(), column);
        }
        // No move, no report.
        moved.clear();
        memo.SetCaretPos(int(second.size()) + 1, 2);
        QApplication::processEvents();
        QCOMPARE(moved.count(), 0);
    }

    // Columns count UTF-16 units from the line start. On a long line the count runs
    // over ASCII stretches and pieces with other characters, on both sides of the
    // store's gap (where the last edit was made).
    void caretColumnOnALongLine_data()
    {
        QTest::addColumn<QString>("filler");
        QTest::newRow("ASCII") << QStringLiteral("<b>plain</b> ");
        QTest::newRow("accented") << QStringLiteral("caf\u00e9 na\u00efve ");
        QTest::newRow("emoji") << QStringLiteral("smile \U0001F600 ");
        QTest::newRow("Japanese") << QStringLiteral("\u65e5\u672c\u8a9e");
        QTest::newRow("mixed") << QStringLiteral("a\u00e9\u65e5\U0001F600b ");
    }

    void caretColumnOnALongLine()
    {
        QFETCH(QString, filler);
        TSynMemo memo;
        QString second;
        while (second.toUtf8().size() <= TSynMemo::LongLineBytes)
            second += filler;
        QString line = QStringLiteral("first line\r\n") + second;
        memo.setText(line);
        QVERIFY(memo.LongLines());
        // An edit in the middle of the long line puts the gap there.
        const qsizetype lineStart = line.indexOf(QLatin1Char('\n')) + 1;
        qsizetype middle = lineStart + (line.size() - lineStart) / 2;
        if (line.at(middle).isLowSurrogate())
            ++middle;
        memo.setSelStart(int(middle) + 1); // the text counts CR LF as two, like `line`
        memo.setSelText(QStringLiteral("X"));
        line.insert(middle, QLatin1Char('X'));
        QCOMPARE(memo.Text(), line);

        const qsizetype probes[] = {lineStart,  middle - 3,      middle,     middle + 1,
                                    middle + 7, line.size() - 1, line.size()};
        for (qsizetype at : probes) {
            if (at < line.size() && line.at(at).isLowSurrogate())
                ++at;
            memo.setSelStart(int(at) + 1);
            int column = 0;
            int row = 0;
            memo.GetCaretPos(column, row);
            QCOMPARE(row, 2);
            QCOMPARE(column, int(at - lineStart) + 1);
            QCOMPARE(memo.SelStart(), int(at) + 1);
        }
    }
};

TESSALINE_TEST_MAIN(TestLongLines, QApplication)
#include "tst_longlines.moc"
