// The side panel's plain rules: the start-up and after-settings panel modes, where the
// pointer counts as over the panel, the special-characters rows and their shipped table,
// the picture preview size, filter texts, the file pop-up states, tag and attribute lines
// and snippet file names.

#include "TestSupport.h"

#include "core/CharacterEntities.h"
#include "shell/FileBrowser.h"
#include "shell/SidePanel.h"
#include "shell/Snippets.h"
#include "shell/tsEditorConst.h"
#include "shell/tsTabRoutines.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

// Registering the enum with Qt's meta-type system lets the data table hold SidePanelModeAction
// columns and lets QFETCH read them back.
Q_DECLARE_METATYPE(SidePanelModeAction)

class TestSidePanelData : public QObject
{
    Q_OBJECT

private slots:
    void applySidePanelMode_data();
    void applySidePanelMode();
    void mouseInSidePanel();
    void entityOfLine_data();
    void entityOfLine();
    void shippedTable();
    void shortTable();
    void previewSize_data();
    void previewSize();
    void filterMask_data();
    void filterMask();
    void fileMenuStates_data();
    void fileMenuStates();
    void tagLine_data();
    void tagLine();
    void attributeLine_data();
    void attributeLine();
    void snippetPath_data();
    void snippetPath();
    void snippetText_data();
    void snippetText();
};

// Rows with startUp true model the mode applied when the program starts; the others model a change
// made in the settings. At start-up, modes 0 and 3 unpin a pinned panel and mode 1 pins the files
// view. Mode 2 pins it only if it was pinned last time, and mode 7, which no row names, does
// nothing. After a settings change, only mode 1 on an unpinned panel acts in these rows: mode 0
// leaves a pinned panel pinned, and mode 2 ignores lastPinned.
void TestSidePanelData::applySidePanelMode_data()
{
    QTest::addColumn<bool>("startUp");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("lastPinned");
    QTest::addColumn<SidePanelModeAction>("action");
    using A = SidePanelModeAction;
    QTest::newRow("start mode 0 pinned") << true << 0 << true << false << A::Unpin;
    QTest::newRow("start mode 0 unpinned") << true << 0 << false << true << A::Nothing;
    QTest::newRow("start mode 3 pinned") << true << 3 << true << false << A::Unpin;
    QTest::newRow("start mode 1") << true << 1 << false << false << A::PinFiles;
    QTest::newRow("start mode 2 last pinned") << true << 2 << false << true << A::PinFiles;
    QTest::newRow("start mode 2 last unpinned") << true << 2 << false << false << A::Nothing;
    QTest::newRow("start mode 7") << true << 7 << false << true << A::Nothing;
    QTest::newRow("settings mode 1 unpinned") << false << 1 << false << false << A::PinFiles;
    QTest::newRow("settings mode 1 pinned") << false << 1 << true << false << A::Nothing;
    QTest::newRow("settings mode 0 pinned") << false << 0 << true << false << A::Nothing;
    QTest::newRow("settings mode 2") << false << 2 << false << true << A::Nothing;
}

// The call gets the four values and its returned action is compared, so no panel or window is
// created here.
void TestSidePanelData::applySidePanelMode()
{
    QFETCH(bool, startUp);
    QFETCH(int, mode);
    QFETCH(bool, pinned);
    QFETCH(bool, lastPinned);
    QFETCH(SidePanelModeAction, action);
    QCOMPARE(ApplySidePanelMode(startUp, mode, pinned, lastPinned), action);
}

// The rectangles are global, as the pointer position is. QRect(100, 200, 27, 400) spans x 100 to
// 126 and y 200 to 599, since right() and bottom() are the last pixel inside.
void TestSidePanelData::mouseInSidePanel()
{
    // Global rectangles: a strip host at the window's left, a panel beside it.
    const QRect host(100, 200, 27, 400);
    // The panel starts at x 127, one past the strip's right edge, so the two touch without
    // overlapping; the panel ends at x 311.
    const QRect panel(127, 200, 185, 400);
    QVERIFY(MouseInSidePanel({110, 300}, host, panel));
    // y 599 is the bottom row of both rectangles, so that edge still counts as inside.
    QVERIFY(MouseInSidePanel({300, 599}, host, panel));
    // x 320 lies past the panel's last column, 311.
    QVERIFY(!MouseInSidePanel({320, 300}, host, panel));
    // y 150 is above both rectangles, although x 110 is within the strip.
    QVERIFY(!MouseInSidePanel({110, 150}, host, panel));
    // A hidden panel has no rectangle: only the strip counts.
    QVERIFY(!MouseInSidePanel({200, 300}, host, QRect()));
}

