// Each open document's text lives once, in its own text store: pages larger than the
// editor's load slices go in and out byte for byte, and what is done to a document in a
// background tab (edits, saving, closing, reloading, undoing back to the saved text,
// edits in the visual view) reaches its store and its file.

#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include "DocumentFixture.h"
#include "FakeVisualEditor.h"
#include "TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

using DocumentFixture::readBytes;
using DocumentFixture::writeBytes;

namespace
{

// A page of about `size` bytes of numbered paragraphs; `lineBreak` empty puts it on one line.
QByteArray largePage(qsizetype size, const QByteArray &lineBreak, const QByteArray &accent)
{
    // The body tag is followed by `lineBreak`, so with it empty every tag of the page runs
    // together on one line.
    QByteArray page = "<html><body>" + lineBreak;
    // Paragraphs are added until the page reaches `size`; the closing tags then go on top, so the
    // page is always a little larger than asked and never smaller.
    for (int n = 0; page.size() < size; ++n)
        page += "<p id=\"p" + QByteArray::number(n) + "\">caf" + accent + " " + QByteArray::number(n * 31) + "</p>" +
                lineBreak;
    return page + "</body></html>" + lineBreak;
}

} // namespace

// The fixture base provides m_docs, m_memo, m_prompts, m_visual and m_dir, which start() sets up
// and stop() tears down around each test function.
class TestDocumentStores : public QObject, protected DocumentFixture::DocumentListFixture<>
{
    Q_OBJECT

private:
    // Writes the bytes into the test's folder and ends the whole run if that fails, since no test
    // here can go on without its file.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = m_dir->filePath(name);
        if (!writeBytes(p, bytes))
            qFatal("cannot write the fixture");
        return p;
    }

    // Opens a page, types in front of it and opens a second page in front of that.
    QString editedInBackground(const QByteArray &bytes)
    {
        const QString file = makeFile(QStringLiteral("a.html"), bytes);
        // An empty return tells the caller that a document did not open; every caller checks for
        // it with QVERIFY.
        if (!m_docs->DocumentOpen(file))
            return QString();
        // Position 1 is the very start of the text, as the "Z" expected in front in the round trip
        // shows, so "edit " lands before the first tag.
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("edit "));
        // Opening b.html makes it the current tab at index 1, leaving a.html edited and unsaved at
        // index 0.
        if (!m_docs->DocumentOpen(makeFile(QStringLiteral("b.html"), "<p>b</p>\n")))
            return QString();
        return file;
    }

    void typeAtEnd(const QString &text)
    {
        // SCI_DOCUMENTEND puts the caret after the last character with nothing selected, so
        // setSelText inserts rather than replaces.
        m_memo->Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        m_memo->setSelText(text);
    }

