// The WebEngine visual editor: loading, the selection mirror, writes and the source taken back.

#include "TestSupport.h"

#include "design/WebVisualEditor.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

class TestVisualEditor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_site;

    // Runs a script in the editor's world and waits for its answer.
    static QVariant evaluate(WebVisualEditor &editor, const QString &script)
    {
        QVariant result;
        bool done = false;
        QObject context;
        editor.runInEditorWorld(script, &context, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        if (!QTest::qWaitFor([&]() { return done; }, 10000))
            return QVariant();
        return result;
    }

    static QString source(WebVisualEditor &editor)
    {
        QString text;
        bool ok = false;
        bool done = false;
        QObject context;
        editor.requestSource(&context, [&](bool success, const QString &s) {
            ok = success;
            text = s;
            done = true;
        });
        if (!QTest::qWaitFor([&]() { return done; }, 10000) || !ok)
            return QStringLiteral("<no source>");
        return text;
    }

    static bool load(WebVisualEditor &editor, const QString &html, const QString &base)
    {
        QSignalSpy finished(&editor, &VisualEditor::loadFinished);
        editor.loadSource(html, base);
        if (!finished.wait(30000))
            return false;
        if (!finished.first().first().toBool())
            return false;
        // The bridge reports once it is connected.
        return QTest::qWaitFor(
            [&]() { return evaluate(editor, QStringLiteral("!!window.__tessaline")).toBool(); }, 10000);
    }

    static QPoint centreOf(WebVisualEditor &editor, const QString &selector)
    {
        const QString json =
            evaluate(editor, QStringLiteral("JSON.stringify(document.querySelector('%1').getBoundingClientRect())")
                                 .arg(selector))
                .toString();
        const QJsonObject r = QJsonDocument::fromJson(json.toUtf8()).object();
        return QPoint(int(r.value(QStringLiteral("x")).toDouble() + r.value(QStringLiteral("width")).toDouble() / 2),
                      int(r.value(QStringLiteral("y")).toDouble() + r.value(QStringLiteral("height")).toDouble() / 2));
    }

    static QWidget *inputTarget(WebVisualEditor &editor)
    {
        QWidget *w = editor.view()->focusProxy();
        return w ? w : editor.view();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_site.filePath(QStringLiteral("pic.png"))));
    }

    void unmodifiedSourceComesBackIdentical_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("doctype and odd spacing")
            << QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<head><title>T</title></head>\r\n"
                              "<body  bgcolor=#ffffff>\r\n<P>One &amp; two<BR>\r\n<img src=pic.png WIDTH=40></body>"
                              "\r\n</HTML>\r\n");
        QTest::newRow("fragment without html") << QStringLiteral("<p>just a paragraph");
    }

    void unmodifiedSourceComesBackIdentical()
    {
        QFETCH(QString, html);
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(load(editor, html, m_site.path()));
        QVERIFY(!editor.isModified());
        QCOMPARE(source(editor), html);
    }

    void relativePictureResolvesAgainstBaseFolder()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(load(editor, QStringLiteral("<html><body><p>x</p><img src=\"pic.png\"></body></html>"),
                     m_site.path()));
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("document.querySelector('img').naturalWidth")).toInt(), 40, 10000);
    }

    void largePageLoadsFromFileWithRelativePicture()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QString filler;
        while (filler.size() < WebVisualEditor::InlineLoadLimit + 1000)
            filler += QStringLiteral("<p>Ünïcode filler paragraph for a large page.</p>\n");
        const QString html = QStringLiteral("<html><head><meta charset=\"iso-8859-1\"></head><body>"
                                            "<img src=\"pic.png\">") +
                             filler + QStringLiteral("</body></html>");
        QVERIFY(load(editor, html, m_site.path()));
        QCOMPARE(evaluate(editor, QStringLiteral("document.querySelector('img').naturalWidth")).toInt(), 40);
        QVERIFY(evaluate(editor, QStringLiteral("document.body.textContent.indexOf('Ünïcode') >= 0")).toBool());
        // The scratch file beside the document is gone once the page is loaded.
        const QStringList left = QDir(m_site.path()).entryList({QStringLiteral("~dhtml*")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(','))));
    }

    void clickOnPictureSelectsItAndWritesReachTheSource()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor,
                     QStringLiteral("<!DOCTYPE html>\n<html><head></head><body><p>Text before</p>"
                                    "<a href=\"next.html\"><img src=\"pic.png\" width=\"40\" height=\"30\"></a>"
                                    "</body></html>"),
                     m_site.path()));
        const QPoint centre = centreOf(editor, QStringLiteral("img"));
        QVERIFY(!centre.isNull());
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("img"), 10000);
        QVERIFY(editor.selection().controlSelection);
        QString href;
        QVERIFY(editor.selectionLink(&href, nullptr));
        QCOMPARE(href, QStringLiteral("next.html"));

        editor.setAttribute(QStringLiteral("width"), QStringLiteral("120"));
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("width")), QStringLiteral("120"));
        QVERIFY(editor.isModified());
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("document.querySelector('img').getAttribute('width')")).toString(),
            QStringLiteral("120"), 10000);
        const QString text = source(editor);
        QVERIFY2(text.startsWith(QStringLiteral("<!DOCTYPE html>\n<html>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("width=\"120\"")), qPrintable(text));
    }

    void pageScriptsCannotReachTheBridge()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(load(editor,
                     QStringLiteral("<html><body><p id=\"out\">x</p><script>"
                                    "document.getElementById('out').setAttribute('data-seen',"
                                    " String(typeof qt !== 'undefined' || typeof window.__tessaline !== 'undefined'));"
                                    "</script></body></html>"),
                     m_site.path()));
        // Checked from the main world of the page, where its own scripts run.
        QVariant mainWorld;
        bool done = false;
        editor.view()->page()->runJavaScript(
            QStringLiteral("String(typeof window.__tessaline) + '/' + String(typeof qt)"), 0,
            [&](const QVariant &v) {
                mainWorld = v;
                done = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(mainWorld.toString(), QStringLiteral("undefined/undefined"));
        QCOMPARE(evaluate(editor, QStringLiteral("document.getElementById('out').getAttribute('data-seen')")).toString(),
                 QStringLiteral("false"));
    }
};

TESSALINE_TEST_MAIN(TestVisualEditor, QApplication)
#include "tst_visualeditor.moc"