// A row holds the character, a semicolon and the entity. The rows show that the character is taken
// first, as one code point, and that the entity runs from after the separator up to and including
// its own semicolon. Text after that is ignored. An entity with no closing semicolon, or a line
// with no separator, yields an empty entity while the character is still returned.
void TestSidePanelData::entityOfLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("entity");
    QTest::newRow("degree") << QStringLiteral("\u00B0;&deg;") << QStringLiteral("\u00B0") << QStringLiteral("&deg;");
    QTest::newRow("text after") << QStringLiteral("\u00E9;&eacute; e acute") << QStringLiteral("\u00E9")
                                << QStringLiteral("&eacute;");
    // The character here is itself a semicolon, so the line is not split at its first semicolon:
    // one character is taken, then the separator after it.
    QTest::newRow("semicolon itself") << QStringLiteral(";;&#59;") << QStringLiteral(";") << QStringLiteral("&#59;");
    // Without its closing semicolon, &copy is not taken as an entity at all.
    QTest::newRow("no closing") << QStringLiteral("\u00A9;&copy") << QStringLiteral("\u00A9") << QString();
    QTest::newRow("no separator") << QStringLiteral("\u00A9") << QStringLiteral("\u00A9") << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
    // U+1D11E needs two UTF-16 units, and both stay together in the character.
    QTest::newRow("beyond the BMP") << QStringLiteral("\U0001D11E;&#119070;") << QStringLiteral("\U0001D11E")
                                    << QStringLiteral("&#119070;");
}

// EntityOfLine and ParseSpecialCharRow are checked on the same line, so the two must agree on the
// entity for every row.
void TestSidePanelData::entityOfLine()
{
    QFETCH(QString, line);
    QFETCH(QString, character);
    QFETCH(QString, entity);
    QCOMPARE(EntityOfLine(line), entity);
    const SpecialCharRow row = ParseSpecialCharRow(line);
    QCOMPARE(row.character, character);
    QCOMPARE(row.entity, entity);
}

// The data folder comes from the TESSALINE_DATA_DIR environment variable. If it is unset, the path
// becomes /specchar.dat, the open fails and that path is reported.
void TestSidePanelData::shippedTable()
{
    const QString path = qEnvironmentVariable("TESSALINE_DATA_DIR") + QStringLiteral("/specchar.dat");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    // QString::fromUtf8 replaces invalid sequences with U+FFFD, so encoding the result again
    // reproduces the bytes only when the file is valid UTF-8.
    QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes); // valid UTF-8
    // Sixty-four line feeds means one per row, with the last row terminated too; the reader must
    // then return exactly 64 rows, not a trailing empty one.
    QCOMPARE(bytes.count('\n'), 64);
    const QList<SpecialCharRow> rows = ReadSpecialCharRows(path);
    QCOMPARE(rows.size(), 64);
    // The markup characters, the no-break space and the em dash are the fixed rows.
    const QSet<QString> fixed{QStringLiteral("&lt;"),   QStringLiteral("&gt;"),   QStringLiteral("&amp;"),
                              QStringLiteral("&quot;"), QStringLiteral("&nbsp;"), QStringLiteral("&mdash;")};
    QSet<QString> characters;
    for (const SpecialCharRow &row : rows) {
        // A size of one UTF-16 unit keeps every shipped character inside the Basic Multilingual
        // Plane, and the check above 127 keeps ASCII out.
        QCOMPARE(row.character.size(), 1);
        QVERIFY2(row.character.at(0).unicode() > 127, qPrintable(row.character));
        QVERIFY2(row.entity.startsWith(QLatin1Char('&')) && row.entity.endsWith(QLatin1Char(';')),
                 qPrintable(row.entity));
        // No row may repeat one of the fixed entities. The em dash and the no-break space are
        // checked by character as well, so a row naming them through a numeric reference would
        // also fail.
        QVERIFY(!fixed.contains(row.entity));
        QVERIFY(row.character != QStringLiteral("\u2014") && row.character != QStringLiteral("\u00A0"));
        characters.insert(row.character);
    }
    // Sixty-four distinct characters across 64 rows means no character is listed twice.
    QCOMPARE(characters.size(), 64);
    // The euro sign and the trade mark sign must both be offered.
    QVERIFY(characters.contains(QStringLiteral("\u20AC")));
    QVERIFY(characters.contains(QStringLiteral("\u2122")));
}

