// The program's "Label|masks" dialog filters as the desktop's file dialog reads them.

#include "TestSupport.h"

#include "shell/FileDialogFilter.h"

class TestFileDialogFilter : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
};

void TestFileDialogFilter::convert_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open dialog") << "HTML Files (*.html;*.htm)|*.html;*.htm|All Files (*.*)|*.*"
                                 << "HTML Files (*.html *.htm);;All Files (*)";
    QTest::newRow("label without masks") << "Tessaline Project Files|*.tpf"
                                         << "Tessaline Project Files (*.tpf)";
    QTest::newRow("masks of the entry win over the label's") << "HTML Files (*.html)|*.html;*.htm;;"
                                                             << "HTML Files (*.html *.htm)";
    QTest::newRow("entry without masks is left out") << "Nothing|;|Text|*.txt"
                                                     << "Text (*.txt)";
    QTest::newRow("odd trailing label ignored") << "Text|*.txt|Dangling"
                                                << "Text (*.txt)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFileDialogFilter::convert()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtFileDialogFilter(filter), expected);
}

TESSALINE_TEST_MAIN(TestFileDialogFilter, QCoreApplication)
#include "tst_filedialogfilter.moc"
