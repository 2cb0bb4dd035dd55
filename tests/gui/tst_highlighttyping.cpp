// Typing into a page in the source editor: no text a user types or pastes ends the
// program in the HTML highlighter, and the styles the editor keeps through the edits
// are those of the same text styled from its start.

#include "shell/RestyleLimiter.h"
#include "shell/ScintillaText.h"
#include "shell/StyleBlocks.h"
#include "shell/SynMemo.h"

#include "TestSupport.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>

using Sci = QsciScintillaBase;

namespace
{

long send(QsciScintillaBase *control, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return control->SendScintilla(message, wParam, lParam);
}

// The style of every byte, the text after the styled part styled first.
QByteArray allStyles(QsciScintillaBase *control)
{
    const long styled = send(control, Sci::SCI_GETENDSTYLED);
    const long line = send(control, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    send(control, Sci::SCI_COLOURISE,
         static_cast<unsigned long>(send(control, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))), -1L);
    return ScintillaText::styles(control, 0, send(control, Sci::SCI_GETLENGTH));
}

// The styles the editor gives the text styled afresh from its start.
QByteArray freshStyles(const QByteArray &storeBytes)
{
    TSynMemo memo;
    memo.loadAllBytes(storeBytes);
    send(memo.Editor(), Sci::SCI_COLOURISE, 0UL, -1L);
    return ScintillaText::styles(memo.Editor(), 0, send(memo.Editor(), Sci::SCI_GETLENGTH));
}

// The text shown, styled and painted, as it is when a key comes.
bool showPage(TSynMemo &memo, const QByteArray &text)
{
    memo.resize(600, 400);
    memo.show();
    memo.loadAllBytes(text);
    if (!QTest::qWaitForWindowExposed(&memo))
        return false;
    memo.shownControl()->viewport()->repaint();
    QApplication::processEvents();
    return true;
}

// The view paints now, as it does after a key: that styles what it shows.
void paint(TSynMemo &memo)
{
    memo.shownControl()->viewport()->repaint();
    QApplication::processEvents();
}

// Types `keys` one key at a time into the editor's text control, painting after each.
void typeKeys(TSynMemo &memo, const QByteArray &keys)
{
    for (const QChar key : QString::fromUtf8(keys)) {
        if (key == QLatin1Char('\n'))
            QTest::keyClick(memo.Editor(), Qt::Key_Return);
        else if (key.unicode() < 0x80)
            QTest::keyClicks(memo.Editor(), QString(key));
        else // a key of its own on some keyboard, as a layout or input method sends it
            QTest::sendKeyEvent(QTest::Click, memo.Editor(), Qt::Key_unknown, QString(key), Qt::NoModifier);
        paint(memo);
    }
}

// Shows the page, types `typed` at `at` one key at a time, and returns the text then held.
QByteArray typedInto(TSynMemo &memo, const QByteArray &page, qsizetype at, const QByteArray &typed)
{
    if (!showPage(memo, page))
        return QByteArray();
    QsciScintilla *control = memo.Editor();
    send(control, Sci::SCI_GOTOPOS, static_cast<unsigned long>(at));
    typeKeys(memo, typed);
    return ScintillaText::bytes(control, 0, send(control, Sci::SCI_GETLENGTH));
}

// Where the two style runs first differ, with the text there.
QString firstDifference(const QByteArray &text, const QByteArray &kept, const QByteArray &fresh)
{
    if (kept.size() != fresh.size())
        return QStringLiteral("%1 styles kept for %2 bytes").arg(kept.size()).arg(fresh.size());
    qsizetype at = 0;
    while (at < kept.size() && kept.at(at) == fresh.at(at))
        ++at;
    if (at == kept.size())
        return QString();
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return QStringLiteral("at byte %1 (style %2, afresh %3) in \"%4\" [here] \"%5\"")
        .arg(at)
        .arg(int(uchar(kept.at(at))))
        .arg(int(uchar(fresh.at(at))))
        .arg(QString::fromUtf8(text.mid(from, at - from)), QString::fromUtf8(text.mid(at, 40)));
}

struct Typed {
    qsizetype at = -1;
    QByteArray text;
    QByteArray styles; // those kept through the keys
    QString fault;     // what went wrong, with where the styles differ from a styling afresh
};

// Shows the page, types `keys` before the first `before` in it, and compares the styles
// kept with those of the text styled afresh.
Typed typeBefore(TSynMemo &memo, const QByteArray &page, const QByteArray &before, const QByteArray &keys)
{
    Typed typed;
    typed.at = page.indexOf(before);
    if (typed.at <= 0) {
        typed.fault = QStringLiteral("no \"%1\" in the page").arg(QString::fromUtf8(before));
        return typed;
    }
    typed.text = typedInto(memo, page, typed.at, keys);
    if (typed.text != QByteArray(page).insert(typed.at, keys)) {
        typed.fault = QStringLiteral("the text became \"%1\"").arg(QString::fromUtf8(typed.text));
        return typed;
    }
    typed.styles = allStyles(memo.Editor());
    typed.fault = firstDifference(typed.text, typed.styles, freshStyles(typed.text));
    return typed;
}

QByteArray pageBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages the program ships and the pages the fuzz targets read.
QStringList realPages()
{
    const QDir data(qEnvironmentVariable("TESSALINE_DATA_DIR"));
    QStringList pages;
    for (const QString &folder : {data.filePath(QStringLiteral("Templates")),
                                  data.filePath(QStringLiteral("../fuzz/corpus/pages"))}) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            pages.append(dir.filePath(name));
    }
    return pages;
}

