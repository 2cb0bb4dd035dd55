/*
 * Checks the text functions of core/HTMLParser on small pages and the file functions on pages
 * written to disk. Most functions return a list in which each item ends with "\r\n". Tag lists use
 * "\n" instead, and ParserListValues turns either kind back into items. File fixtures come from
 * writePage, which stores them in the temporary directory held by the test object, so all rows
 * share one folder. A file that cannot be read leaves the caller's out-parameter as it was and
 * makes the string getters return empty text.
 */
#include "core/HTMLParser.h"

#include "TestSupport.h"

#include <QFile>

class TestHtmlParser : public QObject
{
    Q_OBJECT

private slots:
    void anchorNames_data();
    void anchorNames();
    void tagAttribute_data();
    void tagAttribute();
    void tagList();
    void tagsByName();
    void attributePairs();
    void listValues_data();
    void listValues();
    void dependencies_data();
    void dependencies();
    void unreadableFiles();
    void anchorNamesFromFile();

private:
    QString writePage(const QString &name, const QByteArray &bytes);
    // Removed with the test object; since every slot writes into it, each fixture needs its own
    // file name.
    QTemporaryDir m_dir;
};

// Writes the bytes unchanged, with no encoding applied. A failed open or a short write stops the
// whole run, because later checks would otherwise read a missing or partial page.
QString TestHtmlParser::writePage(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

void TestHtmlParser::anchorNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("none") << "<p>plain</p>" << QStringList();
    // An unquoted value ends at the first blank or at the ">" that closes the tag.
    QTest::newRow("unquoted ends at blank") << "<a name=top class=x>" << QStringList{"top"};
    QTest::newRow("unquoted ends at >") << "<A NAME=top>x</A>" << QStringList{"top"};
    QTest::newRow("double quotes keep blanks") << "<a name=\"two  words\">" << QStringList{"two  words"};
    QTest::newRow("single quotes lose their quotes") << "<a name='it is'>" << QStringList{"it is"};
    QTest::newRow("blanks round =") << "<a name = \"x\">" << QStringList{"x"};
    QTest::newRow("several in order") << "<a name=b></a><p><a href=x name=a>" << QStringList{"b", "a"};
    // Text inside a comment is skipped, so the anchor in it is not listed.
    QTest::newRow("comment hides anchors") << "<!-- <a name=gone> --><a name=kept>" << QStringList{"kept"};
    // An unclosed comment hides everything up to the end of the text.
    QTest::newRow("unclosed comment hides the rest") << "<a name=one><!-- <a name=two>" << QStringList{"one"};
    QTest::newRow("tag over lines") << "<a\r\n  name=\"x\"\nhref=y>" << QStringList{"x"};
    // A CR LF inside a quoted value turns into one blank: "left\r\nright" gives "left right".
    QTest::newRow("line break inside a value") << "<a name=\"left\r\nright\">" << QStringList{"left right"};
    // Only a tag named exactly "a" counts; abbr, area and address start with the same letter but
    // are skipped.
    QTest::newRow("whole tag names") << "<abbr name=ab><area name=ar><address name=ad><a name=yes>"
                                     << QStringList{"yes"};
    QTest::newRow("> inside quotes") << "<a title=\"a > b\" name=n>" << QStringList{"n"};
    // Script content is not read as markup, so the anchor inside the string literal is ignored.
    QTest::newRow("not in script") << "<script>var s = '<a name=s>';</script><a name=real>" << QStringList{"real"};
    QTest::newRow("href only") << "<a href=\"#top\">" << QStringList();
    // An empty quoted name still makes an entry, so the list is just "\r\n".
    QTest::newRow("empty quoted name") << "<a name=\"\">" << QStringList{""};
    // Includes a character outside the Basic Multilingual Plane, which is held as a surrogate pair
    // and must come through whole.
    QTest::newRow("non-ASCII") << QString::fromUtf8("<a name=\"caf\xc3\xa9 \xf0\x9f\x98\x80\">")
                               << QStringList{QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80")};
}

void TestHtmlParser::anchorNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    // The directory path is passed through as a second argument; only the returned list is
    // checked.
    const QString list = GetAnchorNames(text, m_dir.path());
    // Checks the items first, then the exact text. With names {"", "x"} the expected text is
    // "\r\nx\r\n".
    QCOMPARE(ParserListValues(list), names);
    // Each name ends with its own separator.
    QCOMPARE(list, names.isEmpty() ? QString() : names.join("\r\n") + "\r\n");
}

