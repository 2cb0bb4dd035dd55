// The document list on an offscreen editor: files opened and saved byte for byte,
// failed saves, switching and closing several documents, the already-open prompt,
// Save As rules, and the text routines in the code and the visual view.

#include "FakeVisualEditor.h"
#include "TestBytes.h"
#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SettingsKeys.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include "DocumentFixture.h"
#include "FileSystemLimits.h"
#include "TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace TestBytes;

using DocumentFixture::readBytes;
using DocumentFixture::writeBytes;

namespace
{

QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Answers the dialogs from queues and records what the controller asked of the window.
class TestHost : public DocumentHost
{
public:
    QStringList saveNames;
    QStringList openNames;
    QStringList log;
    QList<int> pages;
    int outsideAnswer = 2;
    QString panelPage;
    QString scriptFile;
    QString snippetName;
    QStringList panelInserts;
    QStringList outsideAsked;

    void debugLog(const QString &line) override { log << line; }
    void selectViewPage(int view) override { pages << view; }
    SaveDialogChoice chooseSaveName(const QString &, const QString &, const QString &) override
    {
        return {saveNames.isEmpty() ? QString() : saveNames.takeFirst(), QString()};
    }
    QStringList chooseFilesToOpen(const QString &, const QString &) override { return openNames; }
    QString newPageHeader(bool) override { return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n"); }
    int newChoice = 0;
    QString quickStartText;
    int templatesAsked = 0;
    int chooseNewDocument() override { return newChoice; }
    bool runQuickStart(QString &pageText, bool &splitPreview) override
    {
        if (quickStartText.isEmpty())
            return false;
        pageText = quickStartText;
        splitPreview = true;
        return true;
    }
    bool newFromTemplate() override
    {
        ++templatesAsked;
        return true;
    }
    QString sidePanelPage() override { return panelPage; }
    void insertSidePanelItem(const QString &page) override { panelInserts << page; }
    QString selectedScriptItemFile() override { return scriptFile; }
    QString selectedSnippetName() override { return snippetName; }
    int askOutsideWorkingFolder(const QString &file) override
    {
        outsideAsked << file;
        return outsideAnswer;
    }
};

} // namespace

class TestDocumentList : public QObject, protected DocumentFixture::DocumentListFixture<TestHost>
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        if (!writeBytes(p, bytes))
            qFatal("cannot write the fixture");
        return p;
    }

    // The document's text as the editor shows it.
    QString textOf(int index) { return m_docs->DocumentGetTextOf(index); }

    bool askedWithCaption(const QString &caption) const
    {
        return std::any_of(m_prompts->messages().begin(), m_prompts->messages().end(),
                           [&](const MessageRequest &r) { return r.caption == caption; });
    }