// What a user types or pastes into a page: markup, entities, comments, style sheets and
// scripts, whole and in pieces. The highlighter restyles an edited line from the state
// the line before it ended in, and gives the text the styles a pass from the start gives.
const QList<QByteArray> soundFragments = {
    "<", ">", "</", "<!--", "-->", "-", "&", "&amp;", "&amp", "&#38;", "&#x26;", "&nbsp;", "&lt;p&gt;", ";", "#",
    "<p>", "</p>", "<b>x</b>", "<br />", "<a href=\"", "\"", "'", "=", " ", "x", "\n", "\xc3\xa9", "\xe2\x80\x94",
    "<!-- note -->", "<!DOCTYPE html>", "<img src=\"a.png\" alt=\"&quot;\">", "<style>", "</style>",
    "p { color: red; }", "a:hover { background: url(\"x.png\") }", "/*", "*/", "{", "}", "<script>", "</script>",
    "<script type=\"text/javascript\">", "var s = '<b>' + 1;", "if (a<b) { c = 1; }", "// c",
    "<?php echo \"&<!\"; ?>", "&<!--", "x&<!-- c -->", "&<p>", "<&", "&&"};

// Declarations, CDATA, server blocks and their pieces, left open: the highlighter does not
// keep all of its state in such text at a line's end, so restyling a line after one can
// differ from a pass from the start (its own fault, not one of the program's styling steps).
// Typed with the rest, they must not end the program, and the lines typed afterwards where
// the text before them leaves the highlighter as at a page's start are styled as afresh.
// Backspaces and the other fragments can still leave a page's own declaration open: the
// seeds of the style checks below do not.
const QList<QByteArray> openFragments = {
    "<!", "<!-", "&<!", "x&<!-", "<!DOCTYPE", "<!ENTITY", "<![CDATA[", "]]>", "<![", "[", "]", "%", "<?php", "?>",
    "<%", "%>", "<?xml version=\"1.0\"?>", "<!-- <script> -->", "<<!", "&#<!", "\"&<!", "\"</"};

} // namespace

