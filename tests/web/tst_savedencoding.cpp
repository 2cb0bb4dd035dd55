// A page re-encoded on saving is read right by a browser: the saved file names the
// encoding it is written in.

#include "TestSupport.h"
#include "WebProbes.h"

#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

// Reads a file back for checking; if the file cannot be opened it returns an empty array, so a
// missing file fails the later comparisons instead of stopping here.
class TestSavedEncoding : public QObject
{
    Q_OBJECT

private:
    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed open or a short write counts as a test failure, but the check returns only from
        // this helper.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // The text of the page's body as the browser shows it.
    static QString shownText(const QString &path)
    {
        QWebEngineView view;
        view.setAccessibleName(QStringLiteral("Saved page"));
        view.resize(400, 300);
        // The spy is attached before load() so the loadFinished signal cannot arrive unseen.
        QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        // A timeout or a load reported as failed gives a marker text, which cannot equal any
        // expected body text.
        if (!loaded.wait(20000) || !loaded.first().first().toBool())
            return QStringLiteral("<not loaded>");
        return WebProbes::bodyText(&view);
    }

private slots:
    void savedAsUtf8ShowsTheText_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        // The two rows cover both ways a page can declare Latin-1: the short meta charset form and
        // the http-equiv Content-Type form.
        QTest::newRow("meta charset") << QByteArray("<meta charset=\"iso-8859-1\">");
        QTest::newRow("http-equiv") << QByteArray(
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    }

    void savedAsUtf8ShowsTheText()
    {
        QFETCH(QByteArray, declaration);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("page.html"));
        const QByteArray head =
            "<!DOCTYPE html>\r\n<html><head>" + declaration + "<title>t</title></head>\r\n<body><p>";
        // Only the single byte 0xE9 is non-ASCII, which Latin-1 reads as é, so the page first
        // shows "Café".
        writeBytes(file, head + "Caf\xE9 " + "</p></body></html>\r\n");

        ScriptedPrompts prompts;
        ScopedPrompts scope(&prompts);
        QWidget window;
        auto *memo = new TSynMemo(&window);
        DocumentList docs(memo, nullptr, &window);
        QVERIFY(docs.DocumentOpen(file));
        QCOMPARE(shownText(file), QStringLiteral("Caf\u00e9"));

        // Text Latin-1 cannot hold, typed after "Café ".
        memo->setSelStart(int(head.size()) + 6);
        memo->setSelText(QStringLiteral("\u65e5\u672c\u8a9e \u0416"));
        // The queued Yes is there for the save to use when it asks about re-encoding, which lets
        // the save go on and write UTF-8.
        prompts.queueAnswer(PromptAnswer::Yes);
        QVERIFY(docs.DocumentSave(-1));
        QCOMPARE(prompts.messages().size(), 2); // the question, then the notice

        const QByteArray saved = readBytes(file);
        // This checks that the declaration in the saved bytes was rewritten, not just the body's
        // encoding.
        QCOMPARE(TextCodec::declaredCharset(saved), QStringLiteral("utf-8"));
        const QString expected = QStringLiteral("Caf\u00e9 \u65e5\u672c\u8a9e \u0416");
        QCOMPARE(shownText(file), expected);

        // The same bytes still naming Latin-1 are what a browser would have garbled.
        const QString stale = dir.filePath(QStringLiteral("stale.html"));
        QByteArray staleBytes = saved;
        // Everything from "<meta" up to "<title>" is replaced with the row's Latin-1 declaration,
        // and the UTF-8 body is left as it is. Read as Latin-1, each multibyte character turns
        // into several characters.
        staleBytes.replace(saved.indexOf("<meta"), saved.indexOf("<title>") - saved.indexOf("<meta"), declaration);
        writeBytes(stale, staleBytes);
        QVERIFY(shownText(stale) != expected);
    }
};

TESSALINE_TEST_MAIN(TestSavedEncoding, QApplication)
#include "tst_savedencoding.moc"