// A two-row file written here tests the reader without the shipped data. The second argument caps
// the rows read: 64 yields the 2 rows present and 1 yields only the first. A file that does not
// exist gives an empty list.
void TestSidePanelData::shortTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("specchar.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Rows end in CR LF; the exact entity comparison below shows the CR is dropped along with the
    // line break.
    file.write("\xC2\xB0;&deg;\r\n\xC2\xA9;&copy;\r\n");
    file.close();
    const QList<SpecialCharRow> rows = ReadSpecialCharRows(path, 64);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).character, QStringLiteral("\u00A9"));
    QCOMPARE(rows.at(1).entity, QStringLiteral("&copy;"));
    QCOMPARE(ReadSpecialCharRows(path, 1).size(), 1);
    QVERIFY(ReadSpecialCharRows(dir.filePath(QStringLiteral("none.dat"))).isEmpty());
}

// The room in a 200x150 pane is 183x133, as the row that fits exactly shows. A larger image is
// scaled by the smaller of the two ratios and the fraction is dropped, never rounded. So 1000x500
// gives 183x91.5, shown as 183x91, and 1000x100 gives 183x18.3, shown as 183x18.
void TestSidePanelData::previewSize_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("pane");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("wide in a wide pane") << QSize(1000, 500) << QSize(200, 150) << QSize(183, 91);
    QTest::newRow("very wide") << QSize(1000, 100) << QSize(200, 150) << QSize(183, 18);
    // Height limits this one: 133/1000 of 300 is 39.9, truncated to 39.
    QTest::newRow("tall") << QSize(300, 1000) << QSize(200, 150) << QSize(39, 133);
    // An image that already fits keeps its own size rather than being enlarged to the room.
    QTest::newRow("small is not enlarged") << QSize(40, 30) << QSize(200, 150) << QSize(40, 30);
    QTest::newRow("exactly the room") << QSize(183, 133) << QSize(200, 150) << QSize(183, 133);
    // A zero image size returns an invalid QSize() rather than 0x0.
    QTest::newRow("unknown size") << QSize(0, 0) << QSize(200, 150) << QSize();
}

void TestSidePanelData::previewSize()
{
    QFETCH(QSize, image);
    QFETCH(QSize, pane);
    QFETCH(QSize, shown);
    QCOMPARE(PreviewSize(image, pane), shown);
}

// The mask is the text between the first opening bracket and the last closing one, so a
// description with its own brackets carries the excess into the mask.
void TestSidePanelData::filterMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::newRow("all") << QStringLiteral("All Files (*.*)") << QStringLiteral("*.*");
    QTest::newRow("list") << QStringLiteral("Image Files (*.bmp;*.gif;*.jpg)") << QStringLiteral("*.bmp;*.gif;*.jpg");
    QTest::newRow("applications") << QStringLiteral("Applications (*.exe)") << QStringLiteral("*.exe");
    // In 'Odd (x) (*.y)', the first '(' and the last ')' enclose 'x) (*.y', inner brackets and
    // all.
    QTest::newRow("first bracket") << QStringLiteral("Odd (x) (*.y)") << QStringLiteral("x) (*.y");
}

void TestSidePanelData::filterMask()
{
    QFETCH(QString, text);
    QFETCH(QString, mask);
    QCOMPARE(FilterMask(text), mask);
}