class TestHighlightTyping : public QObject
{
    Q_OBJECT

private slots:
    // Typing "&<!" after "&" ended the program in the highlighter: the entity took the
    // "<", and "<!" then styled back before where the highlighter stood. The "<" that
    // opens a comment or declaration is styled with it, not with the entity before it.
    void entityBeforeDeclaration_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("&<! at a paragraph's start") << QByteArray("<p>x</p>") << 0 << QByteArray("&<!");
        QTest::newRow("&<!-- at a paragraph's start") << QByteArray("<p>x</p>") << 0 << QByteArray("&<!--");
        QTest::newRow("x&<!- at a paragraph's start") << QByteArray("<p>x</p>") << 0 << QByteArray("x&<!-");
        QTest::newRow("&<! into an empty page") << QByteArray() << 0 << QByteArray("&<!");
        QTest::newRow("&<!-- into an empty page") << QByteArray() << 0 << QByteArray("&<!--");
        QTest::newRow("&<! in a paragraph's text") << QByteArray("<p>x</p>\n") << 4 << QByteArray("&<!");
        QTest::newRow("&<!-- after an entity") << QByteArray("<p>&amp;</p>\n") << 8 << QByteArray("c&<!--");
    }

    void entityBeforeDeclaration()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, at);
        QFETCH(QByteArray, typed);
        TSynMemo memo;
        const QByteArray text = typedInto(memo, page, at, typed);
        QCOMPARE(text, QByteArray(page).insert(at, typed));
        const QByteArray styles = allStyles(memo.Editor());
        QCOMPARE(styles, freshStyles(text));
        const qsizetype lt = at + typed.indexOf("&<") + 1;
        QVERIFY2(styles.at(lt) == styles.at(lt + 1) && styles.at(lt) != styles.at(lt - 1),
                 qPrintable(QStringLiteral("'&' %1, '<' %2, '!' %3")
                                .arg(int(styles.at(lt - 1)))
                                .arg(int(styles.at(lt)))
                                .arg(int(styles.at(lt + 1)))));
    }

    // "<!" followed by what opens no declaration, comment or marked section is text: the
    // tags after it stay tags. In a style sheet it is the style block's end tag that
    // must stay one, or the rest of the page is taken for style sheet.
    void bangWithoutDeclaration_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("before"); // the keys go in before this text
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("tag"); // the tag after them, which stays one
        const QByteArray sheet("<html><head>\n<style>\np { color: red; }\n</style>\n</head><body><p>x</p></body></html>\n");
        QTest::newRow("&<! in a style sheet") << sheet << QByteArray(" }\n</style>") << QByteArray("&<!") << QByteArray("</style>");
        QTest::newRow("<! in a style sheet") << sheet << QByteArray(" }\n</style>") << QByteArray("<!") << QByteArray("</style>");
        QTest::newRow("&<! at a style sheet's end") << sheet << QByteArray("\n</style>") << QByteArray("&<!") << QByteArray("</style>");
        QTest::newRow("a<!-b in a style sheet") << sheet << QByteArray(" }\n</style>") << QByteArray("a<!-b") << QByteArray("</style>");
        QTest::newRow("&<! in a paragraph") << QByteArray("<p>x y</p>\n<p>z</p>\n") << QByteArray(" y</p>") << QByteArray("&<!")
                                            << QByteArray("</p>");
    }

    void bangWithoutDeclaration()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, tag);
        TSynMemo memo;
        const Typed result = typeBefore(memo, page, before, typed);
        QVERIFY2(result.fault.isEmpty(), qPrintable(result.fault));
        const qsizetype tagAt = result.text.indexOf(tag, result.at + typed.size());
        QVERIFY(tagAt > 0);
        for (qsizetype i = tagAt; i < tagAt + tag.size(); ++i)
            QCOMPARE(int(result.styles.at(i)), StyleBlocks::htmlTagStyle);
        // The page's paragraph lies outside any style block.
        QVERIFY(!StyleBlocks::inside(memo.Editor(), long(result.text.indexOf("<p>x") + 3)));
    }

    // A key typed on a line after one that ends inside a declaration or a regular
    // expression: the highlighter restyles the line from the state a pass from the start
    // has there, not from the style the line before ends with.
    void lineAfterAnOpenConstruct_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("before"); // the key goes in before this text
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("a doctype over two lines")
            << QByteArray("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\n"
                          "  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html><body><p>x</p></body></html>\n")
            << QByteArray("\"http") << QByteArray("x");
        QTest::newRow("a doctype's name at a line's end")
            << QByteArray("<p>x</p><!DOCTYPE\n<p>y</p>\n") << QByteArray("y</p>") << QByteArray("}");
        QTest::newRow("an entity declaration's name at a line's end")
            << QByteArray("<p>x</p><!ENTITY\n<p>y</p>\n") << QByteArray("y</p>") << QByteArray("x");
        QTest::newRow("a regular expression at a script line's end")
            << QByteArray("<script>\nvar r = /ab\nvar x = 1;\n</script>\n") << QByteArray("x = 1") << QByteArray("y");
        QTest::newRow("a regular expression at a server block's line's end")
            << QByteArray("<p>x<%/p>\n<p>y</p>\n") << QByteArray("y</p>") << QByteArray("=");
    }

    void lineAfterAnOpenConstruct()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, typed);
        TSynMemo memo;
        const Typed result = typeBefore(memo, page, before, typed);
        QVERIFY2(result.fault.isEmpty(), qPrintable(result.fault));
    }

    // Random fragments typed, pasted and deleted at random places of real pages, with
    // the view painting as it does after each key: nothing ends the program, and the
    // styles kept are those of the final text styled afresh. A page with a line long
    // enough for the editor's own restyling of long lines is edited too. With open
    // declarations and server blocks among the fragments, the styles are compared on lines
    // typed afterwards, which hold a declaration and a regular expression left open at a
    // line's end and closed on the next: the edits before may have left the highlighter
    // elsewhere in a state it does not keep at a line's end.
    void randomEditsKeepFreshStyles_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("longLine");
        QTest::addColumn<bool>("open");
        QTest::addColumn<quint32>("seed");
        const QStringList pages = realPages();
        QVERIFY(pages.size() >= 6);
        for (const QString &page : pages) {
            const QByteArray name = QFileInfo(page).fileName().toUtf8();
            for (quint32 seed : {1u, 2u, 3u})
                QTest::addRow("%s seed %u", name.constData(), seed) << page << false << false << seed;
            QTest::addRow("%s seed 4, open declarations", name.constData()) << page << false << true << 4u;
        }
        const QByteArray first = QFileInfo(pages.first()).fileName().toUtf8();
        QTest::addRow("%s with a long line", first.constData()) << pages.first() << true << false << 5u;
        QTest::addRow("%s with a long line, open declarations", first.constData()) << pages.first() << true << true << 6u;
    }

    void randomEditsKeepFreshStyles()
    {
        QFETCH(QString, page);
        QFETCH(bool, longLine);
        QFETCH(bool, open);
        QFETCH(quint32, seed);
        QByteArray text = pageBytes(page);
        QVERIFY(!text.isEmpty());
        if (longLine) {
            // The page's own markup made into one line past the long-line limit, after it.
            QByteArray line = text;
            line.replace('\r', ' ').replace('\n', ' ');
            QByteArray joined;
            while (joined.size() <= TSynMemo::LongLineBytes)
                joined += line;
            text += "\n" + joined + "\n<p>after</p>\n";
        }
        TSynMemo memo;
        QVERIFY(showPage(memo, text));
        QCOMPARE(memo.LongLines(), longLine);
        if (longLine)
            QVERIFY(memo.findChild<RestyleLimiter *>()->isActive());

        const QList<QByteArray> fragments = open ? soundFragments + openFragments : soundFragments;
        QRandomGenerator random(seed);
        QStringList edits;
        const int count = longLine ? 30 : 60;
        QsciScintilla *control = memo.Editor();
        for (int n = 0; n < count; ++n) {
            const QByteArrayView bytes = ScintillaText::controlBytes(control);
            // A place between characters, not inside one of several bytes.
            long at = long(random.bounded(qint64(bytes.size()) + 1));
            while (at > 0 && at < bytes.size() && (uchar(bytes.at(at)) & 0xc0) == 0x80)
                --at;
            const QByteArray &fragment = fragments.at(random.bounded(qsizetype(fragments.size())));
            const int kind = random.bounded(10);
            if (kind < 6) {
                send(control, Sci::SCI_GOTOPOS, static_cast<unsigned long>(at));
                typeKeys(memo, fragment);
                edits.append(QStringLiteral("typed \"%1\" at %2").arg(QString::fromUtf8(fragment)).arg(at));
            } else if (kind < 8) {
                send(control, Sci::SCI_GOTOPOS, static_cast<unsigned long>(at));
                control->replaceSelectedText(QString::fromUtf8(fragment));
                paint(memo);
                edits.append(QStringLiteral("pasted \"%1\" at %2").arg(QString::fromUtf8(fragment)).arg(at));
            } else {
                // Backspace over a few characters.
                send(control, Sci::SCI_GOTOPOS, static_cast<unsigned long>(at));
                const int keys = 1 + random.bounded(6);
                for (int k = 0; k < keys; ++k) {
                    QTest::keyClick(control, Qt::Key_Backspace);
                    paint(memo);
                }
                edits.append(QStringLiteral("%1 backspaces at %2").arg(keys).arg(at));
            }
        }
        if (longLine)
            memo.findChild<RestyleLimiter *>()->settle(QRegion());

        QByteArray edited = ScintillaText::bytes(control, 0, send(control, Sci::SCI_GETLENGTH));
        if (!open) {
            const QString difference = firstDifference(edited, allStyles(control), freshStyles(edited));
            QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral("\nafter: ") + edits.join(QStringLiteral("; "))));
            return;
        }
        // The lines go in at a line start where the text before leaves the highlighter as at
        // a page's start (the page's start is one), a key at a time.
        const QByteArray lines("<!DOCTYPE\nhtml PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<p class=\"after\">a &amp; b</p>\n"
                               "<script>\nvar r = /ab\nvar x = 1;\n</script>\n<p>end</p>\n");
        const QByteArray linesAlone = freshStyles(lines);
        const QByteArray keptBefore = allStyles(control);
        QList<qsizetype> lineStarts{0};
        for (qsizetype i = 0; i < edited.size(); ++i) {
            if (edited.at(i) == '\n' && keptBefore.at(i) == QsciLexerHTML::Default)
                lineStarts.append(i + 1);
        }
        qsizetype at = 0;
        for (int tries = 0; tries < 20; ++tries) {
            const qsizetype start = lineStarts.at(random.bounded(lineStarts.size()));
            if (freshStyles(edited.first(start) + lines).sliced(start) == linesAlone) {
                at = start;
                break;
            }
        }
        send(control, Sci::SCI_GOTOPOS, static_cast<unsigned long>(at));
        typeKeys(memo, lines);
        if (longLine)
            memo.findChild<RestyleLimiter *>()->settle(QRegion());
        const qsizetype typedEnd = at + send(control, Sci::SCI_GETLENGTH) - edited.size();
        edited = ScintillaText::bytes(control, 0, send(control, Sci::SCI_GETLENGTH));
        // Only the lines typed are compared.
        const QByteArray fresh = freshStyles(edited);
        const QByteArray kept = fresh.first(at) + allStyles(control).sliced(at, typedEnd - at) + fresh.sliced(typedEnd);
        const QString difference = firstDifference(edited, kept, fresh);
        QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral("\nafter: ") + edits.join(QStringLiteral("; "))));
    }
};

TESSALINE_TEST_MAIN(TestHighlightTyping, QApplication)
#include "tst_highlighttyping.moc"