void TestHtmlParser::tagAttribute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("expected");

    // Mixes tag and attribute case, single, double and no quotes, an img with no attributes, and
    // background on both body and td.
    const QString page = "<BODY Background=\"bg.gif\" text=red><img src=a.png><IMG SRC='b c.png' alt=x>"
                         "<img><td background=cell.jpg>";
    // Values come in document order with their quotes removed and inner blanks kept; the bare
    // <img> adds nothing.
    QTest::newRow("img src") << page << "img"
                             << "src"
                             << "a.png\r\nb c.png\r\n";
    // Tag and attribute names are both matched without regard to case.
    QTest::newRow("tag name any case") << page << "IMG"
                                       << "Src"
                                       << "a.png\r\nb c.png\r\n";
    QTest::newRow("body background") << page << "body"
                                     << "background"
                                     << "bg.gif\r\n";
    QTest::newRow("td background") << page << "td"
                                   << "background"
                                   << "cell.jpg\r\n";
    QTest::newRow("absent attribute") << page << "img"
                                      << "width"
                                      << "";
    QTest::newRow("absent tag") << page << "table"
                                << "border"
                                << "";
    // An attribute with no value adds nothing even though it is present.
    QTest::newRow("bare attribute has no value") << "<input checked name=c>"
                                                 << "input"
                                                 << "checked"
                                                 << "";
    // Each occurrence of a repeated attribute is listed, in order.
    QTest::newRow("repeated attribute") << "<a name=x name=y>"
                                        << "a"
                                        << "name"
                                        << "x\r\ny\r\n";
    QTest::newRow("empty attribute name") << page << "img"
                                          << ""
                                          << "";
}

void TestHtmlParser::tagAttribute()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, attribute);
    QFETCH(QString, expected);
    QCOMPARE(GetTagAttribute(text, tag, attribute), expected);
}

void TestHtmlParser::tagList()
{
    // The "=" in the title text and the paragraph text is outside any tag, so neither makes an
    // entry.
    const QString text = "<html><head><title>a=b</title></head>\r\n<body  bgcolor=white>\n"
                         "<p>x = y</p><a\r\n   href=\"z.html\"   >z</a><br><!-- <img src=c.png> -->"
                         "<img src=\"d.png\"\nalt=\"two  blanks\">";
    // Only tags that carry attributes are kept, and commented tags are dropped. Each run of blanks
    // and line breaks becomes one blank, even inside quotes ("two  blanks" becomes "two blanks").
    // Each tag is followed by "\n".
    QCOMPARE(GetTagList(text),
             QString("<body bgcolor=white>\n<a href=\"z.html\" >\n<img src=\"d.png\" alt=\"two blanks\">\n"));
    QCOMPARE(GetTagList(QString()), QString());
}

void TestHtmlParser::tagsByName()
{
    // Matches the whole tag name without regard to case, keeps the original case ("A NAME"), and
    // turns the line break into a blank. The bare "<a>" has no attributes and is not returned.
    const QString text = "<a href=1><abbr title=t><A\nNAME=two><area href=3><a>";
    // Matches are joined by "\n" with no separator after the last one.
    QCOMPARE(GetTagsByName("A", text), QString("<a href=1>\n<A NAME=two>"));
    QCOMPARE(GetTagsByName("area", text), QString("<area href=3>"));
    QCOMPARE(GetTagsByName("table", text), QString());
}

void TestHtmlParser::attributePairs()
{
    // Gives name=value pairs with quotes removed and names in their original case; the bare vlink
    // is dropped.
    QCOMPARE(GetAttributePairs("<BODY BgColor=\"#FFFFFF\" text='navy blue' link=red vlink>"),
             QString("BgColor=#FFFFFF\r\ntext=navy blue\r\nlink=red\r\n"));
    // Pairs from every tag in the text are collected, which is the shape GetTagList produces.
    QCOMPARE(GetAttributePairs("<body bgcolor=white>\n<body text=black>"), QString("bgcolor=white\r\ntext=black\r\n"));
    QCOMPARE(GetAttributePairs(QString()), QString());
}

void TestHtmlParser::listValues_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("values");
    // Both "\r\n" and "\n" split items. A trailing separator adds no empty item, and a missing one
    // loses nothing.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("value list") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("tag list") << "<a x=1>\n<b y=2>\n" << QStringList{"<a x=1>", "<b y=2>"};
    QTest::newRow("joined") << "<a x=1>\n<b y=2>" << QStringList{"<a x=1>", "<b y=2>"};
    // An empty first item is kept; this is the shape GetDependencies gives for a page with no body
    // background.
    QTest::newRow("empty first line") << "\nx.png\r\n" << QStringList{"", "x.png"};
}

