// The command line: Qt's options before "--", every other argument a file name.

#include "platform/CommandLine.h"

#include "TestSupport.h"

// Checks CommandLine::split, which separates arguments meant for Qt from file names: Qt options
// and their values lead the list, a lone "--" ends them and is dropped, and every remaining
// argument, dashed or not, is a file name. Each data row gives the arguments and the two lists
// expected back, and split compares both.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
};

void TestCommandLine::split_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QStringList>("fileNames");

    // Anything that is not a Qt option is a file name, even when it starts with one or two dashes
    // or is a lone dash.
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("plain names") << QStringList{"a.html", "b/c.htm"} << QStringList{}
                                 << QStringList{"a.html", "b/c.htm"};
    QTest::newRow("dash name") << QStringList{"-dash.html"} << QStringList{} << QStringList{"-dash.html"};
    QTest::newRow("double dash name") << QStringList{"--page.html"} << QStringList{} << QStringList{"--page.html"};
    QTest::newRow("lone dash") << QStringList{"-"} << QStringList{} << QStringList{"-"};
    // A Qt option with a value takes the next argument with it, whether written with one or two
    // dashes; a value joined by = stays one argument.
    QTest::newRow("qt option with value")
        << QStringList{"-style", "fusion", "a.html"} << QStringList{"-style", "fusion"} << QStringList{"a.html"};
    QTest::newRow("qt option, two dashes") << QStringList{"--platform", "offscreen", "-x.html"}
                                           << QStringList{"--platform", "offscreen"} << QStringList{"-x.html"};
    QTest::newRow("qt switch") << QStringList{"-reverse", "a.html"} << QStringList{"-reverse"} << QStringList{"a.html"};
    QTest::newRow("joined value") << QStringList{"-style=fusion", "a.html"} << QStringList{"-style=fusion"}
                                  << QStringList{"a.html"};
    // A value option at the very end has no value: Qt leaves it, so it is a name.
    QTest::newRow("value option last") << QStringList{"a.html", "-style"} << QStringList{}
                                       << QStringList{"a.html", "-style"};
    QTest::newRow("double dash ends options")
        << QStringList{"--", "-style", "fusion"} << QStringList{} << QStringList{"-style", "fusion"};
    QTest::newRow("double dash alone") << QStringList{"--"} << QStringList{} << QStringList{};
    // Only the first "--" ends the options and is dropped; later ones, and options after it, are
    // file names.
    QTest::newRow("options, then names") << QStringList{"-platform", "xcb", "--", "-reverse", "--", "a.html"}
                                         << QStringList{"-platform", "xcb"} << QStringList{"-reverse", "--", "a.html"};
    // Only whole option names count: an argument that merely begins like a Qt option is a name.
    QTest::newRow("option-like name") << QStringList{"-stylesheets.css"} << QStringList{}
                                      << QStringList{"-stylesheets.css"};
}

void TestCommandLine::split()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, qtOptions);
    QFETCH(QStringList, fileNames);
    const CommandLine::Arguments result = CommandLine::split(arguments);
    QCOMPARE(result.qtOptions, qtOptions);
    QCOMPARE(result.fileNames, fileNames);
}

TESSALINE_TEST_MAIN(TestCommandLine, QCoreApplication)
#include "tst_commandline.moc"