// Each states string has one digit per flag, in the order of the column's comment. A picture
// enables conversion, its workbench and opening in the associated program. A page opens in the
// editor, and a sound can be inserted. In these rows, linking or inserting needs an open document.
// Any other file only opens in the associated program, and a selection of two turns every entry
// off.
void TestSidePanelData::fileMenuStates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("documentOpen");
    QTest::addColumn<QString>("states"); // link image sound editor convert associated workbench
    // The path ends in .PNG while the mask lists *.png, so extensions match regardless of case.
    QTest::newRow("picture, document open") << QStringLiteral("/s/a.PNG") << 1 << true << QStringLiteral("1100111");
    QTest::newRow("picture, no document") << QStringLiteral("/s/a.png") << 1 << false << QStringLiteral("0000111");
    QTest::newRow("page") << QStringLiteral("/s/a.html") << 1 << true << QStringLiteral("1001010");
    QTest::newRow("sound") << QStringLiteral("/s/a.wav") << 1 << true << QStringLiteral("1010010");
    QTest::newRow("other") << QStringLiteral("/s/a.bin") << 1 << false << QStringLiteral("0000010");
    QTest::newRow("two selected") << QStringLiteral("/s/a.png") << 2 << true << QStringLiteral("0000000");
    // An empty path still leaves linking and opening in the associated program on.
    QTest::newRow("no item under the mouse") << QString() << 1 << true << QStringLiteral("1000010");
}

void TestSidePanelData::fileMenuStates()
{
    QFETCH(QString, path);
    QFETCH(int, count);
    QFETCH(bool, documentOpen);
    QFETCH(QString, states);
    // These program-wide mask lists are set on every row, so each run classifies the path against
    // the same known lists whatever was there before.
    HTMLFileMasks = QStringLiteral("*.html;*.htm");
    ServerFileMasks = QStringLiteral("*.php;*.css");
    TextFileMasks = QStringLiteral("*.txt");
    ImageFileMasks = QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.png");
    SoundFileMasks = QStringLiteral("*.wav;*.mid");
    const FileMenuStates s = UpdateFileMenuStates(path, count, documentOpen);
    // Each bool converts to 0 or 1, and the digits are joined in the column's order so a mismatch
    // shows which entry differs.
    const QString got = QString::number(s.insertAsLink) + QString::number(s.insertImage) +
                        QString::number(s.insertSound) + QString::number(s.openInEditor) +
                        QString::number(s.convertImage) + QString::number(s.openInAssociated) +
                        QString::number(s.imageWorkbench);
    QCOMPARE(got, states);
}

// A tag line holds the start tag in quotes and, after a comma, an optional end tag in quotes. The
// inserted text lower-cases tag and attribute names and turns single-quoted values into
// double-quoted ones. It also closes a start tag that lacks '>' and keeps an XHTML ' />' as
// written.
void TestSidePanelData::tagLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("pair") << QStringLiteral("\"<TABLE>\",\"</TABLE>\"") << QStringLiteral("<table></table>");
    QTest::newRow("empty element") << QStringLiteral("\"<BR>\"") << QStringLiteral("<br>");
    QTest::newRow("open start tag") << QStringLiteral("\"<IMG\"") << QStringLiteral("<img>");
    // A comment's two halves are joined with one space, whereas an element's start and end tags
    // touch.
    QTest::newRow("comment") << QStringLiteral("\"<!--\",\"-->\"") << QStringLiteral("<!-- -->");
    QTest::newRow("single quotes") << QStringLiteral("\"<A HREF='#'>\",\"</A>\"")
                                   << QStringLiteral("<a href=\"#\"></a>");
    QTest::newRow("XHTML empty") << QStringLiteral("\"<br />\"") << QStringLiteral("<br />");
    QTest::newRow("required attributes") << QStringLiteral("\"<img src='' alt='' />\"")
                                         << QStringLiteral("<img src=\"\" alt=\"\" />");
    QTest::newRow("required in a pair") << QStringLiteral("\"<TEXTAREA rows='' cols=''>\",\"</TEXTAREA>\"")
                                        << QStringLiteral("<textarea rows=\"\" cols=\"\"></textarea>");
    // A line without surrounding quotes or '<' still comes back ending in '>'; here the text from
    // the stray quote on is dropped.
    QTest::newRow("no angle bracket") << QStringLiteral("hr\"x") << QStringLiteral("hr>");
}

