#include "TestSupport.h"

#include "core/MaskUtils.h"

class TestMaskUtils : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("masks");
        QTest::addColumn<bool>("expected");
        const QString html = QStringLiteral("*.htm;*.html;*.shtml;*.php");
        QTest::newRow("upper case name") << "PAGE.HTM" << html << true;
        QTest::newRow("upper case mask") << "page.htm" << "*.HTM" << true;
        QTest::newRow("no extension") << "README" << html << false;
        QTest::newRow("empty list") << "page.html" << "" << false;
        QTest::newRow("only separators") << "page.html" << " ; ;" << false;
        QTest::newRow("substring is not a match") << "notes.t" << "*.txt" << false;
        QTest::newRow("shorter extension") << "a.htm" << "*.html" << false;
        QTest::newRow("bare extension text") << ".htm" << "*.html" << false;
        QTest::newRow("longer extension") << "a.html" << "*.htm" << false;
        QTest::newRow("last mask without separator") << "x.php" << html << true;
        QTest::newRow("trailing separator") << "x.css" << "*.js;*.css;" << true;
        QTest::newRow("blanks trimmed") << "x.css" << "  *.js ;  *.css  " << true;
        QTest::newRow("empty masks skipped") << "x.css" << ";;*.css" << true;
        QTest::newRow("question mark one char") << "a1.txt" << "a?.txt" << true;
        QTest::newRow("question mark not zero") << "a.txt" << "a?.txt" << false;
        QTest::newRow("star anywhere") << "index.backup.html" << "index*.html" << true;
        QTest::newRow("star not across end") << "index.html.bak" << "*.html" << false;
        QTest::newRow("star alone") << "anything" << "*" << true;
        QTest::newRow("star dot star needs a dot") << "README" << "*.*" << false;
        QTest::newRow("exact name") << "Makefile" << "makefile" << true;
        QTest::newRow("path given") << "/site/sub.htm/page.txt" << "*.htm" << false;
        QTest::newRow("path name matched") << "/site/sub/page.HTM" << "*.htm" << true;
        QTest::newRow("many stars") << QString(200, 'a') + "b" << "*a*a*a*a*a*a*a*a*c" << false;
        QTest::newRow("non-latin") << QStringLiteral("ÄRGER.TXT") << QStringLiteral("ä*.txt") << true;
        QTest::newRow("regex characters literal") << "a+b(1).txt" << "a+b(?).txt" << true;
        QTest::newRow("brackets literal") << "a[1].txt" << "a[1].txt" << true;
        QTest::newRow("bracket not a class") << "a1.txt" << "a[1].txt" << false;
        QTest::newRow("empty name") << "" << "*" << false;
    }
    void matches()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, masks);
        QFETCH(bool, expected);
        QCOMPARE(MatchesMaskList(fileName, masks), expected);
    }
};

TESSALINE_TEST_MAIN(TestMaskUtils, QCoreApplication)
#include "tst_maskutils.moc"
