// The view that shows a text's long lines in pieces: what it shows is always the text
// with a line feed at each break, whichever control a change is made in, and an edit in
// the view lands in the text where the user made it.

#include "shell/LongLineView.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QKeySequence>
#include <QRandomGenerator>
#include <QTest>

using Sci = QsciScintillaBase;

namespace
{

QByteArray textOf(QsciScintilla *control)
{
    const long length = control->SendScintilla(Sci::SCI_GETLENGTH);
    QByteArray bytes(length + 1, '\0');
    control->SendScintilla(Sci::SCI_GETTEXTRANGE, 0, static_cast<int>(length), bytes.data());
    bytes.truncate(length);
    return bytes;
}

void replace(QsciScintilla *control, long from, long to, const QByteArray &bytes)
{
    control->SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    control->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                           bytes.isEmpty() ? "" : bytes.constData());
}

// Markup on one line, about `bytes` long.
QByteArray markupLine(int bytes)
{
    QByteArray line;
    for (int n = 0; line.size() < bytes; ++n)
        line += QByteArray("<div class=\"item\" id=\"i") + QByteArray::number(n) + "\"><a href=\"/p/" +
                QByteArray::number(n) + ".html\">Item " + QByteArray::number(n) + "</a></div>";
    return line;
}

// The text as the view must show it: a line feed before each break.
QByteArray withBreaks(const QByteArray &text, const std::vector<long> &breaks)
{
    QByteArray shown;
    long from = 0;
    for (const long cut : breaks) {
        shown += text.mid(from, cut - from);
        shown += '\n';
        from = cut;
    }
    shown += text.mid(from);
    return shown;
}

// Whether the view shows the text, with no display line too long and no break where
// the user would see an empty piece or half a character.
QString mismatch(QsciScintilla *text, const LongLineView &view)
{
    const QByteArray bytes = textOf(text);
    const std::vector<long> &breaks = view.breaks();
    if (!std::is_sorted(breaks.begin(), breaks.end()))
        return QStringLiteral("breaks out of order");
    if (textOf(view.shown()) != withBreaks(bytes, breaks))
        return QStringLiteral("the view does not show the text");
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        const long cut = breaks[i];
        if (cut <= 0 || cut >= bytes.size())
            return QStringLiteral("a break at an end: %1").arg(cut);
        if (i > 0 && breaks[i - 1] == cut)
            return QStringLiteral("a break twice at %1").arg(cut);
        if (bytes.at(cut - 1) == '\n' || bytes.at(cut) == '\n')
            return QStringLiteral("a break beside a line break at %1").arg(cut);
        if ((static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            return QStringLiteral("a break inside a character at %1").arg(cut);
    }
    for (const QByteArray &line : textOf(view.shown()).split('\n'))
        if (line.size() > LongLineView::LongestEditedPiece)
            return QStringLiteral("a display line of %1 bytes").arg(line.size());
    return QString();
}

// The text a view edit must leave: the shown text's bytes, less the breaks' line feeds,
// with the edit made at the same place among them.
QByteArray expectedAfterShownEdit(const QByteArray &shownBefore, const std::vector<long> &breaksBefore, long at,
                                  long removed, const QByteArray &inserted)
{
    std::vector<bool> feed(shownBefore.size() + 1, false);
    for (std::size_t i = 0; i < breaksBefore.size(); ++i)
        feed[breaksBefore[i] + long(i)] = true;
    QByteArray text;
    for (long pos = 0; pos <= shownBefore.size(); ++pos) {
        if (pos == at)
            text += inserted;
        if (pos == shownBefore.size())
            break;
        const bool taken = pos >= at && pos < at + removed;
        if (!feed[pos] && !taken)
            text += shownBefore.at(pos);
    }
    return text;
}

// Where the key of a row is pressed, around the second break of the text.
enum class KeyPlace { SelectionAcross, BeforeBreak, AfterBreak };

QString clipboardText()
{
    return QApplication::clipboard()->text();
}

} // namespace

class TestLongLineView : public QObject
{
    Q_OBJECT

    QsciScintilla *m_text = nullptr;
    QsciScintilla *m_shown = nullptr;
    LongLineView *m_view = nullptr;

    void load(const QByteArray &bytes)
    {
        m_text->SendScintilla(Sci::SCI_CLEARALL);
        replace(m_text, 0, 0, bytes);
        m_text->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        m_view->attach();
    }

