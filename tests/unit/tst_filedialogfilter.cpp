// The program's "Label|masks" dialog filters as the desktop's file dialog reads them.

#include "TestSupport.h"

#include "shell/FileDialogFilter.h"

// Checks both conversions of one "Label|masks" string: the Qt dialog's ";;"-separated text and the
// list of masks used to map a chosen entry back.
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
    QTest::addColumn<QStringList>("masks"); // each kept entry's, to find the chosen one again
    // In the Qt form masks are separated by spaces and "*.*" becomes "*", while the mask list
    // keeps each entry's original semicolon text.
    QTest::newRow("open dialog") << "HTML Files (*.html;*.htm)|*.html;*.htm|All Files (*.*)|*.*"
                                 << "HTML Files (*.html *.htm);;All Files (*)" << QStringList{"*.html;*.htm", "*.*"};
    QTest::newRow("label without masks") << "Tessaline Project Files|*.tpf"
                                         << "Tessaline Project Files (*.tpf)" << QStringList{"*.tpf"};
    // The label's bracketed "(*.html)" is replaced by the entry's own masks, and the empty masks
    // left by the trailing ";;" are dropped.
    QTest::newRow("masks of the entry win over the label's")
        << "HTML Files (*.html)|*.html;*.htm;;"
        << "HTML Files (*.html *.htm)" << QStringList{"*.html;*.htm"};
    // Brackets that hold no masks are kept as part of the label, and the masks are appended after
    // them.
    QTest::newRow("other words in brackets are kept")
        << "JPEG (JPG)|*.jpg;*.jpeg|CompuServe Bitmap (GIF)|*.gif"
        << "JPEG (JPG) (*.jpg *.jpeg);;CompuServe Bitmap (GIF) (*.gif)" << QStringList{"*.jpg;*.jpeg", "*.gif"};
    // An entry whose mask part is only ";" has no masks, so it is left out of both results.
    QTest::newRow("entry without masks is left out") << "Nothing|;|Text|*.txt"
                                                     << "Text (*.txt)" << QStringList{"*.txt"};
    // A label with no mask part after it is dropped from both outputs.
    QTest::newRow("odd trailing label ignored") << "Text|*.txt|Dangling"
                                                << "Text (*.txt)" << QStringList{"*.txt"};
    QTest::newRow("empty") << ""
                           << "" << QStringList{};
}

void TestFileDialogFilter::convert()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QFETCH(QStringList, masks);
    QCOMPARE(QtFileDialogFilter(filter), expected);
    QCOMPARE(FileDialogFilterMasks(filter), masks);
}

TESSALINE_TEST_MAIN(TestFileDialogFilter, QCoreApplication)
#include "tst_filedialogfilter.moc"