void TestSidePanelData::tagLine()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QCOMPARE(TagData::TagLineText(line), text);
}

// An attribute line gives the name, its values and a kind, quoted or not. The kinds Custom and
// Text insert name="", while List, Flag and a kind written in lower case insert the bare name. A
// line with one field inserts that field, lower-cased, with an empty value, and a colon in the
// name is kept.
void TestSidePanelData::attributeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("custom text") << QStringLiteral("\"width\",\"Custom\",\"Text\"") << QStringLiteral("width=\"\"");
    QTest::newRow("list") << QStringLiteral("\"align\",\"left|right\",\"List\"") << QStringLiteral("align");
    QTest::newRow("one field") << QStringLiteral("\"Text\"") << QStringLiteral("text=\"\"");
    // The kind Text decides here even though the second field is a list of values.
    QTest::newRow("ours unquoted") << QStringLiteral("align,left|center|right,Text") << QStringLiteral("align=\"\"");
    QTest::newRow("flag") << QStringLiteral("checked,checked,Flag") << QStringLiteral("checked");
    QTest::newRow("case counts") << QStringLiteral("nowrap,custom,text") << QStringLiteral("nowrap");
    QTest::newRow("xml:lang") << QStringLiteral("xml:lang,Custom,Text") << QStringLiteral("xml:lang=\"\"");
}

void TestSidePanelData::attributeLine()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QCOMPARE(TagData::AttributeNodeText(line), text);
}

// The .snp extension is added unless the name already ends in it in lower case: 'links.snp' is
// kept, but 'links.SNP' becomes 'links.SNP.snp'. Blanks in the name stay.
void TestSidePanelData::snippetPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QStringLiteral("links") << QStringLiteral("/s/links.snp");
    QTest::newRow("upper extension") << QStringLiteral("links.SNP") << QStringLiteral("/s/links.SNP.snp");
    QTest::newRow("extension") << QStringLiteral("links.snp") << QStringLiteral("/s/links.snp");
    QTest::newRow("blanks kept") << QStringLiteral("my links") << QStringLiteral("/s/my links.snp");
}

// The folder is given with and without a trailing slash, and both must give a single separator
// before the name.
void TestSidePanelData::snippetPath()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(SnippetPathFor(QStringLiteral("/s"), name), path);
    QCOMPARE(SnippetPathFor(QStringLiteral("/s/"), name), path);
}

// Snippet files are decoded by what their bytes show. Plain UTF-8 keeps lone CRs and CR LF as they
// are, and a byte-order mark selects UTF-8 or UTF-16 and is then dropped. Bytes that are not valid
// UTF-8, as in the fourth row, are read the Windows-1252 way, where 0x80 is the euro sign.
void TestSidePanelData::snippetText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8, no-break space and lone CR") << QByteArray("a\xC2\xA0"
                                                                     "b\rc\r\n")
                                                       << QStringLiteral("a\u00A0b\rc\r\n");
    // A byte-order mark says how the file is written; it is no part of the text.
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("x");
    // An explicit length of 6 is needed on both sides, since a string literal would otherwise stop
    // at its first NUL; NULs read as UTF-8 must survive.
    QTest::newRow("NUL characters in UTF-8") << QByteArray("<\0p\0>", 6) << QString::fromUtf8("<\0p\0>", 6);
    QTest::newRow("Latin-1 bytes") << QByteArray("caf\xE9, \xA0\x80") << QStringLiteral("caf\u00E9, \u00A0\u20AC");
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFEh\0\xE9\0", 6) << QStringLiteral("h\u00E9");
}

// ReadSnippet finds the file through the node's column 0 Qt::UserRole data. The temporary folder
// and its file are removed when dir goes out of scope.
void TestSidePanelData::snippetText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.snp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QTreeWidgetItem node;
    node.setData(0, Qt::UserRole, path);
    QCOMPARE(ReadSnippet(&node), text);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
TESSALINE_TEST_MAIN(TestSidePanelData, QGuiApplication)
#include "tst_sidepaneldata.moc"