    void settle() { QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        m_text = new QsciScintilla;
        m_text->setUtf8(true);
        m_shown = new QsciScintilla;
        m_shown->setUtf8(true);
        m_view = new LongLineView(m_text, m_shown);
    }

    void cleanup()
    {
        delete m_view;
        delete m_shown;
        delete m_text;
    }

    void shownInPieces_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("markup") << QByteArray("<p>short</p>\n") + markupLine(5000) + "\n<p>after</p>\n";
        QTest::newRow("no tag ends or spaces") << QByteArray(3000, 'x') + "\nend";
        QTest::newRow("words") << QByteArray("word ").repeated(900);
        QTest::newRow("two-byte characters") << QByteArray("\xc3\xa9").repeated(1000) + "\n";
        QTest::newRow("three- and four-byte characters")
            << QByteArray("a\xe2\x82\xac\xf0\x9f\x98\x80").repeated(300) + "\n";
        QTest::newRow("short lines only") << QByteArray("<p>one</p>\n<p>two</p>\n");
        QTest::newRow("NUL bytes") << QByteArray(2000, '\0') + "<p>x</p>";
        QTest::newRow("empty") << QByteArray();
    }

    void shownInPieces()
    {
        QFETCH(QByteArray, text);
        load(text);
        QCOMPARE(textOf(m_text), text);
        QCOMPARE(mismatch(m_text, *m_view), QString());
        // Lines that fit are shown as they are.
        if (!text.contains(QByteArray(LongLineView::LongestPiece + 1, 'x')) && text.size() < 100)
            QVERIFY(m_view->breaks().empty());
    }

    void positionsMapBothWays()
    {
        load(QByteArray("ab\n") + markupLine(1000));
        const std::vector<long> &breaks = m_view->breaks();
        QVERIFY(!breaks.empty());
        const long cut = breaks.front();
        // The break's offset shows at the end of the piece before it, or at the start of
        // the piece after it; both are that offset in the text.
        QCOMPARE(m_view->shownFromText(cut), cut);
        QCOMPARE(m_view->shownAfter(cut), cut + 1);
        QCOMPARE(m_view->textFromShown(cut), cut);
        QCOMPARE(m_view->textFromShown(cut + 1), cut);
        QCOMPARE(m_view->textFromShown(cut + 2), cut + 1);
        for (long pos = 0; pos <= long(textOf(m_text).size()); pos += 7)
            QCOMPARE(m_view->textFromShown(m_view->shownFromText(pos)), pos);
    }

    // Edits at random places, in the text and in the view, single bytes and pieces, line
    // breaks and whole breaks' line feeds among them, and undo: after each, the view
    // shows the text, and a view edit changed the text where it was made.
    void randomEditsKeepTheViewInStep()
    {
        load(QByteArray("<p>first</p>\n") + markupLine(6000) + "\n" + QByteArray("\xc3\xa9t\xc3\xa9 ").repeated(200) +
             "\n<p>last</p>");
        QRandomGenerator random(20261213);
        const QList<QByteArray> pieces{"x", "<b>", "\n", "\xc3\xa9", "a b c", markupLine(400), QByteArray("\n\n"),
                                       QByteArray("z").repeated(170)};
        for (int step = 0; step < 600; ++step) {
            const int kind = random.bounded(10);
            if (kind < 4) {
                // In the text control, as a command would.
                const long length = m_text->SendScintilla(Sci::SCI_GETLENGTH);
                const long at = random.bounded(int(length) + 1);
                const long removed = kind == 0 ? std::min<long>(random.bounded(300), length - at) : 0;
                const QByteArray inserted = kind == 0 ? QByteArray() : pieces[random.bounded(int(pieces.size()))];
                // Never inside a character.
                const QByteArray before = textOf(m_text);
                long from = at;
                while (from > 0 && from < before.size() && (uchar(before.at(from)) & 0xC0) == 0x80)
                    --from;
                long to = std::min<long>(from + removed, before.size());
                while (to < before.size() && (uchar(before.at(to)) & 0xC0) == 0x80)
                    ++to;
                replace(m_text, from, to, inserted);
                QCOMPARE(textOf(m_text), before.left(from) + inserted + before.mid(to));
            } else if (kind < 9) {
                // In the view, as the user would, at any place including a break's line feed.
                const QByteArray shownBefore = textOf(m_shown);
                const std::vector<long> breaksBefore = m_view->breaks();
                long at = random.bounded(int(shownBefore.size()) + 1);
                while (at > 0 && at < shownBefore.size() && (uchar(shownBefore.at(at)) & 0xC0) == 0x80)
                    --at;
                long removed = kind >= 7 ? std::min<long>(random.bounded(1, 40), shownBefore.size() - at) : 0;
                while (at + removed < shownBefore.size() && (uchar(shownBefore.at(at + removed)) & 0xC0) == 0x80)
                    ++removed;
                const QByteArray inserted = kind >= 7 ? QByteArray() : pieces[random.bounded(int(pieces.size()))];
                replace(m_shown, at, at + removed, inserted);
                QCOMPARE(textOf(m_text), expectedAfterShownEdit(shownBefore, breaksBefore, at, removed, inserted));
            } else {
                m_text->undo();
            }
            QCOMPARE(textOf(m_shown), withBreaks(textOf(m_text), m_view->breaks()));
            settle();
            const QString fault = mismatch(m_text, *m_view);
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(fault)));
        }
    }

    // A change too large to carry over shows the text afresh once the change is over; shown
    // afresh sooner (a load, or the view left and taken up again), the view takes edits at once.
    void viewShownAfreshTakesEditsAtOnce_data()
    {
        QTest::addColumn<bool>("leftFirst");
        QTest::newRow("shown afresh") << false;
        QTest::newRow("left and taken up again") << true;
    }

    void viewShownAfreshTakesEditsAtOnce()
    {
        QFETCH(bool, leftFirst);
        load(markupLine(1000));
        replace(m_text, 0, 0, QByteArray(LongLineView::LargeChange + 1, 'a'));
        if (leftFirst)
            m_view->detach();
        m_view->attach();
        QCOMPARE(mismatch(m_text, *m_view), QString());
        const QByteArray before = textOf(m_text);
        replace(m_shown, 5, 5, "Q");
        QCOMPARE(textOf(m_text), before.left(5) + "Q" + before.mid(5));
        settle();
        QCOMPARE(textOf(m_text), before.left(5) + "Q" + before.mid(5));
        QCOMPARE(mismatch(m_text, *m_view), QString());
    }

    void keysAtABreakActOnTheText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("atPieceStart"); // else at the end of the piece before
        QTest::addColumn<int>("removedOffset");  // from the break's offset
        QTest::newRow("backspace at a piece's start") << int(Qt::Key_Backspace) << true << -1;
        QTest::newRow("backspace at a piece's end") << int(Qt::Key_Backspace) << false << -1;
        QTest::newRow("delete at a piece's end") << int(Qt::Key_Delete) << false << 0;
        QTest::newRow("delete at a piece's start") << int(Qt::Key_Delete) << true << 0;
    }

    void keysAtABreakActOnTheText()
    {
        QFETCH(int, key);
        QFETCH(bool, atPieceStart);
        QFETCH(int, removedOffset);
        const QByteArray text = markupLine(1000);
        load(text);
        const long cut = m_view->breaks().at(1);
        const long caret = atPieceStart ? m_view->shownAfter(cut) : m_view->shownFromText(cut);
        m_shown->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
        QTest::keyClick(m_shown, Qt::Key(key));
        settle();
        QByteArray expected = text;
        expected.remove(cut + removedOffset, 1);
        QCOMPARE(textOf(m_text), expected);
        QCOMPARE(mismatch(m_text, *m_view), QString());
    }

    // Every key of the view's command set, and a typed character, on a selection across a
    // break and at a caret on either side of one: the text and the clipboard end as the
    // same key leaves them in an ordinary control holding the text.
    void everyKeyActsAsOnTheText_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("place");
        const std::pair<KeyPlace, const char *> places[] = {{KeyPlace::SelectionAcross, "selection across a break"},
                                                             {KeyPlace::BeforeBreak, "caret before a break"},
                                                             {KeyPlace::AfterBreak, "caret after a break"}};
        QList<QList<int>> keys;
        QStringList names;
        // The command set as the control has it.
        QsciScintilla probe;
        for (const QsciCommand *command : probe.standardCommands()->commands()) {
            for (const int key : {command->key(), command->alternateKey()}) {
                if (key == 0)
                    continue;
                keys.append(QList<int>{key});
                names.append(command->description() + QStringLiteral(" (") +
                             QKeySequence(key).toString(QKeySequence::PortableText) + QLatin1Char(')'));
            }
        }
        QVERIFY(keys.size() > 60);
        keys.append(QList<int>{int(Qt::Key_X)});
        names.append(QStringLiteral("a typed character"));
        keys.append(QList<int>{int(Qt::Key_Insert), int(Qt::Key_X), int(Qt::Key_Insert)});
        names.append(QStringLiteral("a character typed over"));
        for (qsizetype i = 0; i < keys.size(); ++i)
            for (const auto &[place, where] : places)
                QTest::addRow("%s, %s", qPrintable(names.at(i)), where) << keys.at(i) << int(place);
    }

    void everyKeyActsAsOnTheText()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, place);
        const QByteArray text = QByteArray("<p>above</p>\n") + markupLine(900) + "\n<p>below</p>\n";
        load(text);
        QCOMPARE(m_view->breaks().size() > 2, true);
        const long cut = m_view->breaks().at(1);
        long anchor = cut;
        long caret = cut;
        long shownAnchor = m_view->shownFromText(cut);
        long shownCaret = shownAnchor;
        if (place == int(KeyPlace::SelectionAcross)) {
            anchor = cut - 7;
            caret = cut + 9;
            shownAnchor = m_view->shownFromText(anchor);
            shownCaret = m_view->shownFromText(caret);
        } else if (place == int(KeyPlace::AfterBreak)) {
            shownAnchor = shownCaret = m_view->shownAfter(cut);
        }
        QsciScintilla plain;
        plain.setUtf8(true);
        replace(&plain, 0, 0, text);
        plain.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        plain.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);

        const auto press = [&keys](QWidget *control) {
            for (const int key : keys)
                QTest::keyClick(control, Qt::Key(key & ~Qt::KeyboardModifierMask),
                                Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        };
        const QString clip = QStringLiteral("<i>clip</i>");
        QApplication::clipboard()->setText(clip);
        press(&plain);
        const QByteArray plainText = textOf(&plain);
        const QString plainClip = clipboardText();

        QApplication::clipboard()->setText(clip);
        m_shown->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(shownAnchor), shownCaret);
        press(m_shown);
        settle();
        QCOMPARE(textOf(m_text), plainText);
        QCOMPARE(clipboardText(), plainClip);
        QCOMPARE(mismatch(m_text, *m_view), QString());
    }

    // What the view hands to the primary selection and to a drag: the selected text.
    void copiesOfTheViewHoldTheText()
    {
        const QByteArray text = markupLine(900);
        load(text);
        const long cut = m_view->breaks().at(1);
        const long from = m_view->shownFromText(cut - 7);
        const long to = m_view->shownFromText(cut + 9);
        m_shown->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(from), to);
        const QByteArray shown = textOf(m_shown).mid(from, to - from);
        QVERIFY(shown.contains('\n'));
        QCOMPARE(m_view->textOfShownSelection(shown), text.mid(cut - 7, 16));
        // Bytes that are not the selection are not guessed at.
        QCOMPARE(m_view->textOfShownSelection(shown + "x"), QByteArray());
    }

    // A column made with the mouse is one of display pieces, which the text does not have.
    // Dragged, it would hand over no text while a move deleted its columns: it becomes the
    // plain selection from corner to corner, as at a key, and the drag carries its text,
    // which is what a move deletes.
    void columnSelectionDraggedAsAPlainSelection()
    {
        const QByteArray text = QByteArray("<p>a</p>\n") + markupLine(2000) + "\n";
        load(text);
        m_shown->resize(900, 500);
        m_shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shown));
        QWidget *viewport = m_shown->viewport();
        const long lineHeight = m_shown->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL);
        const auto point = [&](long line, long column) {
            const long pos = m_shown->SendScintilla(Sci::SCI_FINDCOLUMN, static_cast<unsigned long>(line), column);
            return QPoint(int(m_shown->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, pos)),
                          int(m_shown->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, pos) + lineHeight / 2));
        };
        const auto moveHeld = [viewport](const QPoint &to, Qt::KeyboardModifiers modifiers) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton,
                             Qt::LeftButton, modifiers);
            QApplication::sendEvent(viewport, &move);
        };

        // Ctrl and the mouse (the control's column key here, Alt elsewhere) across four pieces
        // of the long line (display lines 2 to 5).
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, point(2, 10));
        moveHeld(point(5, 40), Qt::ControlModifier);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, point(5, 40));
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE), 1L);
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_GETSELECTIONS), 4L);
        const long from = m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_FINDCOLUMN, 2UL, 10L));
        const long to = m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_FINDCOLUMN, 5UL, 40L));

        // Pressed on and moved away with the button held, as a drag starts.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, point(5, 25));
        moveHeld(point(5, 25) + QPoint(0, 4 * int(lineHeight)), Qt::NoModifier);
        const QList<QDrag *> drags = m_shown->findChildren<QDrag *>();
        QCOMPARE(drags.size(), 1);
        QVERIFY(drags.first()->mimeData());
        QCOMPARE(m_view->textOfShownSelection(drags.first()->mimeData()->text().toUtf8()), text.mid(from, to - from));
        // What a move deletes is the selection as the drag left it.
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE), 0L);
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_GETSELECTIONS), 1L);
        QCOMPARE(m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_GETSELECTIONSTART)), from);
        QCOMPARE(m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_GETSELECTIONEND)), to);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, point(5, 25) + QPoint(0, 4 * int(lineHeight)));
        QCOMPARE(textOf(m_text), text);
        QCOMPARE(mismatch(m_text, *m_view), QString());
    }

    void typingAtAPieceStartStaysThere()
    {
        const QByteArray text = markupLine(1000);
        load(text);
        const long cut = m_view->breaks().at(0);
        m_shown->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(m_view->shownAfter(cut)));
        QTest::keyClicks(m_shown, QStringLiteral("XY"));
        settle();
        QCOMPARE(textOf(m_text), text.left(cut) + "XY" + text.mid(cut));
        // Shown where it was typed: at the start of the piece, before the caret.
        const long caret = m_shown->SendScintilla(Sci::SCI_GETCURRENTPOS);
        QCOMPARE(textOf(m_shown).mid(caret - 3, 3), QByteArray("\nXY"));
        QCOMPARE(m_text->SendScintilla(Sci::SCI_GETCURRENTPOS), cut + 2);
    }

    void homeAndEndGoToTheTextsLineEnds()
    {
        const QByteArray line = markupLine(1000);
        load(QByteArray("<p>a</p>\n") + line + "\n<p>b</p>\n");
        const long lineStart = 9;
        const long lineEnd = lineStart + long(line.size());
        // From the middle of a piece in the middle of the line.
        const long middle = m_view->shownFromText(lineStart + 500);
        m_shown->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(middle));
        settle();
        // The caret moves in the text control too, without a selection on the way (the
        // control would hand it to the system's primary selection).
        int selections = 0;
        connect(m_text, &QsciScintillaBase::QSCN_SELCHANGED, this, [&](bool yes) { selections += yes ? 1 : 0; });
        QTest::keyClick(m_shown, Qt::Key_End);
        settle();
        QCOMPARE(m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_GETCURRENTPOS)), lineEnd);
        QCOMPARE(m_text->SendScintilla(Sci::SCI_GETCURRENTPOS), lineEnd);
        QCOMPARE(m_text->SendScintilla(Sci::SCI_GETANCHOR), lineEnd);
        QCOMPARE(selections, 0);
        QTest::keyClick(m_shown, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_GETCURRENTPOS)), lineStart);
        QCOMPARE(m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_GETANCHOR)), lineEnd);
        // A short line keeps the control's own keys.
        m_shown->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 2UL);
        QTest::keyClick(m_shown, Qt::Key_End);
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_GETCURRENTPOS), 8L);
    }

    void selectionsFollowEachOther()
    {
        load(QByteArray("<p>a</p>\n") + markupLine(2000));
        m_shown->SendScintilla(Sci::SCI_SETSEL, 300UL, 700L);
        QTest::keyClick(m_shown, Qt::Key_Shift); // any input: the text control takes the selection after it
        settle();
        QCOMPARE(m_text->SendScintilla(Sci::SCI_GETANCHOR), m_view->textFromShown(300));
        QCOMPARE(m_text->SendScintilla(Sci::SCI_GETCURRENTPOS), m_view->textFromShown(700));
        // A command selects in the text: the view follows.
        m_text->SendScintilla(Sci::SCI_SETSEL, 1000UL, 1010L);
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_GETANCHOR), m_view->shownFromText(1000));
        QCOMPARE(m_shown->SendScintilla(Sci::SCI_GETCURRENTPOS), m_view->shownFromText(1010));
    }

    void undoKeyUndoesInTheText()
    {
        const QByteArray text = markupLine(1000);
        load(text);
        m_shown->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 500UL);
        QTest::keyClicks(m_shown, QStringLiteral("abc"));
        settle();
        QVERIFY(textOf(m_text) != text);
        QTest::keyClick(m_shown, Qt::Key_Z, Qt::ControlModifier);
        settle();
        QCOMPARE(textOf(m_text), text);
        QCOMPARE(mismatch(m_text, *m_view), QString());
    }

    void viewShowsTheTextsStyles()
    {
        auto *lexer = new QsciLexerHTML(m_text);
        m_text->setLexer(lexer);
        load(QByteArray("<p class=\"a\">x</p>\n") + markupLine(3000) + "\n<!-- a comment -->\n");
        m_view->copyLook();
        const long shownLength = m_shown->SendScintilla(Sci::SCI_GETLENGTH);
        m_shown->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        m_text->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        const std::vector<long> &breaks = m_view->breaks();
        long text = 0;
        std::size_t next = 0;
        for (long shown = 0; shown < shownLength; ++shown) {
            if (next < breaks.size() && breaks[next] + long(next) == shown) {
                ++next;
                continue;
            }
            QCOMPARE(m_shown->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(shown)),
                     m_text->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(text)));
            ++text;
        }
        // And the styles' look.
        for (const unsigned long style : {0UL, 1UL, 3UL, 9UL})
            QCOMPARE(m_shown->SendScintilla(Sci::SCI_STYLEGETFORE, style),
                     m_text->SendScintilla(Sci::SCI_STYLEGETFORE, style));
    }

    // A jump to the end of a long text styles the lines in view at once and the text
    // before them once it comes into view.
    void farTextIsStyledWhenItComesIntoView()
    {
        auto *lexer = new QsciLexerHTML(m_text);
        m_text->setLexer(lexer);
        load(QByteArray("<p class=\"a\">x</p>\n") + markupLine(3 * 1024 * 1024) + "\n<!-- end -->\n");
        m_shown->resize(600, 300);
        m_shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shown));
        auto sameStyles = [this](long textFrom, long textTo) {
            for (long text = textFrom; text < textTo; ++text)
                if (m_shown->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(m_view->shownAfter(text))) !=
                    m_text->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(text)))
                    return false;
            return true;
        };
        const long length = m_text->SendScintilla(Sci::SCI_GETLENGTH);
        m_shown->SendScintilla(Sci::SCI_DOCUMENTEND);
        m_shown->repaint();
        QVERIFY(sameStyles(length - 2000, length));
        m_shown->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, 2000UL);
        m_shown->repaint();
        const long middle = m_view->textFromShown(m_shown->SendScintilla(Sci::SCI_POSITIONFROMLINE, 2001UL));
        QVERIFY(sameStyles(middle, middle + 1000));
        m_shown->SendScintilla(Sci::SCI_DOCUMENTSTART);
        m_shown->repaint();
        QVERIFY(sameStyles(0, 2000));
    }

    void marginNumbersTheTextsLines()
    {
        m_shown->resize(600, 400);
        m_shown->setMarginType(0, QsciScintilla::NumberMargin);
        m_text->setMarginType(0, QsciScintilla::NumberMargin);
        m_text->setMarginWidth(0, 40);
        load(QByteArray("<p>a</p>\n") + markupLine(1000) + "\n<p>b</p>\n");
        m_shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shown));
        m_shown->repaint();
        auto label = [this](long line) {
            QByteArray bytes(32, '\0');
            const long length = m_shown->SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                                       bytes.data());
            return bytes.left(length);
        };
        QCOMPARE(label(0), QByteArray("1"));
        QCOMPARE(label(1), QByteArray("2"));
        QCOMPARE(label(2), QByteArray()); // the long line's second piece
        const long pieces = long(m_view->breaks().size());
        QCOMPARE(label(2 + pieces), QByteArray("3"));
    }
};

QTEST_MAIN(TestLongLineView)
#include "tst_longlineview.moc"