private slots:
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // ---- byte-for-byte round trips ------------------------------------------------

    void roundTripUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 lf") << QByteArray("<p>caf\xC3\xA9</p>\n<p>two</p>\n");
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n");
        QTest::newRow("utf-16le bom") << utf16le(QStringLiteral("<p>caf\u00e9 \u20ac</p>\r\n<p>2</p>\r\n"));
        QTest::newRow("windows-1252") << QByteArray("<p>caf\xE9 \x80 \x93quoted\x94</p>\r\n");
        QTest::newRow("crlf") << QByteArray("<html>\r\n<body>\r\n</body>\r\n</html>\r\n");
        QTest::newRow("mixed") << QByteArray("one\r\ntwo\nthree\rfour\r\n");
        QTest::newRow("no final break") << QByteArray("<p>a</p>\n<p>b</p>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("doubled bom") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<p>a</p>\n");
        QTest::newRow("latin-1 label the standard lists") << QByteArray("<meta charset=\"iso88591\">\n\x93q\x94\n");
        QTest::newRow("latin-1 label the converter knows") << QByteArray("<meta charset=latin-1>\r\n\x93q\x94\r\n");
    }

    // Opened and saved without an edit, as the active document and as one in the background.
    void roundTripUnchanged()
    {
        QFETCH(QByteArray, bytes);
        const QString file = makeFile(QStringLiteral("page.html"), bytes);
        QVERIFY(m_docs->DocumentOpen(file));
        QVERIFY(!m_memo->CanUndo());
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), bytes);

        const QString other = makeFile(QStringLiteral("other.html"), "<p>x</p>\n");
        QVERIFY(m_docs->DocumentOpen(other));
        QCOMPARE(m_docs->TabBar()->currentIndex(), 1);
        QVERIFY(m_docs->DocumentSave(0));
        QCOMPARE(readBytes(file), bytes);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void roundTripEdited_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // "Z\u00e9" typed at the start of the text.
        QTest::newRow("utf-8 lf") << QByteArray("<p>a</p>\n<p>b</p>\n") << QByteArray("Z\xC3\xA9<p>a</p>\n<p>b</p>\n");
        QTest::newRow("utf-8 bom crlf") << QByteArray("\xEF\xBB\xBF<p>a</p>\r\n")
                                        << QByteArray("\xEF\xBB\xBFZ\xC3\xA9<p>a</p>\r\n");
        QTest::newRow("utf-16le bom") << utf16le(QStringLiteral("<p>a</p>\r\n"))
                                      << utf16le(QStringLiteral("Z\u00e9<p>a</p>\r\n"));
        QTest::newRow("windows-1252") << QByteArray("<p>\xE9t\xE9</p>\r\n") << QByteArray("Z\xE9<p>\xE9t\xE9</p>\r\n");
        QTest::newRow("cr") << QByteArray("a\rb\r")
                            << QByteArray("Z\xC3\xA9"
                                          "a\rb\r");
        QTest::newRow("mixed, mostly lf") << QByteArray("a\nb\r\nc\nd\n")
                                          << QByteArray("Z\xC3\xA9"
                                                        "a\nb\r\nc\nd\n");
        QTest::newRow("no final break") << QByteArray("a\r\nb")
                                        << QByteArray("Z\xC3\xA9"
                                                      "a\r\nb");
        QTest::newRow("doubled bom") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<p>a</p>\n")
                                     << QByteArray("\xEF\xBB\xBFZ\xC3\xA9\xEF\xBB\xBF<p>a</p>\n");
        QTest::newRow("latin-1 label") << QByteArray("<meta charset=\"iso88591\">\n\x93q\x94\n")
                                       << QByteArray("Z\xE9<meta charset=\"iso88591\">\n\x93q\x94\n");
    }

    // After an edit the file keeps its encoding, byte-order mark and line-break style.
    void roundTripEdited()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        const QString file = makeFile(QStringLiteral("page.html"), bytes);
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("Z\u00e9"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), expected);
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // Pages with NUL bytes, a picture, UTF-16 without a byte-order mark and the usual
    // encodings: opened in the editor (a binary one after the question), saved unchanged,
    // then with one character typed. Every other byte stays as it was.
    void oneCharacterTypedKeepsEveryOtherByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("textOffset"); // where a character is typed, in the decoded text
        QTest::addColumn<int>("byteOffset"); // where its bytes go
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("binary");

        QTest::newRow("nul in the middle")
            << QByteArray("<html><body><p>before") + '\0' + QByteArray("after</p>\r\n</body></html>\r\n") << 22 << 22
            << QByteArray("X") << true;
        const QByteArray png = pngBytes();
        // A place in the middle away from line breaks (the picture holds CR and LF bytes).
        int middle = int(png.size() / 2);
        while (png.at(middle - 1) == '\r' || png.at(middle - 1) == '\n' || png.at(middle) == '\r' ||
               png.at(middle) == '\n')
            ++middle;
        QTest::newRow("png picture") << png << middle << middle << QByteArray("X") << true;
        const QString page = QStringLiteral("<html><body><p>caf\u00e9</p>\r\n<p>two</p></body></html>\r\n");
        QTest::newRow("utf-16le without bom") << utf16NoBom(page, true) << 15 << 30 << QByteArray("X\0", 2) << false;
        QTest::newRow("utf-16be without bom") << utf16NoBom(page, false) << 15 << 30 << QByteArray("\0X", 2) << false;
        QTest::newRow("utf-16le with bom") << utf16le(page) << 15 << 32 << QByteArray("X\0", 2) << false;
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n<p>x</p>\r\n") << 7 << 11
                                        << QByteArray("X") << false;
        QTest::newRow("windows-1252") << QByteArray("<p>caf\xE9 \x80 \x93q\x94</p>\r\n<p>x</p>\n") << 8 << 8
                                      << QByteArray("X") << false;
        QTest::newRow("mixed line breaks")
            << QByteArray("one\r\ntwo\nthree\rfour\r\nfive\n") << 12 << 12 << QByteArray("X") << false;
    }

    void oneCharacterTypedKeepsEveryOtherByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, textOffset);
        QFETCH(int, byteOffset);
        QFETCH(QByteArray, typed);
        QFETCH(bool, binary);
        const QString file = makeFile(QStringLiteral("page.html"), bytes);
        if (binary)
            m_prompts->queueAnswer(PromptAnswer::Yes);
        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(askedWithCaption(QStringLiteral("Open File")), binary);
        QCOMPARE(m_prompts->pendingAnswers(), 0);

        // Every character reached the editor, NUL characters included.
        QString decoded;
        TextCodec::TextFile::fromBytes(bytes, &decoded);
        QCOMPARE(m_memo->Text(), TextCodec::normalizeLineBreaks(decoded, TextCodec::LineBreak::CRLF));

        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), bytes);

        const QString before = TextCodec::normalizeLineBreaks(decoded.left(textOffset), TextCodec::LineBreak::CRLF);
        m_memo->setSelStart(int(before.size()) + 1);
        m_memo->setSelText(QStringLiteral("X"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), bytes.left(byteOffset) + typed + bytes.mid(byteOffset));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // A named pipe without a writer, a device that never ends, a socket and a folder: the
    // open (File > Open, Recent Files, drops, the side panel) and the insertion of a dropped
    // picture refuse each at once and say what it is. A watchdog gives the pipe a writer once
    // a bound far above any refusal has passed, so a reader that waits fails the test
    // instead of holding it up for good.
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("said");
        for (const bool insert : {false, true}) {
            const char *how = insert ? "insert" : "open";
            QTest::addRow("%s named pipe", how)
                << QStringLiteral("pipe") << insert << "It is a named pipe, not a file.";
            QTest::addRow("%s /dev/zero", how)
                << QStringLiteral("/dev/zero") << insert << "It is a device, not a file.";
            QTest::addRow("%s socket", how) << QStringLiteral("socket") << insert << "It is a socket, not a file.";
            QTest::addRow("%s folder", how) << QStringLiteral("folder") << insert << "It is a folder, not a file.";
        }
    }
    void specialFilesAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(bool, insert);
        QFETCH(QString, said);
        QLocalServer socket;
        QString target = file;
        if (file == QLatin1String("pipe")) {
            target = path(QStringLiteral("pipe.png"));
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (file == QLatin1String("socket")) {
            target = path(QStringLiteral("socket.png"));
            QVERIFY(socket.listen(target));
        } else if (file == QLatin1String("folder")) {
            target = path(QStringLiteral("folder.png"));
            QVERIFY(QDir().mkpath(target));
        }
        if (insert) {
            m_docs->DocumentNew(false, false, QStringLiteral("<p>x</p>"), QString(), QString(), 0);
            QCOMPARE(m_docs->DocumentCount(), 1);
        }
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        bool woken = false;
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> held(lock);
            if (finished.wait_for(held, std::chrono::seconds(30), [&] { return done; }))
                return;
            woken = true;
            if (file == QLatin1String("pipe")) {
                const int writer = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        });
        const bool acted = insert ? m_docs->DocumentInsertImage(target, QString(), 0) : m_docs->DocumentOpen(target);
        {
            std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        finished.notify_all();
        watchdog.join();
        QVERIFY2(!woken, "the window waited on the file");
        QVERIFY(!acted);
        QCOMPARE(m_docs->DocumentCount(), insert ? 1 : 0);
        if (insert)
            QCOMPARE(textOf(-1), QStringLiteral("<p>x</p>"));
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().text.contains(target));
        QVERIFY2(m_prompts->messages().first().text.endsWith(said), qPrintable(m_prompts->messages().first().text));
    }

    void binaryFileDeclinedIsNotOpened()
    {
        const QString file = makeFile(QStringLiteral("picture.png"), pngBytes());
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(!m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->DocumentCount(), 0);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Open File"));
        QVERIFY(m_prompts->messages().first().text.contains(file));
        // Enter (or a prompt nobody sees) keeps such a file closed.
        QCOMPARE(m_prompts->messages().first().defaultButton, PromptAnswer::No);
    }

    // "Save as UTF-8" of a page that declares Latin-1: the saved page names utf-8, the
    // change is one undo step in the editor, and the user is told.
    void savedAsUtf8DeclaresUtf8_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QByteArray>("changed");
        QTest::newRow("meta charset") << QByteArray("<meta charset=\"iso-8859-1\">")
                                      << QByteArray("<meta charset=\"utf-8\">");
        QTest::newRow("http-equiv") << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                                  "charset=ISO-8859-1\">")
                                    << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                                  "charset=UTF-8\">");
    }

    void savedAsUtf8DeclaresUtf8()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QByteArray, changed);
        const QByteArray head = "<html><head>" + declaration + "<title>t</title></head>\r\n<body><p>";
        const QString file = makeFile(QStringLiteral("latin.html"), head + "caf\xE9</p></body></html>\r\n");
        QVERIFY(m_docs->DocumentOpen(file));
        const int caret = int(head.size()) + 1;
        m_memo->setSelStart(caret);
        m_memo->setSelText(QStringLiteral("\u65e5\u672c "));
        m_memo->setSelStart(caret + 3);
        m_prompts->queueAnswer(PromptAnswer::Yes);
        QVERIFY(m_docs->DocumentSave(-1));

        const QByteArray saved = readBytes(file);
        QCOMPARE(saved, "<html><head>" + changed +
                            "<title>t</title></head>\r\n<body><p>\xE6\x97\xA5\xE6\x9C\xAC "
                            "caf\xC3\xA9</p></body></html>\r\n");
        QCOMPARE(TextCodec::declaredCharset(saved), QStringLiteral("utf-8"));
        QCOMPARE(m_prompts->messages().size(), 2);
        QCOMPARE(m_prompts->messages().at(1).icon, PromptIcon::Information);
        QVERIFY(m_prompts->messages().at(1).text.contains(file));
        QVERIFY(!m_docs->DocumentIsModified(-1));
        // The caret stayed after the typed text, though the declaration above it changed.
        QCOMPARE(m_memo->SelStart(), caret + 3 + int(changed.size() - declaration.size()));

        // One undo takes back the declaration alone.
        m_memo->Undo();
        QCOMPARE(m_memo->Text(),
                 QString::fromLatin1(head) + QStringLiteral("\u65e5\u672c caf\u00e9</p></body></html>\r\n"));
    }

    // The same for a page in the visual view and for one in a background tab: the saved
    // page and the document's text both name utf-8.
    void savedAsUtf8DeclaresUtf8InOtherViews_data()
    {
        QTest::addColumn<bool>("visual");
        QTest::newRow("visual view") << true;
        QTest::newRow("background tab") << false;
    }

    void savedAsUtf8DeclaresUtf8InOtherViews()
    {
        QFETCH(bool, visual);
        StartDesignMode = visual;
        const QString file = makeFile(QStringLiteral("latin.html"), "<html><head><meta charset=\"iso-8859-1\"></head>"
                                                                    "<body><p>caf\xE9</p></body></html>");
        QVERIFY(m_docs->DocumentOpen(file));
        const QString typed = QStringLiteral("\u65e5\u672c");
        if (visual) {
            QCOMPARE(m_docs->ActiveView(), int(DocumentList::VisualView));
            QVERIFY(m_visual->select(QStringLiteral("p"), 0, false));
            m_visual->setTextContent(typed);
        } else {
            m_memo->setSelStart(int(textOf(-1).indexOf(QLatin1String("caf"))) + 1);
            m_memo->setSelText(typed);
            StartDesignMode = false;
            QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("other.html"), "<p>x</p>")));
        }
        m_prompts->queueAnswer(PromptAnswer::Yes);
        QVERIFY(m_docs->DocumentSave(0));
        const QByteArray saved = readBytes(file);
        QCOMPARE(TextCodec::declaredCharset(saved), QStringLiteral("utf-8"));
        QVERIFY(saved.contains("\xE6\x97\xA5\xE6\x9C\xAC"));
        QCOMPARE(m_prompts->messages().size(), 2);
        if (visual)
            QVERIFY(m_visual->html().contains(QLatin1String("<meta charset=\"utf-8\">")));
        else
            m_docs->DocumentSetActive(0);
        QCOMPARE(TextCodec::declaredCharset(m_docs->DocumentGetText().toUtf8()), QStringLiteral("utf-8"));
        QVERIFY(!m_docs->DocumentIsModified(0));

        // Saved again unchanged: no question, the same bytes.
        m_prompts->clear();
        QVERIFY(m_docs->DocumentSave(0));
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(readBytes(file), saved);
    }

    void newPageSavedAsUtf8Lf()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("<p>\u00e9</p>\r\n<p>x</p>\r\n"));
        m_host->saveNames << path(QStringLiteral("new.php"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(readBytes(path(QStringLiteral("new.php"))), QByteArray("<p>\xC3\xA9</p>\n<p>x</p>\n"));
    }

    // Files matching the Unix masks get LF line breaks when saved after an edit; others
    // keep theirs, and an unedited file goes back as it was.
    void unixLineBreakMasks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("matching, edited") << QStringLiteral("a.php") << true << QByteArray("Xa\nb\n");
        QTest::newRow("matching, unedited") << QStringLiteral("a.php") << false << QByteArray("a\r\nb\r\n");
        QTest::newRow("other, edited") << QStringLiteral("a.html") << true << QByteArray("Xa\r\nb\r\n");
    }

    void unixLineBreakMasks()
    {
        QFETCH(QString, name);
        QFETCH(bool, edit);
        QFETCH(QByteArray, expected);
        SaveAsUnixFileExt = QStringLiteral("*.pl;*.PHP");
        const QString file = makeFile(name, "a\r\nb\r\n");
        QVERIFY(m_docs->DocumentOpen(file));
        if (edit)
            m_memo->setSelText(QStringLiteral("X"));
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), expected);
    }

    // ---- characters the encoding cannot hold ------------------------------------------

    void unencodableAsksBeforeSaving_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("save as utf-8") << true;
        QTest::newRow("declined") << false;
    }

    void unencodableAsksBeforeSaving()
    {
        QFETCH(bool, accept);
        const QByteArray original("<p>\xE9</p>\r\n");
        const QString file = makeFile(QStringLiteral("latin.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("\u65e5"));
        m_prompts->queueAnswer(accept ? PromptAnswer::Yes : PromptAnswer::No);
        QCOMPARE(m_docs->DocumentSave(-1), accept);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().text.contains(file));
        if (accept) {
            QCOMPARE(readBytes(file), QByteArray("\xE6\x97\xA5<p>\xC3\xA9</p>\r\n"));
            QVERIFY(!m_docs->DocumentIsModified(-1));
        } else {
            QCOMPARE(readBytes(file), original);
            QVERIFY(m_docs->DocumentIsModified(-1));
        }
    }

    // Selects the one occurrence of `from` in the editor's text and types `to` over it.
    bool typeOver(const QString &from, const QString &to)
    {
        const QString text = m_memo->Text();
        const qsizetype at = text.indexOf(from);
        if (at < 0 || text.indexOf(from, at + 1) >= 0)
            return false;
        m_memo->setSelStart(int(at) + 1);
        m_memo->setSelLength(int(from.size() - from.count(QStringLiteral("\r\n"))));
        m_memo->setSelText(to);
        return true;
    }

    static QByteArray replaced(QByteArray bytes, const QList<std::pair<QByteArray, QByteArray>> &edits)
    {
        for (const auto &[from, to] : edits) {
            const qsizetype at = bytes.indexOf(from);
            bytes.replace(at, from.size(), to);
        }
        return bytes;
    }

    // A page over 64 KB, UTF-8 with broken bytes at its start, middle and end and
    // multi-byte characters about them, in the given line break.
    static QByteArray largeBrokenPage(const QByteArray &lineBreak)
    {
        QByteArray page = "<meta charset=\"utf-8\">" + lineBreak;
        for (int i = 0; i < 3000; ++i) {
            page += "<p>line " + QByteArray::number(i) + " \xC3\xA9t\xC3\xA9";
            if (i == 5 || i == 1500 || i == 2990)
                page += " \xE2\x82\xFF\xF0\x9F\x98\x80\x80";
            page += "</p>" + lineBreak;
        }
        return page;
    }

    // A UTF-8 (or UTF-16) file holding bytes its encoding cannot read, shown as replacement
    // characters: an edited save writes those bytes back as they were wherever the edits
    // leave them be, and asks nothing then. edits holds pairs of texts: the one to select,
    // the one typed over it.
    void brokenBytesKeptOutsideEdits_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QByteArray>("saved");
        // A page that says it is UTF-8 and holds more characters of several bytes than broken
        // bytes reads as UTF-8.
        const QByteArray meta("<meta charset=\"utf-8\">\n<p>\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9</p>\n");
        const QStringList oneToTwo{QStringLiteral("one"), QStringLiteral("two")};
        const QStringList twoEdits{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("six"),
                                   QStringLiteral("seven")};

        QByteArray page = meta + "<p>a\xFF"
                                 "b</p>\n<p>one</p>\n";
        QTest::newRow("broken byte before the edit") << page << oneToTwo << replaced(page, {{"one", "two"}});
        page = meta + "<p>one</p>\n<p>a\xFF"
                      "b</p>\n";
        QTest::newRow("broken byte after the edit") << page << oneToTwo << replaced(page, {{"one", "two"}});
        page = meta + "<p>one</p>\n<p>a\xFF\xFE"
                      "b</p>\n<p>six</p>\n";
        QTest::newRow("broken bytes between two edits")
            << page << twoEdits << replaced(page, {{"one", "two"}, {"six", "seven"}});
        page = meta + "<p>one \xFF\xC0\x80 six</p>\n";
        QTest::newRow("broken bytes between two edits on one line")
            << page << twoEdits << replaced(page, {{"one", "two"}, {"six", "seven"}});
        page = meta + "<p>a\xFF"
                      "b</p>\n";
        QTest::newRow("typed right after and before a broken byte")
            << page
            << QStringList{QStringLiteral("b</p>"), QStringLiteral("Xb</p>"), QStringLiteral("<p>a"),
                           QStringLiteral("<p>aY")}
            << replaced(page, {{"b</p>", "Xb</p>"}, {"<p>a", "<p>aY"}});
        // A cut euro sign before a blank, a four-byte character cut short before markup.
        page = meta + "<p>\xC3\xA9\xFF\xE2\x82\xAC \xE2\x82 \xF0\x9F\x98\x80\xF0\x9F</p>\n<p>one</p>\n";
        QTest::newRow("multi-byte characters beside broken bytes")
            << page << oneToTwo << replaced(page, {{"one", "two"}});
        page = meta + "<p>one</p>\n<p>cut short \xE2\x82";
        QTest::newRow("a character cut short at the end of the file")
            << page << oneToTwo << replaced(page, {{"one", "two"}});
        page = "\xEF\xBB\xBF<p>a\xFF</p>\n<p>one</p>\n";
        QTest::newRow("byte-order mark") << page << oneToTwo << replaced(page, {{"one", "two"}});
        page = "<meta charset=\"utf-8\">\r\n<p>one</p>\r\n<p>\xC3\xA9\xFF\xC3\xA9</p>\r\n<p>six</p>\r\n";
        QTest::newRow("CR LF, a line added")
            << page
            << QStringList{QStringLiteral("one"), QStringLiteral("two</p>\r\n<p>added"), QStringLiteral("six"),
                           QStringLiteral("seven")}
            << replaced(page, {{"one", "two</p>\r\n<p>added"}, {"six", "seven"}});
        // Line breaks between two edits take the page's own kind, as any edited stretch does.
        QTest::newRow("mixed line breaks")
            << meta + "<p>one</p>\n<p>a\xFF</p>\r<p>b\xFE</p>\r\n<p>six</p>\n"
            << twoEdits << meta + "<p>two</p>\n<p>a\xFF</p>\n<p>b\xFE</p>\n<p>seven</p>\n";
        for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n")}) {
            page = largeBrokenPage(lineBreak);
            QTest::addRow("over 64 KB, %s", lineBreak.size() == 1 ? "LF" : "CR LF")
                << page << QStringList{QStringLiteral("line 2 "),    QStringLiteral("line two "),
                                       QStringLiteral("line 2999 "), QStringLiteral("line 2,999 "),
                                       QStringLiteral("line 1500 "), QStringLiteral("line 1,500 ")}
                << replaced(page,
                            {{"line 2 ", "line two "}, {"line 2999 ", "line 2,999 "}, {"line 1500 ", "line 1,500 "}});
        }
        // UTF-16 with a lone surrogate, and with an odd byte at its end.
        QTest::newRow("utf-16 lone surrogate")
            << QByteArray("\xFF\xFE\x2A\xD9\x61\x00", 6) << QStringList{QStringLiteral("a"), QStringLiteral("ab")}
            << QByteArray("\xFF\xFE\x2A\xD9\x61\x00\x62\x00", 8);
        QTest::newRow("utf-16 odd length")
            << QByteArray("\xFF\xFE\x61\x00\x2A", 5) << QStringList{QStringLiteral("a"), QStringLiteral("ba")}
            << QByteArray("\xFF\xFE\x62\x00\x61\x00\x2A", 7);
    }

    void brokenBytesKeptOutsideEdits()
    {
        QFETCH(QByteArray, original);
        QFETCH(QStringList, edits);
        QFETCH(QByteArray, saved);
        const QString file = makeFile(QStringLiteral("broken.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        QVERIFY(!m_docs->DocumentGet(-1)->File.isFaithful());
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), original);

        for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
            QVERIFY2(typeOver(edits.at(i), edits.at(i + 1)), qPrintable(edits.at(i)));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(m_docs->DocumentSave(-1));
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(readBytes(file), saved);
        QVERIFY(!m_docs->DocumentIsModified(-1));

        // The kept bytes stay the file's own: another edit keeps them again.
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("<!---->"));
        QVERIFY(m_docs->DocumentSave(-1));
        QVERIFY(m_prompts->messages().isEmpty());
        const QByteArray bom = saved.startsWith("\xEF\xBB\xBF") ? saved.left(3)
                               : saved.startsWith("\xFF\xFE")   ? saved.left(2)
                                                                : QByteArray();
        const QByteArray comment = bom.size() == 2 ? QByteArray("<\0!\0-\0-\0-\0-\0>\0", 14) : QByteArray("<!---->");
        QCOMPARE(readBytes(file), bom + comment + saved.mid(bom.size()));
    }

    // An edit that covers broken bytes asks first. Yes writes what the edit left (U+FFFD
    // for a broken byte that is still there), every byte outside the edit as it was; No
    // saves nothing and keeps the text, and undoing the edit lets the page be saved as it was.
    // edits: the text to select, the one typed over it, and the masks saved with LF.
    void brokenBytesCoveredAskFirst_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArray>("saved"); // when the user saves anyway
        const QByteArray page("<meta charset=\"utf-8\">\n<p>a\xFF"
                              "b \xFE</p>\n<p>\xC3\xA9\xC3\xA9</p>\n");
        const QStringList typedOver{QString::fromUtf8("a\xEF\xBF\xBD"
                                                      "b"),
                                    QString::fromUtf8("\xC3\xA9")};
        QTest::newRow("typed over, saved anyway") << page << typedOver << true
                                                  << replaced(page, {{"a\xFF"
                                                                      "b",
                                                                      "\xC3\xA9"}});
        QTest::newRow("typed over, declined") << page << typedOver << false << QByteArray();
        // Taking out what stood between two broken bytes joins them into a character, so
        // they cannot be kept: they are written as what the editor shows.
        const QByteArray joined("<meta charset=\"utf-8\">\n<p>\xE2Z\x82\xAC</p>\n<p>\xC3\xA9\xC3\xA9\xC3\xA9</p>\n");
        const QStringList takenOut{QStringLiteral("Z"), QString()};
        QTest::newRow("joined, saved anyway")
            << joined << takenOut << true
            << replaced(joined, {{"\xE2Z\x82\xAC", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}});
        QTest::newRow("joined, declined") << joined << takenOut << false << QByteArray();
        // Saved with LF for its name's masks, every line of a CR LF page changes.
        const QByteArray crlf("<meta charset=\"utf-8\">\r\n<p>a\xFF\xC3\xA9</p>\r\n<p>one</p>\r\n");
        const QStringList unix{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("*.html")};
        QTest::newRow("line breaks made LF, saved anyway")
            << crlf << unix << true
            << QByteArray("<meta charset=\"utf-8\">\n<p>a\xEF\xBF\xBD\xC3\xA9</p>\n<p>two</p>\n");
        QTest::newRow("line breaks made LF, declined") << crlf << unix << false << QByteArray();
    }

    void brokenBytesCoveredAskFirst()
    {
        QFETCH(QByteArray, original);
        QFETCH(QStringList, edits);
        QFETCH(bool, accept);
        QFETCH(QByteArray, saved);
        const QString file = makeFile(QStringLiteral("broken.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        QVERIFY(typeOver(edits.at(0), edits.at(1)));
        SaveAsUnixFileExt = edits.value(2);
        m_prompts->queueAnswer(accept ? PromptAnswer::Yes : PromptAnswer::No);
        QCOMPARE(m_docs->DocumentSave(-1), accept);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().text.contains(file));
        if (accept) {
            QCOMPARE(readBytes(file), saved);
            QVERIFY(!m_docs->DocumentIsModified(-1));
            return;
        }
        QCOMPARE(readBytes(file), original);
        QVERIFY(m_docs->DocumentIsModified(-1));
        while (m_memo->Editor()->isUndoAvailable())
            m_memo->Editor()->undo();
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(readBytes(file), original);
    }

    // ---- saves that cannot write ---------------------------------------------------------

    // A file-size limit makes the write of an ordinary page fail part way, as a full disk
    // would; the save runs in a child process so that the limit binds nothing else.
    void failedWriteKeepsOldFile()
    {
        const QByteArray original = tenKilobytePage('o');
        const QString file = makeFile(QStringLiteral("page.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("<!-- edited -->"));

        const QByteArray reported = inChildWithFileSizeLimit(4096, [&] {
            const bool saved = m_docs->DocumentSave(-1);
            QStringList lines{saved ? QStringLiteral("saved") : QStringLiteral("not saved"),
                              m_docs->DocumentIsModified(-1) ? QStringLiteral("modified") : QStringLiteral("clean"),
                              QString::number(m_prompts->messages().size())};
            for (const MessageRequest &m : m_prompts->messages())
                lines << m.caption << m.text;
            return lines.join(QLatin1Char('\n')).toUtf8();
        });
        const QStringList lines = QString::fromUtf8(reported).split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 5, reported.constData());
        QCOMPARE(lines.at(0), QStringLiteral("not saved"));
        QCOMPARE(lines.at(1), QStringLiteral("modified"));
        QCOMPARE(lines.at(2), QStringLiteral("1"));
        QCOMPARE(lines.at(3), QStringLiteral("Error"));
        const QString message = lines.mid(4).join(QLatin1Char('\n'));
        QVERIFY2(message.contains(QLatin1String("could not be saved")), qPrintable(message));
        QVERIFY2(message.contains(file), qPrintable(message));
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(message));
        QCOMPARE(readBytes(file), original);
        // Nothing of the attempt is left beside the file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.html")});

        // Here, without the limit, the same save goes through.
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), "<!-- edited -->" + original);
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // A real small file system: full, or made read-only after the file was opened.
    void failedSaveOnRestrictedFileSystem_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("expectedErrno");
        QTest::newRow("full") << false << ENOSPC;
        QTest::newRow("read-only") << true << EROFS;
    }

    void failedSaveOnRestrictedFileSystem()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, expectedErrno);
        FullFileSystem fs;
        if (!fs.mount())
            QSKIP(qPrintable(fs.reason()));
        const QString file = fs.path(QStringLiteral("page.html"));
        const QByteArray original = tenKilobytePage('o');
        QVERIFY(writeBytes(file, original));
        QVERIFY(m_docs->DocumentOpen(file));
        const TextCodec::TextDigest lastSaved = m_docs->DocumentGet(-1)->SavedDigest;
        QCOMPARE(lastSaved, TextCodec::digestText(QString::fromLatin1(original)));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("x"));
        if (readOnly)
            QCOMPARE(
                ::mount(nullptr, QFile::encodeName(fs.folder()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                0);
        else
            QVERIFY(fs.fillLeaving(4096));
        const bool saved = m_docs->DocumentSave(-1);
        const QByteArray after = readBytes(file);
        const QStringList left = fs.files();
        fs.unmount();

        QVERIFY(!saved);
        QCOMPARE(after, original);
        QCOMPARE(left, QStringList{QStringLiteral("page.html")});
        QVERIFY(m_docs->DocumentIsModified(-1));
        QCOMPARE(m_docs->DocumentGet(-1)->SavedDigest, lastSaved);
        QCOMPARE(m_prompts->messages().size(), 1);
        const QString message = m_prompts->messages().first().text;
        QVERIFY(message.contains(file));
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(expectedErrno))), qPrintable(message));
    }

    // ---- files changed by another program ----------------------------------------------------

    void outsideChangeAsksBeforeOverwriting_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("overwrite"); // the answer, when asked
        QTest::newRow("changed, kept") << QStringLiteral("rewrite") << true << false;
        QTest::newRow("changed, overwritten") << QStringLiteral("rewrite") << true << true;
        QTest::newRow("same size changed, kept") << QStringLiteral("same-size") << true << false;
        QTest::newRow("replaced by rename, kept") << QStringLiteral("rename") << true << false;
        QTest::newRow("deleted: just saved") << QStringLiteral("delete") << false << false;
        QTest::newRow("touched only: just saved") << QStringLiteral("touch") << false << false;
    }

    void outsideChangeAsksBeforeOverwriting()
    {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        QFETCH(bool, overwrite);
        const QByteArray original = tenKilobytePage('o');
        const QString file = makeFile(QStringLiteral("page.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("<!-- mine -->"));

        // Another program's version of the page.
        QByteArray theirs = original;
        if (change == QLatin1String("same-size"))
            theirs.replace("Paragraph 1 ", "Paragraph X ");
        else
            theirs += "<!-- theirs -->\n";
        if (change == QLatin1String("rewrite") || change == QLatin1String("same-size")) {
            QVERIFY(writeBytes(file, theirs));
        } else if (change == QLatin1String("rename")) {
            QVERIFY(writeBytes(path(QStringLiteral("new.tmp")), theirs));
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::rename(path(QStringLiteral("new.tmp")), file));
        } else if (change == QLatin1String("delete")) {
            QVERIFY(QFile::remove(file));
        } else {
            QFile touched(file);
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(
                touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
        }
        if (change == QLatin1String("same-size"))
            QCOMPARE(theirs.size(), original.size());

        m_prompts->queueAnswer(overwrite ? PromptAnswer::Yes : PromptAnswer::No);
        const bool saved = m_docs->DocumentSave(-1);
        QCOMPARE(m_prompts->messages().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Save"));
            QVERIFY(m_prompts->messages().first().text.contains(file));
            QVERIFY(m_prompts->messages().first().text.contains(QLatin1String("changed by another program")));
        }
        const bool written = !asked || overwrite;
        QCOMPARE(saved, written);
        QCOMPARE(m_docs->DocumentIsModified(-1), !written);
        if (written) {
            QCOMPARE(readBytes(file), "<!-- mine -->" + original);
            // What we wrote is the new reference: the next save does not ask.
            QVERIFY(m_docs->DocumentSave(-1));
            QCOMPARE(m_prompts->messages().size(), asked ? 1 : 0);
        } else {
            QCOMPARE(readBytes(file), theirs);
            QCOMPARE(textOf(-1).left(13), QStringLiteral("<!-- mine -->"));
        }
    }

    // Reloading takes the other program's version as the new reference.
    void reloadTakesTheNewVersion()
    {
        const QString file = makeFile(QStringLiteral("page.html"), tenKilobytePage('o'));
        QVERIFY(m_docs->DocumentOpen(file));
        const QByteArray theirs = tenKilobytePage('t');
        QVERIFY(writeBytes(file, theirs));
        QVERIFY(m_docs->DocumentReload(-1));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("x"));
        QVERIFY(m_docs->DocumentSave(-1));
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(readBytes(file), "x" + theirs);
    }

    // Save As into a "folder" that is a regular file: the page keeps its old name and state.
    void failedSaveAsKeepsName()
    {
        makeFile(QStringLiteral("plain"), "x");
        m_docs->DocumentNew(false, false, QStringLiteral("<p>text</p>"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("y"));
        m_host->saveNames << path(QStringLiteral("plain/page.html"));
        QVERIFY(!m_docs->DocumentSaveByType(-1));
        TDocumentRec *rec = m_docs->DocumentGet(-1);
        QCOMPARE(rec->FileName, QStringLiteral("Untitled1.html"));
        QVERIFY(rec->Untitled);
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(askedWithCaption(QStringLiteral("Error")));
    }

    // ---- several documents ------------------------------------------------------------------

    void threeDocumentsSwitched_data()
    {
        QTest::addColumn<QList<int>>("order");
        QList<int> order{0, 1, 2};
        do {
            QTest::newRow(QStringLiteral("%1%2%3").arg(order[0]).arg(order[1]).arg(order[2]).toLatin1()) << order;
        } while (std::next_permutation(order.begin(), order.end()));
    }

    void threeDocumentsSwitched()
    {
        QFETCH(QList<int>, order);
        const QStringList originals{QStringLiteral("<p>first</p>\r\n<p>one</p>\r\n"),
                                    QStringLiteral("<p>second</p>\r\n"),
                                    QStringLiteral("<p>third</p>\r\n<p>3</p>\r\n<p>three</p>\r\n")};
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("doc%1.html").arg(i), originals[i].toUtf8())));

        // Document 0 and 2 are edited; 1 only gets a selection.
        QStringList texts = originals;
        const QList<int> selStart{4, 2, 10};
        const QList<int> selLength{3, 5, 6};
        QList<int> readLength{0, 0, 0}; // as read back: a line break inside counts two
        for (int i : order) {
            m_docs->DocumentSetActive(i);
            if (i != 1) {
                m_memo->setSelStart(1);
                m_memo->setSelText(QStringLiteral("E%1").arg(i));
                texts[i] = QStringLiteral("E%1").arg(i) + originals[i];
            }
            m_memo->setSelStart(selStart[i]);
            m_memo->setSelLength(selLength[i]);
            readLength[i] = m_memo->SelLength();
        }
        QCOMPARE(readLength[2], selLength[2] + 1);
        // Visit in the order given twice more, checking each on arrival.
        for (int round = 0; round < 2; ++round) {
            for (int i : order) {
                m_docs->DocumentSetActive(i);
                QCOMPARE(m_docs->TabBar()->currentIndex(), i);
                QCOMPARE(m_memo->Text(), texts[i]);
                QCOMPARE(m_memo->SelStart(), selStart[i]);
                QCOMPARE(m_memo->SelLength(), readLength[i]);
                QCOMPARE(m_docs->DocumentIsModified(-1), i != 1);
            }
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(textOf(i), texts[i]);
            QCOMPARE(m_docs->DocumentIsModified(i), i != 1);
        }

        // Closing the middle one (not saved) leaves the other two as they were.
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(m_docs->DocumentClose(1));
        QCOMPARE(m_docs->DocumentCount(), 2);
        QCOMPARE(m_docs->DocumentListFileNames(),
                 path(QStringLiteral("doc0.html")) + QStringLiteral("\r\n") + path(QStringLiteral("doc2.html")));
        for (int k = 0; k < 2; ++k) {
            const int original = k == 0 ? 0 : 2;
            m_docs->DocumentSetActive(k);
            QCOMPARE(m_memo->Text(), texts[original]);
            QCOMPARE(m_memo->SelStart(), selStart[original]);
            QCOMPARE(m_memo->SelLength(), readLength[original]);
            QVERIFY(m_docs->DocumentIsModified(-1));
        }
        QCOMPARE(readBytes(path(QStringLiteral("doc1.html"))), originals[1].toUtf8());
    }

    // Closing the active tab with the mouse-side change signal: its text must not reach the
    // tab that becomes current.
    void closingActiveDoesNotStoreIntoNeighbour()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("alpha"));
        m_docs->DocumentNew(false, false, QStringLiteral("beta"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("changed "));
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(m_docs->DocumentClose(-1));
        QCOMPARE(m_docs->DocumentCount(), 1);
        QCOMPARE(m_memo->Text(), QStringLiteral("alpha"));
        QCOMPARE(m_docs->DocumentGetTextOf(-1), QStringLiteral("alpha"));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // A new document does not overwrite the one that was active.
    void newDocumentKeepsPrevious()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("first page"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("typed "));
        m_docs->DocumentNew(true, true);
        QCOMPARE(textOf(0), QStringLiteral("typed first page"));
        QVERIFY(m_docs->DocumentIsModified(0));
        QVERIFY(!m_docs->DocumentIsModified(1));
    }

    void untitledNumbering()
    {
        for (int i = 0; i < 3; ++i)
            m_docs->DocumentNew(true, true);
        QCOMPARE(m_docs->DocumentListFileNames(), QStringLiteral("Untitled1.html\r\nUntitled2.html\r\nUntitled3.html"));
        QVERIFY(m_docs->DocumentClose(1));
        m_docs->DocumentNew(true, true);
        QCOMPARE(m_docs->DocumentListFileNames(), QStringLiteral("Untitled1.html\r\nUntitled3.html\r\nUntitled4.html"));
        QCOMPARE(m_docs->TabBar()->tabText(2), QStringLiteral("Untitled4.html"));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // The blank page: the caret on the empty line of the body, and not modified.
    void newPageSkeleton()
    {
        QSignalSpy caption(m_docs.get(), &DocumentList::mainCaptionChanged);
        m_docs->DocumentNew(true, true);
        QCOMPARE(m_memo->Text(), QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n  <title></title>\r\n"
                                                "</head>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n\r\n"));
        int column = 0, line = 0;
        m_memo->GetCaretPos(column, line);
        QCOMPARE(line, 7);
        QCOMPARE(column, 1);
        QVERIFY(!m_docs->DocumentIsModified(-1));
        QVERIFY(!caption.isEmpty());
        QVERIFY(caption.last().first().toString().endsWith(QLatin1String(" - Untitled1.html")));
    }

    void newDocumentChooser_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("documents");
        QTest::newRow("cancelled") << 0 << false << 0;
        QTest::newRow("quick start") << 1 << true << 1;
        QTest::newRow("blank page") << 2 << true << 1;
        QTest::newRow("template") << 3 << true << 0;
    }

    void newDocumentChooser()
    {
        QFETCH(int, choice);
        QFETCH(bool, result);
        QFETCH(int, documents);
        m_host->newChoice = choice;
        m_host->quickStartText = QStringLiteral("<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        OnDemandOn = false;
        QCOMPARE(m_docs->DocumentNewPrompt(), result);
        QCOMPARE(m_docs->DocumentCount(), documents);
        QCOMPARE(m_host->templatesAsked, choice == 3 ? 1 : 0);
        if (choice == 1) {
            TDocumentRec *rec = m_docs->DocumentGet(-1);
            // The wizard's split-preview choice holds for its page only.
            QVERIFY(rec->SplitPreview);
            QVERIFY(!OnDemandOn);
            QVERIFY(!rec->HasInitialText);
            QVERIFY(!m_docs->DocumentIsModified(-1));
            int column = 0, line = 0;
            m_memo->GetCaretPos(column, line);
            QCOMPARE(line, 3);
        }
        if (choice == 2)
            QVERIFY(m_memo->Text().startsWith(QLatin1String("<!DOCTYPE html>")));
    }

    void closingLastShowsNoDocument()
    {
        QSignalSpy caption(m_docs.get(), &DocumentList::mainCaptionChanged);
        m_docs->DocumentNew(false, false, QStringLiteral("x"));
        QVERIFY(m_docs->DocumentClose(-1));
        QVERIFY(!m_docs->DocumentsOpen());
        QCOMPARE(m_docs->DocumentGet(-1), nullptr);
        QCOMPARE(caption.last().first().toString(), DocumentList::MainCaptionFor(QString()));
    }

    void closeAsksOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<bool>("asks");
        QTest::newRow("untouched") << QString() << false << false;
        QTest::newRow("edited") << QStringLiteral("x") << false << true;
        QTest::newRow("edited and undone") << QStringLiteral("x") << true << false;
    }

    void closeAsksOnlyWhenChanged()
    {
        QFETCH(QString, typed);
        QFETCH(bool, undone);
        QFETCH(bool, asks);
        const QString file = makeFile(QStringLiteral("a.html"), "<p>a</p>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        if (!typed.isEmpty()) {
            m_memo->setSelStart(1);
            m_memo->setSelText(typed);
        }
        if (undone)
            m_memo->Undo();
        // Another document in front, so the check runs on the stored record.
        m_docs->DocumentNew(false, false, QStringLiteral("front"));
        m_prompts->queueAnswer(PromptAnswer::Cancel);
        QCOMPARE(m_docs->DocumentClose(0), !asks);
        QCOMPARE(m_prompts->messages().size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Confirm"));
            QCOMPARE(m_prompts->messages().first().text,
                     QStringLiteral("Would you like to save the changes to the following file?\n\n") + file);
            QCOMPARE(m_docs->DocumentCount(), 2);
        }
    }

    void closeAllStopsAtCancel()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("one"));
        m_docs->DocumentNew(false, false, QStringLiteral("two"));
        m_memo->setSelText(QStringLiteral("changed"));
        m_docs->DocumentNew(false, false, QStringLiteral("three"));
        m_prompts->queueAnswer(PromptAnswer::Cancel);
        QVERIFY(!m_docs->DocumentCloseAll());
        QCOMPARE(m_docs->DocumentListFileNames(), QStringLiteral("Untitled1.html\r\nUntitled2.html"));
        QCOMPARE(m_memo->Text(), QStringLiteral("changedtwo"));
    }

    // ---- opening -----------------------------------------------------------------------------

    void alreadyOpen_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("inFront");
        QTest::newRow("yes, active") << true << true;
        QTest::newRow("yes, in the background") << true << false;
        QTest::newRow("no") << false << true;
    }

    void alreadyOpen()
    {
        QFETCH(bool, reload);
        QFETCH(bool, inFront);
        const QString file = makeFile(QStringLiteral("a.html"), "<p>disk</p>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("edit "));
        QVERIFY(writeBytes(file, "<p>newer on disk</p>\n"));
        if (!inFront)
            m_docs->DocumentNew(false, false, QStringLiteral("other"));

        m_prompts->queueAnswer(reload ? PromptAnswer::Yes : PromptAnswer::No);
        QVERIFY(!m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->DocumentIndexOf(file), 0);
        QCOMPARE(m_prompts->messages().size(), 1);
        const MessageRequest &asked = m_prompts->messages().first();
        QCOMPARE(asked.caption, QStringLiteral("Document Already Open"));
        QVERIFY(asked.text.startsWith(QStringLiteral("The following file is already open in the editor:\n\n") + file));
        QCOMPARE(m_docs->DocumentCount(), inFront ? 1 : 2);
        if (reload) {
            QCOMPARE(m_docs->TabBar()->currentIndex(), 0);
            QCOMPARE(m_memo->Text(), QStringLiteral("<p>newer on disk</p>\r\n"));
            QCOMPARE(m_docs->DocumentGet(0)->SavedDigest, TextCodec::digestText(u"<p>newer on disk</p>\r\n"));
            QVERIFY(!m_docs->DocumentIsModified(0));
            // Nothing to ask at close: the reloaded text is the saved one.
            QVERIFY(m_docs->DocumentClose(0));
            QCOMPARE(m_prompts->messages().size(), 1);
        } else {
            QCOMPARE(m_memo->Text(), QStringLiteral("edit <p>disk</p>\r\n"));
            QVERIFY(m_docs->DocumentIsModified(0));
        }
    }

    void missingFileReported()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("kept"));
        QVERIFY(!m_docs->DocumentOpen(path(QStringLiteral("none.html"))));
        QCOMPARE(m_docs->DocumentCount(), 1);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("File Not Found"));
        QCOMPARE(m_prompts->messages().first().text,
                 QStringLiteral("The following file could not be found:\n\n") + path(QStringLiteral("none.html")));
    }

    // Something that exists but cannot be read leaves every document as it was.
    void unreadableFileChangesNothing()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.html")));
        m_docs->DocumentNew(false, false, QStringLiteral("kept"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("typed "));
        QVERIFY(!m_docs->DocumentOpen(path(QStringLiteral("folder.html"))));
        QCOMPARE(m_docs->DocumentCount(), 1);
        QCOMPARE(m_docs->UntitledCounter(), 1);
        QCOMPARE(m_memo->Text(), QStringLiteral("typed kept"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().text.contains(path(QStringLiteral("folder.html"))));
    }

    void siteMapProfileNotOpened()
    {
        const QString file = makeFile(QStringLiteral("site.TLP"), "x");
        QVERIFY(!m_docs->DocumentOpen(file));
        QVERIFY(!m_docs->DocumentsOpen());
    }

    void browseOpensEachFile()
    {
        m_host->openNames << makeFile(QStringLiteral("a.html"), "a") << makeFile(QStringLiteral("b.txt"), "b");
        QVERIFY(!m_docs->DocumentBrowseToOpen());
        QCOMPARE(m_docs->DocumentListFileNames(), m_host->openNames.join(QStringLiteral("\r\n")));
        QCOMPARE(m_docs->TabBar()->tabText(1), QStringLiteral("b.txt"));
    }

    void ampersandInTabCaptionShowsLiterally()
    {
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("Tom&Jerry.html"), "x")));
        QCOMPARE(m_docs->TabBar()->tabText(0), QStringLiteral("Tom&&Jerry.html"));
    }

    void panelItems()
    {
        m_host->panelPage = QStringLiteral("Tags");
        QVERIFY(!m_docs->DocumentInsertPanelItem());
        QVERIFY(m_host->panelInserts.isEmpty());

        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("snippets")));
        m_host->panelPage = QStringLiteral("Snippets");
        m_host->snippetName = QStringLiteral("footer");
        const QString snippet = makeFile(QStringLiteral("snippets/footer.snp"), "<p>snippet</p>");
        QVERIFY(m_docs->DocumentOpenPanelItem());
        QCOMPARE(m_docs->DocumentGet(-1)->FileName, snippet);

        m_host->panelPage = QStringLiteral("Javascript");
        m_host->scriptFile = makeFile(QStringLiteral("clock.js"), "var x;");
        QVERIFY(m_docs->DocumentOpenPanelItem());
        QCOMPARE(m_docs->DocumentGet(-1)->FileName, m_host->scriptFile);
        m_host->scriptFile.clear();
        QVERIFY(!m_docs->DocumentOpenPanelItem());

        m_host->panelPage = QStringLiteral("Tags");
        QVERIFY(!m_docs->DocumentOpenPanelItem());
        QVERIFY(m_docs->DocumentInsertPanelItem());
        QCOMPARE(m_host->panelInserts, QStringList{QStringLiteral("Tags")});
        QCOMPARE(m_docs->DocumentCount(), 2);
    }

    // ---- Save As, templates, credit, save all --------------------------------------------------

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("footers");
        QTest::newRow("no extension") << QStringLiteral("index") << QStringLiteral("index.html") << 1;
        QTest::newRow("bare dot") << QStringLiteral("index.") << QStringLiteral("index.html") << 1;
        QTest::newRow("htm") << QStringLiteral("index.htm") << QStringLiteral("index.htm") << 1;
        QTest::newRow("php") << QStringLiteral("index.php") << QStringLiteral("index.php") << 0;
    }

    void saveAsNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(int, footers);
        m_docs->DocumentNew(true, true);
        m_host->saveNames << path(typed);
        QVERIFY(m_docs->DocumentSaveByType(-1));
        const QString file = path(written);
        QCOMPARE(m_docs->DocumentGet(-1)->FileName, file);
        QCOMPARE(m_docs->TabBar()->tabText(0), written);
        const QString saved = QString::fromUtf8(readBytes(file));
        QCOMPARE(saved.count(QStringLiteral("::: Made with Tessaline :::")), footers);
        if (footers)
            QVERIFY(saved.contains(QStringLiteral(":::</div>\n</body>")));
        // Saving again adds no second footer.
        m_memo->setSelText(QStringLiteral(" "));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(QString::fromUtf8(readBytes(file)).count(QStringLiteral("Made with Tessaline")), footers);
    }

    void saveAsAppendedNameAsksBeforeReplacing_data()
    {
        QTest::addColumn<QList<int>>("answers"); // PromptAnswer values
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes") << QList<int>{int(PromptAnswer::Yes)} << true;
        QTest::newRow("cancel") << QList<int>{int(PromptAnswer::Cancel)} << false;
        QTest::newRow("no, then cancel the dialog") << QList<int>{int(PromptAnswer::No)} << false;
    }

    void saveAsAppendedNameAsksBeforeReplacing()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, saved);
        const QString existing = makeFile(QStringLiteral("index.html"), "old");
        m_docs->DocumentNew(false, false, QStringLiteral("new page"));
        m_host->saveNames << path(QStringLiteral("index"));
        for (int a : answers)
            m_prompts->queueAnswer(PromptAnswer(a));
        QCOMPARE(m_docs->DocumentSaveAs(-1), saved);
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Save As"));
        QCOMPARE(m_prompts->messages().first().text,
                 existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
        QCOMPARE(readBytes(existing), saved ? QByteArray("new page") : QByteArray("old"));
    }

    void templateAsksFirst()
    {
        const QString file = makeFile(QStringLiteral("tpl.html"), "<p>template</p>\n");
        QVERIFY(m_docs->DocumentOpen(file, 1));
        m_memo->setSelText(QStringLiteral("X"));
        m_prompts->queueAnswer(PromptAnswer::No);
        m_host->saveNames << path(QStringLiteral("copy.html"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Save Template File"));
        QCOMPARE(readBytes(file), QByteArray("<p>template</p>\n"));
        QCOMPARE(readBytes(path(QStringLiteral("copy.html"))), QByteArray("X<p>template</p>\n"));
        // Only a never-saved page gets the footer.
        QVERIFY(!readBytes(path(QStringLiteral("copy.html"))).contains("Tessaline"));
        // Saved under its own name it is an ordinary page: later saves ask nothing and
        // leave the template alone.
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("Y"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(readBytes(path(QStringLiteral("copy.html"))), QByteArray("YX<p>template</p>\n"));
        QCOMPARE(readBytes(file), QByteArray("<p>template</p>\n"));
    }

    // Save As straight from the File menu makes a template page ordinary too.
    void saveAsEndsTheTemplateWarning()
    {
        const QString file = makeFile(QStringLiteral("tpl.html"), "<p>template</p>\n");
        QVERIFY(m_docs->DocumentOpen(file, 1));
        m_host->saveNames << path(QStringLiteral("mine.html"));
        QVERIFY(m_docs->DocumentSaveAs(-1));
        m_memo->setSelText(QStringLiteral("X"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(readBytes(path(QStringLiteral("mine.html"))), QByteArray("X<p>template</p>\n"));
        QCOMPARE(readBytes(file), QByteArray("<p>template</p>\n"));
    }

    // Save All runs from the last tab to the first and stops at a cancelled Save As.
    void saveAllStopsAtCancel()
    {
        const QString first = makeFile(QStringLiteral("first.html"), "1");
        QVERIFY(m_docs->DocumentOpen(first));
        m_memo->setSelText(QStringLiteral("changed "));
        m_docs->DocumentNew(false, false, QStringLiteral("untitled"));
        const QString third = makeFile(QStringLiteral("third.html"), "3");
        QVERIFY(m_docs->DocumentOpen(third));
        m_memo->setSelText(QStringLiteral("changed "));
        QVERIFY(!m_docs->DocumentSaveAll());
        QCOMPARE(readBytes(third), QByteArray("changed 3"));
        QCOMPARE(readBytes(first), QByteArray("1"));
    }

    // ---- saving and the caret, bookmarks, links ---------------------------------------------------

    void saveFixesLinksKeepsCaretAndBookmarks()
    {
        const QString file = makeFile(QStringLiteral("index.html"), "<p>top</p>\n<p>end</p>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        const QString link =
            QStringLiteral("<img src=\"file://") + path(QStringLiteral("img/a.gif")) + QStringLiteral("\">\r\n");
        m_memo->setSelStart(1);
        m_memo->setSelText(link);
        // Caret inside "end", bookmark 9 on the last line.
        const int endPos = int(m_memo->Text().indexOf(QLatin1String("end"))) + 1;
        m_memo->SetCaretPos(1, 2);
        m_memo->SetBookmark(9);
        m_memo->setSelStart(endPos + 1);
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), QByteArray("<img src=\"img/a.gif\">\n<p>top</p>\n<p>end</p>\n"));
        QCOMPARE(m_memo->SelStart(), int(m_memo->Text().indexOf(QLatin1String("end"))) + 2);
        QVERIFY(m_memo->BookmarkIsSet(9));
        m_memo->GotoBookmark(9);
        int column = 0, line = 0;
        m_memo->GetCaretPos(column, line);
        QCOMPARE(line, 2);
        // Saving's own change is one undo step.
        m_memo->Undo();
        QVERIFY(m_memo->Text().contains(QLatin1String("file://")));
    }

    void linkFixOnBackgroundDocument()
    {
        const QString file = makeFile(QStringLiteral("index.html"), "<a href=\"x\">\n");
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("<a href=\"file://") + path(QStringLiteral("sub/p.html")) +
                           QStringLiteral("\">"));
        m_docs->DocumentNew(false, false, QStringLiteral("front"));
        QVERIFY(m_docs->DocumentSave(0));
        QCOMPARE(readBytes(file), QByteArray("<a href=\"sub/p.html\"><a href=\"x\">\n"));
        QCOMPARE(m_docs->DocumentGetTextOf(0), QStringLiteral("<a href=\"sub/p.html\"><a href=\"x\">\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(0));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_memo->Text(), QStringLiteral("<a href=\"sub/p.html\"><a href=\"x\">\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // ---- the preview copy ---------------------------------------------------------------------

    void previewCopy()
    {
        const QString file = makeFile(QStringLiteral("page.html"), "<p>\xE9</p>\r\n");
        QVERIFY(m_docs->DocumentOpen(file));
        m_docs->DocumentNew(false, false, QStringLiteral("<p>new</p>"));
        const QString untitledTemp = m_docs->DocumentTempFileName(-1);
        m_docs->DocumentSetActive(0);
        const QString temp = m_docs->DocumentTempFileName(-1);
        QVERIFY(!temp.isEmpty());
        QVERIFY(temp != untitledTemp);
        QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(file).absolutePath());
        QVERIFY(temp.endsWith(QLatin1String(".html")));
        QCOMPARE(m_docs->DocumentTempFileName(-1), temp);
        m_memo->setSelText(QStringLiteral("live "));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        QCOMPARE(readBytes(temp), QByteArray("live <p>\xE9</p>\r\n"));
        QCOMPARE(readBytes(file), QByteArray("<p>\xE9</p>\r\n"));
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(m_docs->DocumentClose(0));
        QVERIFY(!QFileInfo::exists(temp));
    }

    // The copy sits beside the page wherever the page now is: saved into another folder,
    // the page gets a new copy there and the old one goes. A copy removed is never written
    // again under its old name, and none outlives the document list (the program's end).
    void previewCopyFollowsThePage()
    {
        const QString file = makeFile(QStringLiteral("page.html"), "<p>a</p>\n");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("other")));
        QVERIFY(m_docs->DocumentOpen(file));
        const QString first = m_docs->DocumentTempFileName(-1);
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(file).absolutePath());

        m_host->saveNames << path(QStringLiteral("other/page.html"));
        QVERIFY(m_docs->DocumentSaveAs(-1));
        const QString moved = m_docs->DocumentTempFileName(-1);
        QCOMPARE(QFileInfo(moved).absolutePath(), QFileInfo(path(QStringLiteral("other/page.html"))).absolutePath());
        QVERIFY(!QFileInfo::exists(first));
        m_memo->setSelText(QStringLiteral("b"));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        QCOMPARE(readBytes(moved), QByteArray("b<p>a</p>\n"));

        // Removed, the name is not reused: someone else's file of that name stays as it is.
        m_docs->DocumentRemoveTempFile(-1);
        QVERIFY(!QFileInfo::exists(moved));
        QVERIFY(writeBytes(moved, "not ours"));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        const QString again = m_docs->DocumentTempFileName(-1);
        QVERIFY(again != moved);
        QCOMPARE(readBytes(moved), QByteArray("not ours"));
        QCOMPARE(readBytes(again), QByteArray("b<p>a</p>\n"));

        m_docs.reset();
        QVERIFY(!QFileInfo::exists(again));
        QCOMPARE(readBytes(moved), QByteArray("not ours"));
    }

    // A preview copy of a Latin-1 page holding text Latin-1 cannot store is written as UTF-8
    // and says so; the page itself is not touched.
    void previewCopyOfReencodedPageNamesUtf8()
    {
        const QByteArray original("<html><head><meta charset=\"iso-8859-1\"></head><body>\xE9</body></html>");
        const QString file = makeFile(QStringLiteral("page.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelText(QStringLiteral("\u65e5"));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        const QByteArray copy = readBytes(m_docs->DocumentTempFileName(-1));
        QCOMPARE(copy,
                 QByteArray("\xE6\x97\xA5<html><head><meta charset=\"utf-8\"></head><body>\xC3\xA9</body></html>"));
        QCOMPARE(readBytes(file), original);
        QVERIFY(m_memo->Text().contains(QLatin1String("iso-8859-1")));
        QVERIFY(m_prompts->messages().isEmpty());
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(m_docs->DocumentClose(0));
    }

    // ---- text routines in the code view -------------------------------------------------------

    void insertInHead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("inHead");
        QTest::newRow("head end on its own line")
            << QStringLiteral("<html>\r\n<head>\r\n</head>\r\n<body></body>")
            << QStringLiteral("<html>\r\n<head>\r\n  <title></title>\r\n</head>\r\n<body></body>") << true;
        QTest::newRow("head end after an element")
            << QStringLiteral("<head><meta></head>") << QStringLiteral("<head><meta><title></title></head>") << true;
        QTest::newRow("head with attributes, upper case")
            << QStringLiteral("<HEAD lang=\"en\">\r\n</HEAD>")
            << QStringLiteral("<HEAD lang=\"en\">\r\n  <title></title>\r\n</HEAD>") << true;
        QTest::newRow("no head, html") << QStringLiteral("<html><body></body></html>")
                                       << QStringLiteral("<html><head>\r\n  <title></title>\r\n</head>\r\n"
                                                         "<body></body></html>")
                                       << true;
        QTest::newRow("neither") << QStringLiteral("<p>x</p>") << QStringLiteral("<title></title><p>x</p>") << false;
    }

    void insertInHead()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, inHead);
        m_docs->DocumentNew(false, false, text);
        m_memo->setSelStart(1);
        QCOMPARE(m_docs->DocumentInsertInHead(QStringLiteral("<title></title>"), 1, QStringLiteral("<title>")), inHead);
        QCOMPARE(m_memo->Text(), expected);
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), text);
    }

    void bodyAttribute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << QStringLiteral("<body>") << QStringLiteral("bgcolor") << QStringLiteral("#FFFFFF")
                              << QStringLiteral("<body bgcolor=\"#FFFFFF\">");
        QTest::newRow("added last") << QStringLiteral("<body text=\"#000000\">x") << QStringLiteral("bgcolor")
                                    << QStringLiteral("#FFFFFF")
                                    << QStringLiteral("<body text=\"#000000\" bgcolor=\"#FFFFFF\">x");
        QTest::newRow("present") << QStringLiteral("<BODY BGCOLOR=\"red\">") << QStringLiteral("bgcolor")
                                 << QStringLiteral("#FFFFFF") << QStringLiteral("<BODY BGCOLOR=\"red\">");
        QTest::newRow("link is not vlink")
            << QStringLiteral("<body vlink=\"#0000FF\">") << QStringLiteral("link") << QStringLiteral("#FF0000")
            << QStringLiteral("<body vlink=\"#0000FF\" link=\"#FF0000\">");
        QTest::newRow("value escaped") << QStringLiteral("<body>") << QStringLiteral("background")
                                       << QStringLiteral("a\"b&c.gif")
                                       << QStringLiteral("<body background=\"a&quot;b&amp;c.gif\">");
        QTest::newRow("no body") << QStringLiteral("<p>") << QStringLiteral("bgcolor") << QStringLiteral("#FFFFFF")
                                 << QStringLiteral("<p>");
    }

    void bodyAttribute()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        m_docs->DocumentNew(false, false, text);
        m_docs->DocumentSetBodyAttribute(name, value);
        QCOMPARE(m_memo->Text(), expected);
    }

    void insertTextAndTags()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("abc def"));
        m_memo->setSelStart(5);
        m_memo->setSelLength(3);
        m_docs->DocumentInsertTags(QStringLiteral("<b>"), QStringLiteral("</b>"), QString());
        QCOMPARE(m_memo->Text(), QStringLiteral("abc <b>def</b>"));
        QCOMPARE(m_docs->DocumentGetSelText(), QStringLiteral("def"));
        m_memo->setSelStart(1);
        m_docs->DocumentInsertText(QStringLiteral("x\r\ny"), false);
        QCOMPARE(m_memo->SelStart(), 5);
        m_docs->DocumentInsertText(QStringLiteral("KEEP"), true);
        QCOMPARE(m_memo->SelStart(), 5);
        QCOMPARE(m_docs->DocumentGetText(), QStringLiteral("x\r\nyKEEPabc <b>def</b>"));
        // Replacing the whole text can be undone in one step.
        m_docs->DocumentSetText(QStringLiteral("new\r\ntext \u00e9\rend"));
        QCOMPARE(m_memo->Text(), QStringLiteral("new\r\ntext \u00e9\r\nend"));
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), QStringLiteral("x\r\nyKEEPabc <b>def</b>"));
    }

    void emptyCodeTextReadsAsBlankPage()
    {
        m_docs->DocumentNew(false, false);
        QCOMPARE(m_docs->DocumentGetText(), QStringLiteral("<html><body></body></html>"));
        QVERIFY(m_host->log.contains(QStringLiteral("DocumentGetText: SynEditor.text was empty")));
    }

    void insertFiles()
    {
        QVERIFY(SettingsKeys::PromptsImage.write(IniFileName, false));
        const QString page = makeFile(QStringLiteral("index.html"), "");
        QVERIFY(m_docs->DocumentOpen(page));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("img")));
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString image = path(QStringLiteral("img/a b.png"));
        QVERIFY(picture.save(image));
        QVERIFY(m_docs->DocumentInsertImage(image, QStringLiteral("say \"hi\""), 0));
        QCOMPARE(m_memo->Text(),
                 QStringLiteral("<img src=\"img/a%20b.png\" width=\"3\" height=\"2\" alt=\"say &quot;hi&quot;\" "
                                "border=\"0\">"));
        QVERIFY(m_host->outsideAsked.isEmpty());

        m_memo->setText(QString());
        m_docs->DocumentOpenByType(makeFile(QStringLiteral("ding.wav"), "RIFF"));
        QCOMPARE(m_memo->Text(),
                 QStringLiteral("<embed src=\"ding.wav\" hidden=\"True\">\r\n<bgsound src=\"ding.wav\">\r\n"));
        m_memo->setText(QString());
        m_docs->DocumentOpenByType(makeFile(QStringLiteral("a.zip"), "PK"));
        QCOMPARE(m_memo->Text(), QString());

        QSignalSpy asked(m_docs.get(), &DocumentList::insertOrOpenRequested);
        const QString other = makeFile(QStringLiteral("other.html"), "o");
        m_docs->DocumentOpenByType(other);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), other);
        QVERIFY(m_docs->DocumentInsertLink(other));
        QCOMPARE(m_memo->Text(), QStringLiteral("<a href=\"other.html\"></a>"));
    }

    void imageOutsideWorkingFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("copy") << 6
                              << QStringLiteral("<img src=\"pic.png\" width=\"1\" height=\"1\" alt=\"\" border=\"0\">");
        QTest::newRow("cancel") << 2 << QString();
    }

    void imageOutsideWorkingFolder()
    {
        QFETCH(int, answer);
        QFETCH(QString, expected);
        QTemporaryDir outside;
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString image = outside.filePath(QStringLiteral("pic.png"));
        QVERIFY(picture.save(image));
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("index.html"), "")));
        m_host->outsideAnswer = answer;
        QCOMPARE(m_docs->DocumentInsertImage(image, QString(), 0), !expected.isEmpty());
        QCOMPARE(m_host->outsideAsked, QStringList{image});
        QCOMPARE(m_memo->Text(), expected);
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("pic.png"))), answer == 6);
    }

    // ---- the visual view, through the fake editor ----------------------------------------------

    void visualViewRoutines()
    {
        StartDesignMode = true;
        const QString file = makeFile(QStringLiteral("v.html"), "<html><head></head><body><p>hi</p></body></html>");
        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::VisualView));
        QCOMPARE(m_docs->DocumentGet(-1)->View, 1);
        QCOMPARE(m_visual->baseFolder(), file);
        QCOMPARE(m_docs->DocumentGetText(), QStringLiteral("<html><head></head><body><p>hi</p></body></html>"));
        QVERIFY(!m_docs->DocumentIsModified(-1));

        m_docs->DocumentSetBodyAttribute(QStringLiteral("bgcolor"), QStringLiteral("#FFFFFF"));
        QCOMPARE(m_visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("bgcolor")),
                 QStringLiteral("#FFFFFF"));
        QVERIFY(m_docs->DocumentIsModified(-1));

        QVERIFY(m_visual->select(QStringLiteral("p")));
        m_docs->DocumentInsertTags(QStringLiteral("<b>"), QStringLiteral("</b>"), QString());
        QVERIFY(m_visual->commands().last().startsWith(QLatin1String("insertHTML <b><p>hi</p></b>")));

        QVERIFY(m_docs->DocumentInsertInHead(QStringLiteral("<title>T</title>"), 1, QStringLiteral("<title>")));
        QCOMPARE(m_visual->documentTitle(), QStringLiteral("T"));
        QVERIFY(m_docs->DocumentIsModified(-1));

        m_host->saveNames.clear();
        QVERIFY(m_docs->DocumentSave(-1));
        const QString saved = QString::fromUtf8(readBytes(file));
        QVERIFY(saved.contains(QLatin1String("<title>T</title>")));
        QVERIFY(saved.contains(QLatin1String("bgcolor")));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // Merely activating a page in the visual view does not mark it modified; a change made
    // there survives the switch.
    void visualActivationKeepsModifiedState()
    {
        StartDesignMode = true;
        const QString a = makeFile(QStringLiteral("a.html"), "<html><body><p>a</p></body></html>\n");
        const QString b = makeFile(QStringLiteral("b.html"), "<html><body><p>b</p></body></html>\n");
        QVERIFY(m_docs->DocumentOpen(a));
        QVERIFY(m_docs->DocumentOpen(b));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::VisualView));
        QVERIFY(!m_docs->DocumentIsModified(-1));
        m_prompts->clear();
        QVERIFY(m_docs->DocumentClose(-1));
        QVERIFY(m_prompts->messages().isEmpty());

        QSignalSpy modified(m_docs.get(), &DocumentList::modifiedChanged);
        m_docs->DocumentSetBodyAttribute(QStringLiteral("bgcolor"), QStringLiteral("#000000"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(!modified.isEmpty());
        QCOMPARE(modified.last().first().toBool(), true);
        m_docs->DocumentNew(false, false, QStringLiteral("<p>other</p>"));
        QVERIFY(m_docs->DocumentGetTextOf(0).contains(QLatin1String("bgcolor")));
        QVERIFY(m_docs->DocumentIsModified(0));
        m_docs->DocumentSetActive(0);
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(m_docs->DocumentGetText().contains(QLatin1String("bgcolor")));
    }

    // The window may delete its children, the editor among them, before the document list.
    void editorDeletedFirst()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("one"));
        m_docs->DocumentNew(false, false, QStringLiteral("two"));
        delete m_memo;
        m_memo = nullptr;
        QCOMPARE(m_docs->SynEditor(), nullptr);
        m_docs.reset();
    }

    // A frameset starts in the code view even with the visual view preferred.
    void framesetStartsInCode()
    {
        StartDesignMode = true;
        const QString file = makeFile(QStringLiteral("f.html"), "<html><FRAMESET></FRAMESET></html>");
        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->DocumentGet(-1)->View, 0);
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::CodeView));
    }

    // A file opens with the caret before its first character and its top left in view,
    // whatever the document before it showed.
    void openedFileShowsItsStart()
    {
        m_window->resize(500, 300);
        m_window->show();
        m_memo->resize(500, 300);
        m_memo->setWordWrap(false);
        QByteArray page;
        for (int i = 0; i < 200; ++i)
            page += "<p>line " + QByteArray::number(i) + " " + QByteArray(300, 'x') + "</p>\n";
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("first.html"), page)));
        // Far down and far right.
        m_memo->SetCaretPos(300, 150);
        QsciScintilla *control = m_memo->Editor();
        QVERIFY(control->firstVisibleLine() > 0);
        QVERIFY(control->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);

        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("second.html"), page)));
        QCOMPARE(m_memo->SelStart(), 1);
        QCOMPARE(m_memo->SelLength(), 0);
        QCOMPARE(control->firstVisibleLine(), 0);
        QCOMPARE(control->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0L);
    }
};

TESSALINE_TEST_MAIN(TestDocumentList, QApplication)

#include "tst_documentlist.moc"