private slots:
    // A failed start() fails the test function before its body runs.
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // ---- pages larger than one load slice -------------------------------------------------

    void largePageRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 9 * 1024 * 1024 = 9437184 bytes per page.
        constexpr qsizetype size = 9 * 1024 * 1024;
        // The rows vary the accent bytes, the line break, a leading byte-order mark and the
        // encoding, and one row has no line break at all, so each form goes through open, save,
        // reload and undo.
        QTest::newRow("utf-8, lf") << largePage(size, "\n", "\xC3\xA9 \xF0\x9F\x98\x80");
        QTest::newRow("utf-8, cr lf") << largePage(size, "\r\n", "\xC3\xA9");
        QTest::newRow("utf-8 bom, lf") << QByteArray("\xEF\xBB\xBF") + largePage(size, "\n", "\xE2\x82\xAC");
        QTest::newRow("windows-1252, lf") << largePage(size, "\n", "\xE9");
        QTest::newRow("one line") << largePage(size, QByteArray(), "\xC3\xA9");
    }

    // Opened, saved unchanged, edited at both ends and saved, reloaded, and the reload undone.
    void largePageRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString file = makeFile(QStringLiteral("big.html"), bytes);
        const TextCodec::ReadResult read = TextCodec::readFile(file);
        QVERIFY(read.ok);
        // The editor reports line breaks as CRLF whatever the file holds, so the expected text is
        // normalised the same way.
        const QString text = TextCodec::normalizeLineBreaks(read.text, TextCodec::LineBreak::CRLF);

        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(m_memo->Text(), text);
        // A freshly opened page has no undo history and is not modified; -1 here and below names
        // the active tab.
        QVERIFY(!m_memo->CanUndo());
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // Saving unchanged text must give back the file byte for byte, with its encoding, BOM and
        // original line breaks.
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), bytes);

        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("Z"));
        typeAtEnd(QStringLiteral("Y"));
        const QString edited = m_memo->Text();
        QCOMPARE(edited, QLatin1Char('Z') + text + QLatin1Char('Y'));
        QVERIFY(m_docs->DocumentSave(-1));
        // With a BOM, bytes.left(3) keeps it first and "Z" goes right after it; without one,
        // left(0) is empty and "Z" is the first byte of the file.
        const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        QCOMPARE(readBytes(file), bytes.left(bom) + "Z" + bytes.mid(bom) + "Y");
        // Neither save raised a warning or a question.
        QVERIFY(m_prompts->messages().isEmpty());

        // The original bytes are written back so that the reload returns the text to its first
        // form.
        QVERIFY(writeBytes(file, bytes));
        QVERIFY(m_docs->DocumentReload(-1));
        QCOMPARE(m_memo->Text(), text);
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // Taking the file back is one step the user can undo.
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), edited);
    }

    // ---- documents in background tabs -----------------------------------------------------

    void backgroundEditsStayInTheirStore()
    {
        // After the helper, b.html at tab 1 is current and a.html's edit lives only in its own
        // store.
        const QString file = editedInBackground("<p>a</p>\n");
        QVERIFY(!file.isEmpty());
        QCOMPARE(m_docs->TabBar()->currentIndex(), 1);
        // The background text is read from its store, with CRLF breaks as the editor shows them.
        QCOMPARE(m_docs->DocumentGetTextOf(0), QStringLiteral("edit <p>a</p>\r\n"));
        QVERIFY(m_docs->DocumentIsModified(0));
        QVERIFY(!m_docs->DocumentIsModified(1));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_memo->Text(), QStringLiteral("edit <p>a</p>\r\n"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        // Switching to tab 0 and back must leave a.html's store as it was.
        m_docs->DocumentSetActive(1);
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>b</p>\r\n"));
        QCOMPARE(m_docs->DocumentGetTextOf(0), QStringLiteral("edit <p>a</p>\r\n"));
    }

    void savingBackgroundTabWritesItsEdits()
    {
        const QString file = editedInBackground("<p>a</p>\n");
        QVERIFY(!file.isEmpty());
        // Saving by index writes the background store; the file gets LF back because that is what
        // it had on disk.
        QVERIFY(m_docs->DocumentSave(0));
        QCOMPARE(readBytes(file), QByteArray("edit <p>a</p>\n"));
        QVERIFY(!m_docs->DocumentIsModified(0));
        // The active editor still shows b.html.
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>b</p>\r\n"));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_memo->Text(), QStringLiteral("edit <p>a</p>\r\n"));
        // Shown again, a.html's control is not flagged modified, yet its undo history from before
        // the save is still there.
        QVERIFY(!m_memo->Editor()->isModified());
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // Its history stays with it.
        QVERIFY(m_memo->CanUndo());
        m_memo->Undo();
        QVERIFY(m_docs->DocumentIsModified(-1));
    }

    void closingBackgroundTabSavesItsEdits()
    {
        const QString file = editedInBackground("<p>a</p>\n");
        QVERIFY(!file.isEmpty());
        // The close question is answered Yes, so the edits are saved before the tab goes.
        m_prompts->queueAnswer(PromptAnswer::Yes);
        QVERIFY(m_docs->DocumentClose(0));
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(readBytes(file), QByteArray("edit <p>a</p>\n"));
        QCOMPARE(m_docs->DocumentCount(), 1);
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>b</p>\r\n"));
    }

    void reloadingBackgroundTabLeavesTheActiveOne()
    {
        const QString file = editedInBackground("<p>a</p>\n");
        QVERIFY(!file.isEmpty());
        QVERIFY(writeBytes(file, "<p>from disk</p>\n"));
        // Reloading tab 0 takes the new disk text into its store while tab 1 stays current.
        QVERIFY(m_docs->DocumentReload(0, false));
        QCOMPARE(m_docs->TabBar()->currentIndex(), 1);
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>b</p>\r\n"));
        QCOMPARE(m_docs->DocumentGetTextOf(0), QStringLiteral("<p>from disk</p>\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(0));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>from disk</p>\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // Saving the reloaded text writes the disk's LF form back unchanged.
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), QByteArray("<p>from disk</p>\n"));
    }

    void replacedTextReachesBackgroundStore()
    {
        const QString file = editedInBackground("<p>a</p>\n");
        QVERIFY(!file.isEmpty());
        // Text put into a background store counts as an unsaved change and does not show in the
        // active editor.
        m_docs->DocumentSetStoredText(0, QStringLiteral("<p>replaced</p>\r\n"));
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>b</p>\r\n"));
        QCOMPARE(m_docs->DocumentGetTextOf(0), QStringLiteral("<p>replaced</p>\r\n"));
        QVERIFY(m_docs->DocumentIsModified(0));
        QVERIFY(m_docs->DocumentSave(0));
        QCOMPARE(readBytes(file), QByteArray("<p>replaced</p>\n"));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_memo->Text(), QStringLiteral("<p>replaced</p>\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // ---- the test of unsaved changes ------------------------------------------------------

    void undoneEditIsNoUnsavedChange_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("active tab") << false;
        QTest::newRow("background tab") << true;
    }

    void undoneEditIsNoUnsavedChange()
    {
        QFETCH(bool, background);
        // The file already uses CRLF, so an unchanged close must leave exactly these bytes.
        const QString file = makeFile(QStringLiteral("a.html"), "<p>caf\xC3\xA9</p>\r\n");
        QVERIFY(m_docs->DocumentOpen(file));
        typeAtEnd(QStringLiteral("x"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        // Undoing back to the saved text clears the unsaved state.
        m_memo->Undo();
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // Typed again and deleted by hand: the control calls that modified, the text is not.
        typeAtEnd(QStringLiteral("y"));
        // SCI_DELETEBACK removes the "y" just typed.
        m_memo->Editor()->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
        // The control's own flag stays set, but the document compares its text with what was saved
        // and reports no change.
        QVERIFY(m_memo->Editor()->isModified());
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // In the background row the same check runs against tab 0's store after b.html is opened
        // in front of it.
        if (background) {
            QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("b.html"), "<p>b</p>\n")));
            QVERIFY(!m_docs->DocumentIsModified(0));
        }
        // Closing asks nothing because nothing differs from the file, and the file keeps its
        // bytes.
        QVERIFY(m_docs->DocumentClose(0));
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(readBytes(file), QByteArray("<p>caf\xC3\xA9</p>\r\n"));
    }

    // ---- the visual view ------------------------------------------------------------------

    // A page changed in the visual view goes into its store when another tab is shown.
    void visualEditsReachTheStore()
    {
        // StartDesignMode makes the next document open in the visual view, as the next check
        // shows; it is cleared before b.html opens so only v.html starts there.
        StartDesignMode = true;
        const QString file = makeFile(QStringLiteral("v.html"), "<html><body><p>old</p></body></html>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::VisualView));
        // Selects the first p element in the visual view and replaces its text content.
        QVERIFY(m_visual->select(QStringLiteral("p"), 0, false));
        m_visual->setTextContent(QStringLiteral("new"));
        StartDesignMode = false;
        // Showing another tab is when v.html's visual edits are written into its store.
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("b.html"), "<p>b</p>\n")));
        QVERIFY(m_docs->DocumentGetTextOf(0).contains(QLatin1String("<p>new</p>")));
        QVERIFY(m_docs->DocumentIsModified(0));
        QVERIFY(m_docs->DocumentSave(0));
        QVERIFY(readBytes(file).contains("<p>new</p>"));
        QVERIFY(!m_docs->DocumentIsModified(0));
    }
};

// The class runs under a QApplication because its tests build widgets.
TESSALINE_TEST_MAIN(TestDocumentStores, QApplication)

#include "tst_documentstores.moc"
