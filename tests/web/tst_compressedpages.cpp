// Real pages (Debian's Python documentation) compressed as the upload compresses them read
// the same in the browser: the body's innerText is unchanged.

#include "TestSupport.h"
#include "WebProbes.h"

#include "core/HTMLCompressor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

class TestCompressedPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString loadedText(QWebEngineView &view, const QString &path)
    {
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return QString();
        return WebProbes::bodyText(&view);
    }

private slots:
    void innerTextKept_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"tutorial/introduction.html", "glossary.html", "reference/expressions.html",
                                 "library/functions.html", "whatsnew/3.11.html"})
            QTest::newRow(page) << QStringLiteral("/usr/share/doc/python3/html/") + QLatin1String(page);
    }
    void innerTextKept()
    {
        QFETCH(QString, page);
        QVERIFY2(QFile::exists(page), "python3-doc is not installed");
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        QVERIFY(compressor.LoadFromFile(page));
        const qint64 original = compressor.bytes().size();
        compressor.Compress();
        QVERIFY(compressor.bytes().size() < original);
        QVERIFY(m_dir.isValid());
        const QString copy = m_dir.filePath("original.html");
        const QString compressed = m_dir.filePath("compressed.html");
        QFile::remove(copy);
        QVERIFY(QFile::copy(page, copy));
        QVERIFY(compressor.SaveToFile(compressed));

        QWebEngineView view;
        view.resize(1024, 768);
        view.show();
        const QString before = loadedText(view, copy);
        QVERIFY(!before.isEmpty());
        const QString after = loadedText(view, compressed);
        if (before != after) {
            // Point at the first difference rather than printing two whole pages.
            qsizetype i = 0;
            while (i < before.size() && i < after.size() && before.at(i) == after.at(i))
                ++i;
            QFAIL(qPrintable(
                QStringLiteral("differs at %1:\n%2\n---\n%3")
                    .arg(i)
                    .arg(before.mid(qMax<qsizetype>(0, i - 80), 160), after.mid(qMax<qsizetype>(0, i - 80), 160))));
        }
    }
};

TESSALINE_TEST_MAIN(TestCompressedPages, QApplication)
#include "tst_compressedpages.moc"
