// The rules behind the side panel's lists, without windows: where a Tags page entry
// goes, the PHP entry forms, the project file format, the "inside the project" test,
// the new project's name and file, and its scan.

#include "TestSupport.h"

#include "core/TagInsertion.h"
#include "shell/NewProjectForm.h"
#include "shell/ProjectMan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

class TestPanelRules : public QObject
{
    Q_OBJECT

private slots:
    void tagAttributeCaretRules_data();
    void tagAttributeCaretRules();
    void tagNodeSplit_data();
    void tagNodeSplit();
    void phpEntries_data();
    void phpEntries();
    void projectFileParsing_data();
    void projectFileParsing();
    void projectFileTextEndsLinesWithCrLf();
    void insideFolderIsAPrefixAtASeparator_data();
    void insideFolderIsAPrefixAtASeparator();
    void newProjectNameAndFile_data();
    void newProjectNameAndFile();
    void scanFollowsMasksAndSubfolderFlag();
    void scanStopsWhenAsked();
};

// "|" marks the caret in the text before; the result shows the text after with its caret.
void TestPanelRules::tagAttributeCaretRules_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("after");
    QTest::newRow("after <p") << "<p|"
                              << R"(align="")"
                              << R"(<p align="|")";
    QTest::newRow("after <p and a blank") << "<p |"
                                          << R"(align="")"
                                          << R"(<p align="|")";
    QTest::newRow("after >") << "<p>|text"
                             << R"(align="")"
                             << R"(<p align="|">text)";
    QTest::newRow("at the text start") << "|"
                                       << R"(align="")"
                                       << R"(align="|")";
    QTest::newRow("after a line break") << "<p\r\n|"
                                        << R"(align="")"
                                        << "<p\r\nalign=\"|\"";
    QTest::newRow("empty-element tag") << "<img />|"
                                       << R"(src="")"
                                       << R"(<img src="|" />)";
    QTest::newRow("empty-element tag without blank") << "<br/>|"
                                                     << R"(class="")"
                                                     << R"(<br class="|"/>)";
    QTest::newRow("no quotes") << "<td|"
                               << "nowrap"
                               << "<td nowrap|";
    QTest::newRow("multi-byte text before") << "<p title=\"\u00e9\u4e2d\">|"
                                            << R"(id="")"
                                            << "<p title=\"\u00e9\u4e2d\" id=\"|\">";
}

void TestPanelRules::tagAttributeCaretRules()
{
    QFETCH(QString, before);
    QFETCH(QString, attribute);
    QFETCH(QString, after);
    const qsizetype caret = before.indexOf(QLatin1Char('|'));
    const QString text = QString(before).remove(caret, 1);
    const TagAttributeInsertion plan = PlanTagAttributeInsert(text, caret, attribute);
    QString result = text;
    result.insert(plan.index, plan.text);
    result.insert(plan.caret, QLatin1Char('|'));
    QCOMPARE(result, after);
}

void TestPanelRules::tagNodeSplit_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("pair") << "<b></b>"
                          << "<b>"
                          << "</b>";
    QTest::newRow("pair with attributes") << R"(<a href=""></a>)"
                                          << R"(<a href="">)"
                                          << "</a>";
    QTest::newRow("single") << "<br>"
                            << "<br>"
                            << "";
}

void TestPanelRules::tagNodeSplit()
{
    QFETCH(QString, node);
    const TagNodeParts parts = SplitTagNode(node);
    QTEST(parts.start, "start");
    QTEST(parts.end, "end");
}

void TestPanelRules::phpEntries_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("caret");
    QTest::newRow("function") << "Functions"
                              << "strlen"
                              << "strlen()" << 7;
    QTest::newRow("constant with type") << "Predefined Constants"
                                        << "E_ALL (integer)"
                                        << "E_ALL" << 5;
    QTest::newRow("constant alone") << "Predefined Constants"
                                    << "PHP_EOL"
                                    << "PHP_EOL" << 7;
    QTest::newRow("other entry with parenthesis") << "Statements"
                                                  << "if (cond)"
                                                  << "if (cond)" << 4;
}

void TestPanelRules::phpEntries()
{
    QFETCH(QString, parent);
    QFETCH(QString, entry);
    QFETCH(QString, inserted);
    const QString text = PhpItemText(parent, entry);
    QCOMPARE(text, inserted);
    QTEST(int(PhpCaretOffset(text)), "caret");
}

void TestPanelRules::projectFileParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("three lines") << "Site\r\nVersion=1\r\n/w/site\r\n"
                                 << false << ""
                                 << "" << QStringList();
    QTest::newRow("header only") << "Site\r\nVersion=1\r\n/w/site\r\nReserved\r\n"
                                 << true << "1"
                                 << "/w/site" << QStringList();
    QTest::newRow("LF, empty lines dropped") << "Site\nversion=2\n/w/site/\nanything\n/w/site/a.html\n\n/w/site/img/\n"
                                             << true << "2"
                                             << "/w/site/" << QStringList{"/w/site/a.html", "/w/site/img/"};
    QTest::newRow("CR only") << "Site\rVersion=3\r/\rReserved\r/a" << true << "3"
                             << "/" << QStringList{"/a"};
    QTest::newRow("names kept as written")
        << "S\r\nVersion=1\r\n/W/Site\r\nR\r\n/W/Site/My.HTML\r\n/W/Site/my.html" << true << "1"
        << "/W/Site" << QStringList{"/W/Site/My.HTML", "/W/Site/my.html"};
}

