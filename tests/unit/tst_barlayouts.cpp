#include "TestSupport.h"

#include "shell/BarLayouts.h"

// The toolbar layout text: what a file's Items lines hold, and that a layout read is
// written and read again unchanged; which files of a folder are saved layouts.
class TestBarLayouts : public QObject
{
    Q_OBJECT

private slots:
    void items_data()
    {
        QTest::addColumn<QByteArray>("itemsLine");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << QByteArray("miNew,miOpen,-,miSave") << QStringList{"miNew", "miOpen", "-", "miSave"};
        QTest::newRow("blanks around") << QByteArray(" miNew , miOpen ") << QStringList{"miNew", "miOpen"};
        QTest::newRow("empty between commas") << QByteArray("miNew,,miOpen,") << QStringList{"miNew", "miOpen"};
        // White space alone between commas names no item (a form feed came from a damaged file).
        QTest::newRow("white space alone")
            << QByteArray("miBold,\x0c,miItalic, \t ,-") << QStringList{"miBold", "miItalic", "-"};
    }
    void items()
    {
        QFETCH(QByteArray, itemsLine);
        QFETCH(QStringList, expected);
        const QByteArray text = "[Layout]\r\nBars=HTML\r\n[Bar HTML]\r\nItems=" + itemsLine + "\r\nVisible=0\r\n";
        const std::optional<BarLayoutFile> layout = ParseBarLayout(text);
        QVERIFY(layout);
        QCOMPARE(layout->bars.size(), 1);
        QCOMPARE(layout->bars.first().items, expected);
        QVERIFY(!layout->bars.first().visible);

        const std::optional<BarLayoutFile> again = ParseBarLayout(BarLayoutText(*layout));
        QVERIFY(again);
        QCOMPARE(again->bars.size(), 1);
        QCOMPARE(again->bars.first().items, expected);
        QCOMPARE(again->bars.first().visible, false);
        QCOMPARE(BarLayoutText(*again), BarLayoutText(*layout));
    }

    // Every listed layout names its own file, whatever the letter case of its extension,
    // and layouts whose names start with "." are listed like the others.
    void entriesNameTheirFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"X.TB", ".dotted.tb", "a.tb", "b.Tb", "toolbar.dat", ".tb"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.tb")));
        QStringList names, files;
        for (const BarLayoutEntry &entry : BarLayoutEntries(dir.path())) {
            names << entry.name;
            files << entry.fileName;
        }
        QCOMPARE(names, (QStringList{".dotted", "a", "b", "X"}));
        QCOMPARE(files, (QStringList{".dotted.tb", "a.tb", "b.Tb", "X.TB"}));
        QCOMPARE(BarLayoutNames(dir.path()), names);
    }
};

TESSALINE_TEST_MAIN(TestBarLayouts, QCoreApplication)
#include "tst_barlayouts.moc"
