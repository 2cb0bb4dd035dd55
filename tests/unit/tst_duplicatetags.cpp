// The check for tags a page may hold only once, before it goes into the visual editor.

#include "TestSupport.h"

#include "core/DuplicateTags.h"

// Data-driven checks of DuplicateTags::FindBadDuplicateTag, which reports the second occurrence of
// a listed tag, and of parseTagList, which turns the pipe-separated setting into usable tag names.
class TestDuplicateTags : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the page text, the pipe-separated tag list, the expected tag in lower case
    // (end tags keep their slash), and where the reported selection starts and what it covers. In
    // "second body start tag" the first <body> fills 6 to 11 and "a" sits at 12, so the second tag
    // starts at 13 and the selection runs through its closing '>'.
    void findsTheSecondWholeTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("tag");       // empty: nothing found
        QTest::addColumn<int>("start");         // of the selection
        QTest::addColumn<QString>("selection"); // the text the selection covers

        const QString standard = QStringLiteral("body|head|/head|/body|title|/title|html|/html");
        QTest::newRow("clean page") << QStringLiteral("<html><head><title>T</title></head><body>x</body></html>")
                                    << standard << QString() << 0 << QString();
        QTest::newRow("second body start tag")
            << QStringLiteral("<html><body>a<body bgcolor=\"red\">b</body></html>") << standard
            << QStringLiteral("body") << 13 << QStringLiteral("<body bgcolor=\"red\">");
        QTest::newRow("upper case second tag")
            << QStringLiteral("<BODY>a<Body>b") << standard << QStringLiteral("body") << 7 << QStringLiteral("<Body>");
        // Names are matched whole: a tag that only begins with a listed name, such as header or
        // bodytext, is not an occurrence.
        QTest::newRow("header is not head")
            << QStringLiteral("<html><head></head><body><header>h</header></body></html>") << standard << QString() << 0
            << QString();
        QTest::newRow("bodytext is not body")
            << QStringLiteral("<body><bodytext>x</bodytext></body>") << standard << QString() << 0 << QString();
        // Tags inside comments, script blocks, style blocks and server code blocks are not counted
        // as occurrences.
        QTest::newRow("inside a comment")
            << QStringLiteral("<body><!-- old <body> --></body>") << standard << QString() << 0 << QString();
        QTest::newRow("inside a script") << QStringLiteral("<body><script>document.write('<body>');</script></body>")
                                         << standard << QString() << 0 << QString();
        QTest::newRow("inside a style") << QStringLiteral("<head><style>/* <head> */</style></head>") << standard
                                        << QString() << 0 << QString();
        QTest::newRow("inside server code")
            << QStringLiteral("<body><?php echo '<body>'; ?></body>") << standard << QString() << 0 << QString();
        QTest::newRow("second end tag") << QStringLiteral("<head></head><body></head>") << standard
                                        << QStringLiteral("/head") << 19 << QStringLiteral("</head>");
        // The title tag repeats first in the text, yet body is reported because body comes earlier
        // in the list; each title pair takes 16 characters, so the first <body> is at 32 and the
        // second at 38.
        QTest::newRow("list order decides, not text order")
            << QStringLiteral("<title>a</title><title>b</title><body><body>") << standard << QStringLiteral("body")
            << 38 << QStringLiteral("<body>");
        // Blanks before '>' belong to the tag: the first end tag takes 8 characters and <p> 3
        // more, so the second starts at 11 and its 9-character selection includes both blanks.
        QTest::newRow("end tag with blanks") << QStringLiteral("</html ><p></html  >") << standard
                                             << QStringLiteral("/html") << 11 << QStringLiteral("</html  >");
        // An empty list checks nothing. List entries are trimmed and lower-cased and empty ones
        // dropped, and matching ignores letter case in the page too.
        QTest::newRow("empty list checks nothing")
            << QStringLiteral("<body><body>") << QString() << QString() << 0 << QString();
        QTest::newRow("blanks and case in the list") << QStringLiteral("<p>a<P>b") << QStringLiteral(" P | |")
                                                     << QStringLiteral("p") << 4 << QStringLiteral("<P>");
        // Only the first repeat is reported, at 7, not the third tag at 14.
        QTest::newRow("third occurrence not chosen") << QStringLiteral("<body>1<body>2<body>") << standard
                                                     << QStringLiteral("body") << 7 << QStringLiteral("<body>");
    }

    void findsTheSecondWholeTag()
    {
        QFETCH(QString, text);
        QFETCH(QString, list);
        QFETCH(QString, tag);
        QFETCH(int, start);
        QFETCH(QString, selection);

        const DuplicateTags::Hit hit = DuplicateTags::FindBadDuplicateTag(text, list);
        // A hit is expected exactly when the row names a tag; rows without one stop after this
        // check.
        QCOMPARE(hit.found, !tag.isEmpty());
        if (!hit.found)
            return;
        QCOMPARE(hit.tag, tag);
        QCOMPARE(hit.start, qsizetype(start));
        // Start and length together must cover exactly the expected tag text, from '<' through
        // '>'.
        QCOMPARE(text.mid(hit.start, hit.length), selection);
    }

    void parsesTheList()
    {
        // Entries are trimmed and lower-cased; empty entries and a bare "/" are dropped, and list
        // order is kept.
        QCOMPARE(DuplicateTags::parseTagList(QStringLiteral("Body|/HEAD||  title |/")),
                 QStringList({QStringLiteral("body"), QStringLiteral("/head"), QStringLiteral("title")}));
    }
};

TESSALINE_TEST_MAIN(TestDuplicateTags, QCoreApplication)
#include "tst_duplicatetags.moc"
