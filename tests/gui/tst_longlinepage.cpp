// A page with a line too long to lay out whole, in the program as a user runs it: the
// code view shows it in display pieces, and keys, the clipboard and a screen reader see
// the page's own text, never the breaks between the pieces.

#include "DocumentFixture.h"
#include "MainWindowFixture.h"
#include "TestBytes.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/LongLineView.h"
#include "shell/SynMemo.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>

#include <memory>

namespace
{

// <p>above</p>, then one line of <div> items of about 280 KB, then <p>below</p>.
QByteArray longLinePage()
{
    QByteArray line;
    for (int n = 0; line.size() < 280 * 1024; ++n)
        line += QByteArray("<div class=\"item\" id=\"i") + QByteArray::number(n) + "\"><a href=\"/p/" +
                QByteArray::number(n) + ".html\">Item " + QByteArray::number(n) + "</a></div>";
    return "<p>above</p>\n" + line + "\n<p>below</p>\n";
}

} // namespace

class TestLongLinePage : public QObject, public MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<TfrmTSEditor> m_window;
    QString m_file;

    // The page opened from its file, the code view focused.
    QWidget *openPage()
    {
        m_window = makeWindow();
        if (!m_window)
            return nullptr;
        m_file = writeTestFile(QStringLiteral("long.html"), longLinePage());
        if (m_file.isEmpty() || !m_window->documents()->DocumentOpen(m_file))
            return nullptr;
        m_window->activateWindow();
        m_window->SynEditor->SetFocus();
        QApplication::processEvents();
        return QApplication::focusWidget();
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }

    void init() { startCase(); }

    void cleanup()
    {
        m_window.reset();
        endCase();
    }

    void keysLeaveThePageAsItWas_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QByteArray>("clipboard"); // how many pieces of the long line were copied
        const QKeyCombination start(Qt::ControlModifier, Qt::Key_Home);
        const QKeyCombination down(Qt::Key_Down);
        const QKeyCombination selectDown(Qt::ShiftModifier, Qt::Key_Down);
        const QKeyCombination cut(Qt::ControlModifier, Qt::Key_X);
        const QKeyCombination copy(Qt::ControlModifier, Qt::Key_C);
        const QKeyCombination paste(Qt::ControlModifier, Qt::Key_V);
        QTest::newRow("two pieces cut and pasted back")
            << QList<QKeyCombination>{start, down, selectDown, selectDown, cut, paste} << QByteArray("2");
        QTest::newRow("a piece copied and pasted over itself")
            << QList<QKeyCombination>{start, down, selectDown, copy, paste} << QByteArray("1");
    }

    void keysLeaveThePageAsItWas()
    {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QByteArray, clipboard);
        QWidget *target = openPage();
        QVERIFY(target);
        TSynMemo *memo = m_window->SynEditor;
        QCOMPARE(target, static_cast<QWidget *>(memo->shownControl()));
        auto *view = memo->findChild<LongLineView *>();
        QVERIFY(view && view->isAttached());
        const QByteArray page = DocumentFixture::readBytes(m_file);
        // The pieces selected: from the line's start to the start of the second or third
        // piece.
        const long lineStart = 13;
        const long selectedTo = view->breaks().at(clipboard.toInt() - 1);
        QVERIFY(view->breaks().front() > lineStart);
        for (const QKeyCombination key : keys)
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        const QByteArray saved = DocumentFixture::readBytes(m_file);
        QVERIFY2(saved == page, qPrintable(TestBytes::firstDifference(saved, page)));
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), page.mid(lineStart, selectedTo - lineStart));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // What the code view itself hands out of its selection (to the primary selection, a
    // drag or its own copy) is the page's text.
    void viewHandsOutThePagesText()
    {
        QWidget *target = openPage();
        QVERIFY(target);
        QsciScintilla *shown = m_window->SynEditor->shownControl();
        auto *view = m_window->SynEditor->findChild<LongLineView *>();
        QVERIFY(view && view->isAttached());
        const long cut = view->breaks().at(2);
        shown->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(view->shownFromText(cut - 20)),
                             view->shownFromText(cut + 20));
        QApplication::clipboard()->clear();
        shown->copy();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), longLinePage().mid(cut - 20, 40));
    }

    void screenReaderReadsThePage()
    {
        QWidget *target = openPage();
        QVERIFY(target);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(target);
        QVERIFY(reader);
        QAccessibleTextInterface *text = reader->textInterface();
        QVERIFY(text);
        const QByteArray read = text->text(0, text->characterCount()).toUtf8();
        const QByteArray page = DocumentFixture::readBytes(m_file);
        QVERIFY2(read == page, qPrintable(TestBytes::firstDifference(read, page)));
        QCOMPARE(reader->text(QAccessible::Name), m_window->SynEditor->Editor()->accessibleName());
        // The caret is read where it is in the page.
        QTest::keyClick(target, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClick(target, Qt::Key_Down);
        QApplication::processEvents();
        const long caret = m_window->SynEditor->Editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QVERIFY(caret > 13);
        QCOMPARE(text->cursorPosition(), int(caret));
    }
};

TESSALINE_TEST_MAIN(TestLongLinePage, QApplication)
#include "tst_longlinepage.moc"