void TestHtmlParser::listValues()
{
    QFETCH(QString, list);
    QFETCH(QStringList, values);
    QCOMPARE(ParserListValues(list), values);
}

void TestHtmlParser::dependencies_data()
{
    // The expected list is the first body background, then "\n", then image sources and then td
    // backgrounds, each followed by "\r\n".
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("expected");

    // With nothing found, only the "\n" after the empty background is left.
    QTest::newRow("nothing") << QByteArray("<html><body><p>hi</p></body></html>") << "\n";
    QTest::newRow("background first")
        << QByteArray("<body background=\"img/bg.gif\"><img src=a.png><table><tr><td background=c.jpg>")
        << "img/bg.gif\na.png\r\nc.jpg\r\n";
    // No duplicates are removed, names that differ only in case are kept apart, and an img without
    // src adds nothing.
    QTest::newRow("images in order, duplicates kept")
        << QByteArray("<body><IMG SRC=\"A.png\"><img src=a.png><img><img src='x y.gif'>")
        << "\nA.png\r\na.png\r\nx y.gif\r\n";
    // Cell backgrounds follow the image sources even when they come first in the page.
    QTest::newRow("cells after images") << QByteArray("<body><td background=t.gif><img src=i.gif>")
                                        << "\ni.gif\r\nt.gif\r\n";
    // A second body background is ignored. Nothing follows the "\n" because there are no images or
    // cells.
    QTest::newRow("first body background only")
        << QByteArray("<body background=one.gif><body background=two.gif>") << "one.gif\n";
    QTest::newRow("commented picture") << QByteArray("<body><!-- <img src=old.png> -->") << "\n";
    QTest::newRow("UTF-8 name") << QByteArray("<img src=\"caf\xc3\xa9.png\">")
                                << QString::fromUtf8("\ncaf\xc3\xa9.png\r\n");
    // The single byte 0xE9 is not valid UTF-8, so the page is read as Windows-1252 and gives the
    // same name as the UTF-8 row.
    QTest::newRow("Windows-1252 page") << QByteArray("<img src=\"caf\xe9.png\">")
                                       << QString::fromUtf8("\ncaf\xc3\xa9.png\r\n");
}

void TestHtmlParser::dependencies()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, expected);
    // The file name comes from the row tag, with blanks changed to underscores, so each row writes
    // its own file in the shared folder.
    const QString path = writePage(QString("dep_%1.html").arg(QTest::currentDataTag()).replace(' ', '_'), page);
    // Preset so that a call which reports success but writes nothing fails the comparison.
    QString list = "untouched";
    QVERIFY(GetDependencies(path, list));
    QCOMPARE(list, expected);
}

// Covers a missing file, a folder and a file without read permission. Each must fail without
// touching the list, and the string getters must return empty text.
void TestHtmlParser::unreadableFiles()
{
    QString list = "untouched";
    const QString missing = m_dir.filePath("missing.html");
    QVERIFY(!GetDependencies(missing, list));
    QCOMPARE(list, QString("untouched"));
    QVERIFY(!GetDependencies(m_dir.path(), list)); // a folder is no page
    QCOMPARE(list, QString("untouched"));
    QCOMPARE(GetBodyBackground(missing), QString());
    QCOMPARE(GetAnchorNamesFromFile(missing), QString());

    const QString locked = writePage("locked.html", "<body background=x.gif><a name=n>");
    // Clears every permission bit.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    QFile probe(locked);
    // An account that can read the file anyway, such as an administrator, cannot create the
    // unreadable case, so the rest is skipped.
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file; the unreadable case cannot be set up");
    QVERIFY(!GetDependencies(locked, list));
    QCOMPARE(list, QString("untouched"));
    QCOMPARE(GetBodyBackground(locked), QString());
    QCOMPARE(GetAnchorNamesFromFile(locked), QString());
}

void TestHtmlParser::anchorNamesFromFile()
{
    // Mixed line endings, a commented anchor and a tag split across CR LF.
    const QString path = writePage("anchors.html", "<html>\r\n<body background=\"b g.png\">\r\n"
                                                   "<a name=\"top\"></a>\n<!-- <a name=old> -->\r\n"
                                                   "<p><A\r\nName=end>end</A></body></html>");
    QCOMPARE(GetAnchorNamesFromFile(path), QString("top\r\nend\r\n"));
    // The single background value keeps its inner blank and has no separator after it, unlike the
    // list functions.
    QCOMPARE(GetBodyBackground(path), QString("b g.png"));
}

// The moc output for a Q_OBJECT class declared in a .cpp file has to be included here to be
// compiled.
TESSALINE_TEST_MAIN(TestHtmlParser, QCoreApplication)
#include "tst_htmlparser.moc"