void TestPanelRules::projectFileParsing()
{
    QFETCH(QString, text);
    ProjectFileData data;
    QString error;
    const bool valid = ParseProjectFile(text, &data, &error);
    QTEST(valid, "valid");
    if (!valid) {
        QCOMPARE(error, QStringLiteral("Invalid Project File Format, too few lines!"));
        return;
    }
    QTEST(data.version, "version");
    QTEST(data.rootLine, "root");
    QTEST(data.paths, "paths");
}

void TestPanelRules::projectFileTextEndsLinesWithCrLf()
{
    const ProjectFileData data{QStringLiteral("Caf\u00e9"),
                               QStringLiteral("1"),
                               QStringLiteral("/w/site"),
                               {QStringLiteral("/w/site/a.html"), QStringLiteral("/w/site/img/")}};
    QCOMPARE(ProjectFileText(data), QStringLiteral("Caf\u00e9\r\nVersion=1\r\n/w/site\r\nReserved\r\n/w/site/a.html\r\n"
                                                   "/w/site/img/\r\n"));
    ProjectFileData back;
    QVERIFY(ParseProjectFile(ProjectFileText(data), &back, nullptr));
    QCOMPARE(back.name, data.name);
    QCOMPARE(back.paths, data.paths);
}

void TestPanelRules::insideFolderIsAPrefixAtASeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("inside");
    QTest::newRow("file in root") << "/w/site/a.html"
                                  << "/w/site" << true;
    QTest::newRow("root with slash") << "/w/site/img/a.gif"
                                     << "/w/site/" << true;
    QTest::newRow("the root itself") << "/w/site/"
                                     << "/w/site" << false;
    QTest::newRow("sibling with longer name") << "/w/site2"
                                              << "/w/site" << false;
    QTest::newRow("sibling's file") << "/w/site2/a.html"
                                    << "/w/site" << false;
    QTest::newRow("root's name deeper") << "/x/w/site/a"
                                        << "/w/site" << false;
    QTest::newRow("letter case differs") << "/w/Site/a.html"
                                         << "/w/site" << false;
    QTest::newRow("dot-dot leaves") << "/w/site/../other/a"
                                    << "/w/site" << false;
    QTest::newRow("img keeps images") << "/w/site/images/a.gif"
                                      << "/w/site/img/" << false;
    QTest::newRow("file system root") << "/etc/hosts"
                                      << "/" << true;
}

void TestPanelRules::insideFolderIsAPrefixAtASeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QTEST(PathInsideFolder(path, folder), "inside");
}

void TestPanelRules::newProjectNameAndFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("invalid characters") << "a/b:c"
                                        << "/w/site"
                                        << "a b c"
                                        << "/w/site/a b c.tpf";
    QTest::newRow("all nine") << R"(1/2\3:4*5?6"7<8>9|0)"
                              << "/w/"
                              << "1 2 3 4 5 6 7 8 9 0"
                              << "/w/1 2 3 4 5 6 7 8 9 0.tpf";
    QTest::newRow("root folder") << "Site"
                                 << "/"
                                 << "Site"
                                 << "/Site.tpf";
}

void TestPanelRules::newProjectNameAndFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, location);
    const QString name = NewProjectName(typed);
    QTEST(name, "name");
    QTEST(NewProjectFileName(location, name), "file");
}

void TestPanelRules::scanFollowsMasksAndSubfolderFlag()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("img/icons")));
    for (const char *name : {"Index.HTML", "notes.txt", "a.psd", "img/logo.GIF", "img/icons/b.png", "img/x.html"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString root = dir.path() + QLatin1Char('/');
    QCOMPARE(ScanProjectFiles(root, true, QStringLiteral("*.html;*.gif;*.png"), nullptr),
             (QStringList{root + "Index.HTML", root + "img/logo.GIF", root + "img/x.html", root + "img/icons/b.png"}));
    QCOMPARE(ScanProjectFiles(root, false, QStringLiteral("*.html;*.gif;*.png"), nullptr),
             QStringList{root + "Index.HTML"});
    QCOMPARE(ScanProjectFiles(root, false, NewProjectFileTypes().constLast(), nullptr).size(), 3);
}

void TestPanelRules::scanStopsWhenAsked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i < 5; ++i) {
        QFile file(dir.filePath(QStringLiteral("p%1.html").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    std::atomic<bool> stop{true};
    std::atomic<int> found{0};
    QVERIFY(ScanProjectFiles(dir.path(), true, QStringLiteral("*.html"), &stop, &found).isEmpty());
    QCOMPARE(found.load(), 0);
    stop = false;
    QCOMPARE(ScanProjectFiles(dir.path(), true, QStringLiteral("*.html"), &stop, &found).size(), 5);
    QCOMPARE(found.load(), 5);
}

TESSALINE_TEST_MAIN(TestPanelRules, QCoreApplication)
#include "tst_panelrules.moc"
