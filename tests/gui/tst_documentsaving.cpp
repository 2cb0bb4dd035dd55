// Saving through the document list on an offscreen editor: files opened and saved byte for
// byte, characters and bytes the encoding cannot hold, saves that cannot write, and files
// another program changed meanwhile.

#include "FakeVisualEditor.h"
#include "TestBytes.h"
#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SettingsKeys.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include "DocumentFixture.h"
#include "DocumentListHost.h"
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
using DocumentListTests::TestHost;
using DocumentListTests::utf16le;

class TestDocumentSaving : public QObject, protected DocumentListTests::Fixture
{
    Q_OBJECT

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
};

TESSALINE_TEST_MAIN(TestDocumentSaving, QApplication)

#include "tst_documentsaving.moc"
