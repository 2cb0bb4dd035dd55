/*
 * Tests the menu designer's item tree, its colour text, the JavaScript arrays and template fill
 * that make the menu script, the arrow pictures and preview page, and the INI-style menu files.
 * Many tests build the same five-item tree with sampleTree and compare models through describe,
 * which turns a tree into one line per item. fileDefaults and changedOptions give the two option
 * sets the file and fill checks compare against. Files go into a temporary directory that lasts
 * for the whole run. The write-failure tests use a nearly full mounted file system and are skipped
 * when it cannot be mounted.
 */
#include "FileSystemLimits.h"
#include "TestSupport.h"

#include "authoring/DHTMLMenuModel.h"
#include "authoring/DHTMLMenuScript.h"
#include "authoring/GifWriter.h"
#include "authoring/MenuArrows.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>

// Lets MenuOptions be a data column in missingKeysReadAsTheFileDefaults_data.
Q_DECLARE_METATYPE(MenuOptions)

// The menu designer's model, its files and the script made from it.
class TestDHTMLMenu : public QObject
{
    Q_OBJECT

private:
    // Shared by the round-trip tests, which give their files per-variant names so rows do not
    // overwrite each other.
    QTemporaryDir m_dir;

    // A file that cannot be opened reads as a marker text, so it cannot compare equal to an empty
    // file's bytes.
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // True only when the file opened, was truncated and took every byte.
    static bool writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    // Home (two sub-items, the second with one of its own) and Links.
    static void sampleTree(MenuModel &model)
    {
        // Home is the first root and Links, as Home's sibling, the second. A (width 120) and B
        // (height 24) are Home's sub-items, and Deep is under B: five items in all.
        MenuNode *home = model.addRootItem();
        home->text = QStringLiteral("Home");
        home->rec.link = QStringLiteral("index.html");
        MenuNode *a = model.addSubItem(home);
        a->text = QStringLiteral("A");
        a->rec.width = 120;
        MenuNode *b = model.addSibling(a);
        b->text = QStringLiteral("B");
        b->rec.height = 24;
        MenuNode *deep = model.addSubItem(b);
        deep->text = QStringLiteral("Deep");
        MenuNode *links = model.addSibling(home);
        links->text = QStringLiteral("Links");
        links->rec.width = 60;
    }

    // The text of a model for comparisons: each item indented by depth with its fields.
    static QString describe(const MenuModel &model)
    {
        QString out;
        for (const MenuNode *node : model.treeOrder()) {
            int depth = 0;
            for (const MenuNode *p = node->parent; p; p = p->parent)
                ++depth;
            out += QString(depth * 2, QLatin1Char(' ')) + node->text + QLatin1Char('|') + node->rec.link +
                   QLatin1Char('|') + QString::number(node->rec.height) + QLatin1Char('|') +
                   QString::number(node->rec.width) + QLatin1Char('|') + node->rec.name + QLatin1Char('\n');
        }
        return out;
    }

    static QString filled(const QString &templateText, MenuModel &model, const MenuOptions &options = MenuOptions())
    {
        // Uses a new design's options unless a test passes others.
        return FillMenuTemplate(templateText, model, options);
    }

    // What a file without [Options] and colour keys reads as, written out key by key.
    static MenuOptions fileDefaults()
    {
        // Every field is set explicitly, so this does not depend on MenuOptions' constructor.
        // MenuFileDefaults is compared against it in missingKeysReadAsTheFileDefaults.
        MenuOptions o;
        for (ColorValue *c : {&o.mainBG, &o.mainMOBG, &o.mainFont, &o.mainFontMO, &o.mainBorder, &o.subBG, &o.subMOBG,
                              &o.subFont, &o.subFontMO, &o.subBorder})
            *c = RGBToColor(0, 0, 0);
        o.vertical = false;
        o.textAlign = o.horzAlign = o.vertAlign = 0;
        o.menuTop = o.menuLeft = o.leftPadding = o.topPadding = 0;
        o.borderWidth = 0;
        o.unfoldOnClick = false;
        o.fontName = QString();
        o.fontSize = 10;
        o.bold = o.italic = true;
        o.arrows = MenuOptions::NoArrows;
        o.keepHighlighted = o.borderBetween = true;
        return o;
    }

    // A design with every option away from a new design's.
    static MenuOptions changedOptions()
    {
        // Options are set to extremes such as INT_MAX for menuLeft and INT_MIN for leftPadding,
        // and a font name with both kinds of quote, to test number handling and escaping through
        // the fill and the file.
        MenuOptions o;
        o.mainBG = RGBToColor(1, 2, 3);
        o.mainMOBG = RGBToColor(4, 5, 6);
        o.mainFont = RGBToColor(7, 8, 9);
        o.subBG = RGBToColor(10, 11, 12);
        o.subMOBG = RGBToColor(13, 14, 15);
        o.subFont = RGBToColor(16, 17, 18);
        o.mainFontMO = RGBToColor(19, 20, 21);
        o.subFontMO = RGBToColor(22, 23, 24);
        o.mainBorder = RGBToColor(25, 26, 27);
        o.subBorder = RGBToColor(28, 29, 30);
        o.borderWidth = 20;
        o.borderBetween = false;
        o.fontName = QStringLiteral("O'Brien \"Sans\"");
        o.fontSize = 100;
        o.bold = o.italic = true;
        o.textAlign = 2;
        o.horzAlign = 1;
        o.vertAlign = 3;
        o.menuTop = -5;
        o.menuLeft = 2147483647;
        // Written this way because 2147483648 does not fit an int literal, so its negation would
        // not be an int.
        o.leftPadding = -2147483647 - 1;
        o.topPadding = 0;
        o.vertical = true;
        o.unfoldOnClick = true;
        o.arrows = MenuOptions::LightArrows;
        o.keepHighlighted = false;
        return o;
    }

private slots:
    // Every file test depends on this directory existing.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ---- The model's rules ----------------------------------------------------------------

    void newItemsAreCountedAcrossOpen()
    {
        MenuModel model;
        MenuNode *first = model.addRootItem();
        QCOMPARE(first->text, QStringLiteral("Untitled1"));
        QCOMPARE(first->rec.link, QStringLiteral("http://"));
        QCOMPARE(first->rec.height, 20);
        QCOMPARE(first->rec.width, 80);
        QVERIFY(first->rec.name.isEmpty());
        model.addSubItem(first);
        model.addSibling(first);
        QCOMPARE(model.itemCounter(), 3);

        // Opening a file replaces the items but not the counter.
        MenuFileRead read = ReadMenuFile("[Menus]\nMenuCount=1\nMenu_0=Menu1\n[MenuData]\nMenuName_0=Menu1\n"
                                         "MenuText_0=Read\n");
        QVERIFY(read.ok);
        // The items are replaced by the one read from the file, but the counter stays at 3, so the
        // next new root is Untitled4.
        model.takeItemsFrom(read.design.model);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.roots().front()->text, QStringLiteral("Read"));
        QCOMPARE(model.addRootItem()->text, QStringLiteral("Untitled4"));
    }

    void addingNeedsAnItemForSubAndSibling()
    {
        MenuModel model;
        // Without an item to attach to, nothing is added and the counter does not move.
        QCOMPARE(model.addSubItem(nullptr), nullptr);
        QCOMPARE(model.addSibling(nullptr), nullptr);
        QCOMPARE(model.itemCounter(), 0);
        QVERIFY(model.isEmpty());
    }

    // A sibling of a root goes to the end of the root list, not just after that root, and has no
    // parent. It takes counter value 4 after two roots and one sub-item.
    void siblingOfARootIsTheLastRoot()
    {
        MenuModel model;
        MenuNode *one = model.addRootItem();
        model.addRootItem();
        model.addSubItem(one);
        MenuNode *added = model.addSibling(one);
        QCOMPARE(model.roots().size(), size_t(3));
        QCOMPARE(model.roots().back().get(), added);
        QCOMPARE(added->parent, nullptr);
        QCOMPARE(added->text, QStringLiteral("Untitled4"));
    }

    void deletingTakesTheSubItems()
    {
        MenuModel model;
        sampleTree(model);
        QCOMPARE(model.count(), 5);
        // The second child of Home; removing it also removes Deep below it, taking the count from
        // 5 to 3.
        MenuNode *b = model.roots().front()->children.at(1).get();
        model.remove(b);
        QCOMPARE(describe(model),
                 QStringLiteral("Home|index.html|20|80|\n  A|http://|20|120|\nLinks|http://|20|60|\n"));
        // Removing a root takes its sub-items with it, so only Links remains.
        model.remove(model.roots().front().get());
        QCOMPARE(describe(model), QStringLiteral("Links|http://|20|60|\n"));
    }

    // A first item of its group uses both dimensions. A later root uses only width, and a later
    // sub-item only height.
    void whichDimensionsApply_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("height");
        QTest::addColumn<bool>("width");
        QTest::newRow("first root") << "Home" << true << true << true;
        QTest::newRow("later root") << "Links" << false << false << true;
        QTest::newRow("first sub-item") << "A" << true << true << true;
        QTest::newRow("later sub-item") << "B" << false << true << false;
        QTest::newRow("only child") << "Deep" << true << true << true;
    }

    void whichDimensionsApply()
    {
        QFETCH(QString, item);
        QFETCH(bool, first);
        QFETCH(bool, height);
        QFETCH(bool, width);
        MenuModel model;
        sampleTree(model);
        // The loop keeps the last match; texts in sampleTree are unique, so it finds exactly one
        // item.
        const MenuNode *node = nullptr;
        for (const MenuNode *n : model.treeOrder())
            if (n->text == item)
                node = n;
        QVERIFY(node);
        QCOMPARE(model.isFirstOfGroup(node), first);
        QCOMPARE(model.heightApplies(node), height);
        QCOMPARE(model.widthApplies(node), width);
    }

    // Applies at every depth, down to Deep, and a negative width is stored as given.
    void applyToAllReachesEveryLevel()
    {
        MenuModel model;
        sampleTree(model);
        model.applyHeightToAll(33);
        model.applyWidthToAll(-7);
        for (const MenuNode *node : model.treeOrder()) {
            QCOMPARE(node->rec.height, 33);
            QCOMPARE(node->rec.width, -7);
        }
    }

    // ---- Colours ------------------------------------------------------------------------

    void hexBoxes_data()
    {
        // The text is read as an RRGGBB number, so "FF" alone is blue. Text that is not all hex
        // digits, empty text, or a leading number sign gives black.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        QTest::newRow("FF is blue") << "FF" << int(RGBToColor(0, 0, 0xFF));
        QTest::newRow("zz is black") << "zz" << int(ColorValues::Black);
        QTest::newRow("empty is black") << "" << int(ColorValues::Black);
        QTest::newRow("full") << "0080FF" << int(RGBToColor(0x00, 0x80, 0xFF));
        QTest::newRow("lower case") << "ff8000" << int(RGBToColor(0xFF, 0x80, 0x00));
        QTest::newRow("number sign") << "#123456" << int(ColorValues::Black);
    }

    void hexBoxes()
    {
        QFETCH(QString, text);
        QFETCH(int, color);
        QCOMPARE(MenuColorFromHex(text), ColorValue(color));
    }

    // The colours a new design starts with, written as six upper-case hex digits.
    void hexText()
    {
        const MenuOptions fresh;
        QCOMPARE(MenuColorHex(fresh.mainBG), QStringLiteral("0080FF"));
        QCOMPARE(MenuColorHex(fresh.mainMOBG), QStringLiteral("009CE8"));
        QCOMPARE(MenuColorHex(fresh.mainFont), QStringLiteral("FFFFFF"));
        QCOMPARE(MenuColorHex(fresh.mainFontMO), QStringLiteral("0000FF"));
        QCOMPARE(MenuColorHex(fresh.mainBorder), QStringLiteral("000000"));
        // A system colour is resolved first.
        const ColorValue face = ColorToRGB(ColorValues::BtnFace);
        QCOMPARE(MenuColorHex(ColorValues::BtnFace), MenuColorHex(face));
        QVERIFY(!IsSystemColor(face));
    }

    // ---- The arrays -----------------------------------------------------------------------

    void arrays_data()
    {
        // Shape 0 is one new root, 1 the sample tree, 2 a second root with three sub-items where
        // the third has one of its own, and 3 no items. A root line is preceded by an empty CR LF
        // line, and each sub-level adds indent.
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("expected");
        // Fields are text, link, an empty string, the number of sub-items, height and width.
        QTest::newRow("one new root") << 0 << "\r\nMenu1=new Array(\"Untitled1\",\"http://\",\"\",0,20,80);\r\n";
        QTest::newRow("tree") << 1
                              << "\r\nMenu1=new Array(\"Home\",\"index.html\",\"\",2,20,80);\r\n"
                                 "  Menu1_1=new Array(\"A\",\"http://\",\"\",0,20,120);\r\n"
                                 "  Menu1_2=new Array(\"B\",\"http://\",\"\",1,24,80);\r\n"
                                 "   Menu1_2_1=new Array(\"Deep\",\"http://\",\"\",0,20,80);\r\n"
                                 "\r\nMenu2=new Array(\"Links\",\"http://\",\"\",0,20,60);\r\n";
        // Names nest by position: the third child of Menu2 is Menu2_3, and its child is Menu2_3_1.
        // The sub-item counts are 3 and 1.
        QTest::newRow("third level under Menu2_3")
            << 2
            << "\r\nMenu1=new Array(\"Untitled1\",\"http://\",\"\",0,20,80);\r\n"
               "\r\nMenu2=new Array(\"Untitled2\",\"http://\",\"\",3,20,80);\r\n"
               "  Menu2_1=new Array(\"Untitled3\",\"http://\",\"\",0,20,80);\r\n"
               "  Menu2_2=new Array(\"Untitled4\",\"http://\",\"\",0,20,80);\r\n"
               "  Menu2_3=new Array(\"Untitled5\",\"http://\",\"\",1,20,80);\r\n"
               "   Menu2_3_1=new Array(\"Untitled6\",\"http://\",\"\",0,20,80);\r\n";
        // An empty model gives an empty string, not a lone line break.
        QTest::newRow("no items") << 3 << "";
    }

    void arrays()
    {
        QFETCH(int, shape);
        QFETCH(QString, expected);
        MenuModel model;
        if (shape == 0) {
            model.addRootItem();
        } else if (shape == 1) {
            sampleTree(model);
        } else if (shape == 2) {
            model.addRootItem();
            MenuNode *two = model.addRootItem();
            MenuNode *c = model.addSubItem(two);
            c = model.addSibling(c);
            c = model.addSibling(c);
            // Adds the third level under the third sub-item that the siblings above produced.
            model.addSubItem(c);
        }
        QCOMPARE(BuildMenuArrays(model), expected);
        // Every record carries the name its line gives it.
        for (const MenuNode *node : model.treeOrder())
            QVERIFY2(expected.contains(node->rec.name + QStringLiteral("=new Array(\"") + node->text),
                     qPrintable(node->rec.name));
    }

    // Within the quoted strings, double and single quotes and backslashes get a backslash and a
    // newline becomes \n. "</" becomes "<\/" and "<!--" starts with \x3C, so no text can end or
    // disturb the script element. Other markup passes unchanged.
    void arraysEscapeTextAndLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("line");
        QTest::newRow("double quote") << "Say \"hi\""
                                      << "a.html"
                                      << "Menu1=new Array(\"Say \\\"hi\\\"\",\"a.html\",\"\",0,20,80);";
        QTest::newRow("single quote and backslash") << "It's C:\\dir"
                                                    << "x.html"
                                                    << "Menu1=new Array(\"It\\'s C:\\\\dir\",\"x.html\",\"\",0,20,80);";
        QTest::newRow("end of script") << "a</script><script>alert(1)</script>"
                                       << "b.html"
                                       << "Menu1=new Array(\"a<\\/script><script>alert(1)<\\/script>\",\"b.html\","
                                          "\"\",0,20,80);";
        // The link goes through the same escaping, so a quote in it cannot close the string.
        QTest::newRow("crafted link") << "x"
                                      << "\");alert(1);//"
                                      << "Menu1=new Array(\"x\",\"\\\");alert(1);//\",\"\",0,20,80);";
        QTest::newRow("line break") << "two\nlines"
                                    << "y.html"
                                    << "Menu1=new Array(\"two\\nlines\",\"y.html\",\"\",0,20,80);";
        QTest::newRow("comment opener") << "<!--<script>"
                                        << "z.html"
                                        << "Menu1=new Array(\"\\x3C!--<script>\",\"z.html\",\"\",0,20,80);";
        QTest::newRow("markup stays markup") << "<b>Bold</b>"
                                             << "c.html"
                                             << "Menu1=new Array(\"<b>Bold<\\/b>\",\"c.html\",\"\",0,20,80);";
    }

    void arraysEscapeTextAndLink()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QFETCH(QString, line);
        MenuModel model;
        MenuNode *node = model.addRootItem();
        node->text = text;
        node->rec.link = link;
        // Escaping happens only in the output; the model's text is checked unchanged just below.
        QCOMPARE(BuildMenuArrays(model), QStringLiteral("\r\n") + line + QStringLiteral("\r\n"));
        // The design keeps the text as typed.
        QCOMPARE(node->text, text);
    }

    // ---- The fill -------------------------------------------------------------------------

    // Each placeholder alone in a template gives its value for a design.
    void fillValues_data()
    {
        // State 0 is a new design with one root; state 1 has two roots and every option changed;
        // state 2 is a new design without arrows and with middle and centred alignment. A template
        // of "[%name%]" must fill to "[value]" plus CR LF.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // State 0: a new design with one root item. State 1: every option changed.
        const QStringList fresh = {
            "NoOffFirstLineMenus=1",
            "LowBgColor=0080FF",
            "LowSubBgColor=0080FF",
            "HighBgColor=009CE8",
            "HighSubBgColor=009CE8",
            "FontLowColor=FFFFFF",
            "FontSubLowColor=FFFFFF",
            "FontHighColor=0000FF",
            "FontSubHighColor=0000FF",
            "BorderColor=000000",
            "BorderSubColor=000000",
            "BorderWidth=1",
            "BorderBtwnElmnts=1",
            "FontFamily=Tahoma, Verdana, Arial",
            "FontSize=10",
            "FontBold=0",
            "FontItalic=0",
            "MenuTextCentered=left",
            "MenuCentered=left",
            "MenuVerticalCentered=top",
            "ChildOverlap=.2",
            "ChildVerticalOverlap=.2",
            "StartTop=1",
            "StartLeft=1",
            "VerCorrect=0",
            "HorCorrect=0",
            "LeftPaddng=3",
            "TopPaddng=2",
            "FirstLineHorizontal=1",
            "MenuFramesVertical=1",
            "DissapearDelay=1000",
            "TakeOverBgColor=1",
            "FirstLineFrame=navig",
            "SecLineFrame=space",
            "DocTargetFrame=space",
            "TargetLoc=",
            "HideTop=0",
            "MenuWrap=1",
            "RightToLeft=0",
            "UnfoldsOnClick=0",
            "WebMasterCheck=0",
            "ShowArrow=1",
            "arrows=var Arrws=['tridark.gif',5,10,'tridarkdown.gif',10,5,'tridarkleft.gif',5,10];",
            "KeepHilite=1"};
        // Values follow from changedOptions. RGBToColor(1, 2, 3) gives 010203; two roots give
        // NoOffFirstLineMenus=2; vertical gives FirstLineHorizontal=0; alignments 2, 1 and 3 give
        // right, center and static; light arrows give the tri set.
        const QStringList changed = {"NoOffFirstLineMenus=2",
                                     "LowBgColor=010203",
                                     "LowSubBgColor=0A0B0C",
                                     "HighBgColor=040506",
                                     "HighSubBgColor=0D0E0F",
                                     "FontLowColor=070809",
                                     "FontSubLowColor=101112",
                                     "FontHighColor=131415",
                                     "FontSubHighColor=161718",
                                     "BorderColor=191A1B",
                                     "BorderSubColor=1C1D1E",
                                     "BorderWidth=20",
                                     "BorderBtwnElmnts=0",
                                     "FontFamily=O\\'Brien \\\"Sans\\\"",
                                     "FontSize=100",
                                     "FontBold=1",
                                     "FontItalic=1",
                                     "MenuTextCentered=right",
                                     "MenuCentered=center",
                                     "MenuVerticalCentered=static",
                                     "StartTop=-5",
                                     "StartLeft=2147483647",
                                     "LeftPaddng=-2147483648",
                                     "TopPaddng=0",
                                     "FirstLineHorizontal=0",
                                     "UnfoldsOnClick=1",
                                     "ShowArrow=1",
                                     "arrows=var Arrws=['tri.gif',5,10,'tridown.gif',10,5,'trileft.gif',5,10];",
                                     "KeepHilite=0"};
        // The name ends at the first "=", so the arrows value, which holds "=" itself, stays
        // whole.
        for (const QString &pair : fresh) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            QTest::newRow(qPrintable(QStringLiteral("new ") + pair.left(eq))) << 0 << pair.left(eq) << pair.mid(eq + 1);
        }
        for (const QString &pair : changed) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            QTest::newRow(qPrintable(QStringLiteral("changed ") + pair.left(eq)))
                << 1 << pair.left(eq) << pair.mid(eq + 1);
        }
        // Without arrows, ShowArrow is 0 but the arrows line still names the dark set.
        QTest::newRow("no arrows show none") << 2 << "ShowArrow"
                                             << "0";
        QTest::newRow("no arrows keep the dark set")
            << 2 << "arrows"
            << "var Arrws=['tridark.gif',5,10,'tridarkdown.gif',10,5,'tridarkleft.gif',5,10];";
        QTest::newRow("middle") << 2 << "MenuVerticalCentered"
                                << "middle";
        QTest::newRow("centred text") << 2 << "MenuTextCentered"
                                      << "center";
    }

    void fillValues()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QFETCH(QString, value);
        MenuModel model;
        MenuOptions o;
        model.addRootItem();
        if (state == 1) {
            model.addRootItem();
            o = changedOptions();
        } else if (state == 2) {
            o.arrows = MenuOptions::NoArrows;
            o.vertAlign = 1;
            o.textAlign = 1;
        }
        // The single template line comes back with a CR LF added.
        QCOMPARE(filled(QStringLiteral("[%") + name + QStringLiteral("%]"), model, o),
                 QStringLiteral("[") + value + QStringLiteral("]\r\n"));
    }

    // 45 distinct names, and MenuPlaceholderValues yields its values in exactly that order, even
    // for an empty model.
    void placeholderTableIsComplete()
    {
        const QStringList &names = MenuPlaceholderNames();
        QCOMPARE(names.size(), 45);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 45);
        MenuModel model;
        const auto values = MenuPlaceholderValues(model, MenuOptions());
        QCOMPARE(values.size(), 45);
        for (int i = 0; i < 45; ++i)
            QCOMPARE(values.at(i).first, names.at(i));
    }

    // Filling is one pass: text put in for a placeholder is not scanned again. Names match
    // case-sensitively, and text between signs that is not a known name stays as it was.
    void fillIsOnePass_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");
        const QString line = QStringLiteral("Menu1=new Array(\"%1\",\"http://\",\"\",0,20,80);");
        QTest::newRow("caption holding a placeholder") << "%LowBgColor%"
                                                       << "%menu%|%LowBgColor%"
                                                       << "\r\n" + line.arg("%LowBgColor%") + "\r\n|0080FF\r\n";
        QTest::newRow("caption holding the arrays' placeholder") << "%menu%"
                                                                 << "%menu%%NoOffFirstLineMenus%"
                                                                 << "\r\n" + line.arg("%menu%") + "\r\n1\r\n";
        QTest::newRow("every occurrence") << "x"
                                          << "%FontSize% and %FontSize%"
                                          << "10 and 10\r\n";
        QTest::newRow("letter case counts") << "x"
                                            << "%fontsize%%MENU%%Menu%"
                                            << "%fontsize%%MENU%%Menu%\r\n";
        QTest::newRow("unknown names stay") << "x"
                                            << "100% of %Unknown% is %FontBold%"
                                            << "100% of %Unknown% is 0\r\n";
        // The outer signs stay and only the inner name is filled, giving "%1%".
        QTest::newRow("sign before a name") << "x"
                                            << "%%KeepHilite%%"
                                            << "%1%\r\n";
        // LF, CR LF and a lone CR each become CR LF. The last line gets one too, but an empty
        // template stays empty.
        QTest::newRow("lines end with CR LF") << "x"
                                              << "a\nb\r\nc\rd"
                                              << "a\r\nb\r\nc\r\nd\r\n";
        // The lone CR and the CR LF after it are two separate line breaks.
        QTest::newRow("CR before CR LF") << "x"
                                         << "a\r\r\nb"
                                         << "a\r\n\r\nb\r\n";
        QTest::newRow("no placeholders at all") << "x"
                                                << "plain"
                                                << "plain\r\n";
        QTest::newRow("empty template") << "x"
                                        << ""
                                        << "";
    }

    void fillIsOnePass()
    {
        QFETCH(QString, caption);
        QFETCH(QString, templateText);
        QFETCH(QString, expected);
        MenuModel model;
        // The single root's caption is the text the %menu% arrays carry.
        model.addRootItem()->text = caption;
        QCOMPARE(filled(templateText, model), expected);
    }

    void templateMissingAPlaceholderLeavesTheRest()
    {
        // A template without %menu% and %arrows%: the others are filled, nothing is added.
        const QString templateText = QStringLiteral("var a=%NoOffFirstLineMenus%;\nvar b='#%LowBgColor%';\n");
        // Only the placeholders present are filled; no arrays or arrow line is appended.
        MenuModel model;
        model.addRootItem();
        QCOMPARE(filled(templateText, model), QStringLiteral("var a=1;\r\nvar b='#0080FF';\r\n"));
    }

    // A file that is not valid UTF-8 is read as Windows-1252, valid UTF-8 is kept, and a UTF-8
    // byte order mark is dropped. Line breaks are not changed when loading.
    void templateTextKeepsItsCharacters_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        // Decoded as UTF-8 only, the e-acute of a Windows-1252 template became U+FFFD.
        QTest::newRow("Windows-1252") << QByteArray("// Men\xFC\r\n") << QString::fromUtf8("// Menü\r\n");
        QTest::newRow("UTF-8") << QByteArray("// Men\xC3\xBC") << QString::fromUtf8("// Menü");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF%menu%") << QStringLiteral("%menu%");
    }
    void templateTextKeepsItsCharacters()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        // Each row gets its own directory holding just the template file.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("dhtml.dat"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();
        QString loaded;
        QVERIFY(LoadMenuTemplate(path, loaded));
        QCOMPARE(loaded, text);
    }

    // ---- The shipped template and arrows -------------------------------------------------

    void shippedTemplateHoldsEachPlaceholderOnce()
    {
        // Each known placeholder occurs exactly once in the shipped template.
        QString text;
        QVERIFY(LoadMenuTemplate(MenuTemplatePath(), text));
        for (const QString &name : MenuPlaceholderNames())
            QVERIFY2(text.count(QLatin1Char('%') + name + QLatin1Char('%')) == 1, qPrintable(name));
        // Nothing else looks like a placeholder, so nothing is left unfilled.
        const QRegularExpression leftover(QStringLiteral("%[A-Za-z]+%"));
        // The sample tree's captions contain no percent signs, so any leftover match would come
        // from the template itself.
        MenuModel model;
        sampleTree(model);
        const QString script = filled(text, model);
        QVERIFY2(!leftover.match(script).hasMatch(), qPrintable(leftover.match(script).captured()));
        // The filled script starts with a script start tag and ends with its end tag, each
        // followed by CR LF.
        QVERIFY(script.startsWith(QLatin1String("<script type=\"text/javascript\">\r\n")));
        QVERIFY(script.endsWith(QLatin1String("</script>\r\n")));
        // The script element ends once, at its end.
        QCOMPARE(script.count(QLatin1String("</")), 1);
        // B's line shows one sub-item and its height of 24.
        QVERIFY(script.contains(QLatin1String("  Menu1_2=new Array(\"B\",\"http://\",\"\",1,24,80);\r\n")));
    }

    // The light set is drawn in white and the dark set in black; right- and left-pointing arrows
    // are 5 by 10 and downward ones 10 by 5.
    void arrowsAreOurGeneratorsPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("tri") << "tri.gif" << QSize(5, 10) << QColor(Qt::white);
        QTest::newRow("tridown") << "tridown.gif" << QSize(10, 5) << QColor(Qt::white);
        QTest::newRow("trileft") << "trileft.gif" << QSize(5, 10) << QColor(Qt::white);
        QTest::newRow("tridark") << "tridark.gif" << QSize(5, 10) << QColor(Qt::black);
        QTest::newRow("tridarkdown") << "tridarkdown.gif" << QSize(10, 5) << QColor(Qt::black);
        QTest::newRow("tridarkleft") << "tridarkleft.gif" << QSize(5, 10) << QColor(Qt::black);
    }

    void arrowsAreOurGeneratorsPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QColor, ink);
        // The shipped file must equal the generator's picture as GifWriter encodes it, byte for
        // byte.
        const QString path = AppPaths::dataFolder() + QLatin1Char('/') + name;
        const QImage generated = MenuArrows::image(name);
        QCOMPARE(generated.size(), size);
        QByteArray encoded;
        QVERIFY(GifWriter::encode(generated, &encoded));
        QCOMPARE(readBytes(path), encoded);

        // Decoded again, every pixel is either fully clear or exactly the ink colour, and the ink
        // covers 30 of the 50 pixels.
        const QImage shipped = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shipped.size(), size);
        int inked = 0, clear = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QColor c = shipped.pixelColor(x, y);
                if (c.alpha() == 0) {
                    ++clear;
                } else {
                    QCOMPARE(c, ink);
                    ++inked;
                }
            }
        }
        // A triangle: 10 + 8 + 6 + 4 + 2 pixels, the corners clear.
        QCOMPARE(inked, 30);
        QCOMPARE(clear, 20);
        // A name outside the six gives a null image.
        QVERIFY(MenuArrows::image(QStringLiteral("other.gif")).isNull());
    }

    void arrowsPointTheirWay()
    {
        // Right: column 0 is the full side and the tip sits at column 4 in the middle rows. Left
        // mirrors it, and down has row 0 full with its tip at row 4.
        const QImage right = MenuArrows::image(QStringLiteral("tri.gif"));
        const QImage left = MenuArrows::image(QStringLiteral("trileft.gif"));
        const QImage down = MenuArrows::image(QStringLiteral("tridown.gif"));
        // The wide side of each triangle is a full line, its tip two pixels.
        QCOMPARE(right.pixelColor(0, 0).alpha(), 255);
        QCOMPARE(right.pixelColor(4, 0).alpha(), 0);
        QCOMPARE(right.pixelColor(4, 4).alpha(), 255);
        QCOMPARE(left.pixelColor(4, 0).alpha(), 255);
        QCOMPARE(left.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(left.pixelColor(0, 5).alpha(), 255);
        QCOMPARE(down.pixelColor(9, 0).alpha(), 255);
        QCOMPARE(down.pixelColor(0, 4).alpha(), 0);
        QCOMPARE(down.pixelColor(5, 4).alpha(), 255);
    }

    // ---- The preview page -----------------------------------------------------------------

    void previewPageAndArrows()
    {
        // The page is ~dhtml.htm in the given folder: a UTF-8 byte order mark, a bare html wrapper
        // round the script, and a final CR LF. The arrow files are copied beside it from the data
        // folder unchanged.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString error;
        const QString page = WriteMenuPreview(folder.path(), QStringLiteral("<script>x</script>\r\n"), &error);
        QCOMPARE(page, folder.filePath(QStringLiteral("~dhtml.htm")));
        QVERIFY(error.isEmpty());
        QCOMPARE(readBytes(page),
                 QByteArray("\xEF\xBB\xBF<html><head></head><body><script>x</script>\r\n</body></html>\r\n"));
        for (const QString &arrow : MenuArrowFiles())
            QCOMPARE(readBytes(folder.filePath(arrow)), readBytes(AppPaths::dataFolder() + QLatin1Char('/') + arrow));
    }

    void failedPreviewWriteIsReported()
    {
        // Skipped with the reason FullFileSystem gives when it cannot mount.
        FullFileSystem fs;
        if (!fs.mount())
            QSKIP(qPrintable(fs.reason()));
        // With only 1024 bytes left, the test relies on the preview page with its arrows not
        // fitting.
        QVERIFY(fs.fillLeaving(1024));
        QString error;
        MenuModel model;
        sampleTree(model);
        QString text;
        QVERIFY(LoadMenuTemplate(MenuTemplatePath(), text));
        const QString page = WriteMenuPreview(fs.folder(), filled(text, model), &error);
        // Results are gathered while mounted and checked only after unmount, so a failing check
        // returns after unmount has run.
        const QStringList left = fs.files();
        fs.unmount();
        QVERIFY(page.isEmpty());
        // The error is the system's text for a full disk, and no partial ~dhtml.htm is left.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QVERIFY(!left.contains(QStringLiteral("~dhtml.htm")));
    }

    // ---- Menu files -----------------------------------------------------------------------

    void savedFileHasTheKeysInOrder()
    {
        // Sections come in order: Main Colors, Sub Colors, Options, Menus, MenuData, with LF line
        // ends. The system colour in MainBG is written as its stored value, not as resolved RGB.
        MenuModel model;
        MenuNode *home = model.addRootItem();
        home->text = QStringLiteral("Home");
        home->rec.link = QStringLiteral("index.html");
        model.addSubItem(home)->text = QStringLiteral("A");
        MenuOptions o;
        o.mainBG = ColorValues::BtnFace;
        o.bold = true;
        // Menu_i holds the item's path of names joined by backslashes. MenuName, MenuText and
        // MenuLink keys use "_i", while MenuHeight and MenuWidth append the index directly.
        const QByteArray expected = "[Main Colors]\n"
                                    "MainBG=-16777201\nMainMOBG=15244288\nMainFont=16777215\nMainFontMO=16711680\n"
                                    "MainBorder=0\n"
                                    "[Sub Colors]\n"
                                    "SubBG=16744448\nSubMOBG=15244288\nSubFont=16777215\nSubFontMO=16711680\n"
                                    "SubBorder=0\n"
                                    "[Options]\n"
                                    "MenuType=0\nTextAlign=0\nHorzAlign=0\nVertAlign=0\nMenuTop=1\nMenuLeft=1\n"
                                    "LeftPadding=3\nTopPadding=2\nBorderWidth=1\nOnMouseOver=0\n"
                                    "MenuFont=Tahoma, Verdana, Arial\nFontSize=10\nFontBold=1\nFontItalic=0\n"
                                    "Arrows=2\nKeepHighlighted=1\nBorderBetween=1\n"
                                    "[Menus]\n"
                                    "MenuCount=2\nMenu_0=Menu1\nMenu_1=Menu1\\Menu1_1\n"
                                    "[MenuData]\n"
                                    "MenuName_0=Menu1\nMenuText_0=Home\nMenuLink_0=index.html\nMenuHeight0=20\n"
                                    "MenuWidth0=80\n"
                                    "MenuName_1=Menu1_1\nMenuText_1=A\nMenuLink_1=http://\nMenuHeight1=20\n"
                                    "MenuWidth1=80\n";
        QCOMPARE(WriteMenuFile(model, o), expected);
    }

    void saveOpenSaveGivesTheSameBytes_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("new design") << 0;
        QTest::newRow("every option changed") << 1;
        QTest::newRow("texts with quotes, backslashes and markup") << 2;
        QTest::newRow("empty font name, zero sizes, system colour") << 3;
    }

    void saveOpenSaveGivesTheSameBytes()
    {
        QFETCH(int, variant);
        MenuModel model;
        sampleTree(model);
        MenuOptions o;
        if (variant == 1) {
            o = changedOptions();
        } else if (variant == 3) {
            o.borderWidth = 0;
            o.fontName = QString();
            o.fontSize = 0;
            o.arrows = MenuOptions::NoArrows;
            o.keepHighlighted = o.borderBetween = false;
            o.subBorder = ColorValues::WindowText;
        } else if (variant == 2) {
            // Quotes, a script end tag, a backslash and a placeholder in a caption, with an empty
            // link, must be stored as typed.
            model.roots().front()->text = QStringLiteral("Say \"hi\" </script> C:\\dir %menu%");
            model.roots().front()->rec.link = QString();
        }
        const QString path = m_dir.filePath(QStringLiteral("round%1.mnu").arg(variant));
        QString error;
        QVERIFY2(SaveMenuFile(path, model, o, &error), qPrintable(error));
        const QByteArray first = readBytes(path);
        // The file on disk is exactly what WriteMenuFile builds.
        QCOMPARE(first, WriteMenuFile(model, o));

        MenuFileRead read = LoadMenuFile(path);
        QVERIFY(read.ok);
        QCOMPARE(read.design.options, o);
        // The read model carries names from the file, so the source model is given names too
        // before describe compares them.
        model.assignNames();
        QCOMPARE(describe(read.design.model), describe(model));

        // Saving the read design, whether to a new file or over the old one, gives the first bytes
        // again.
        const QString again = m_dir.filePath(QStringLiteral("again%1.mnu").arg(variant));
        QVERIFY(SaveMenuFile(again, read.design.model, read.design.options, &error));
        QCOMPARE(readBytes(again), first);
        // Saved over itself, the file does not change either.
        QVERIFY(SaveMenuFile(path, read.design.model, read.design.options, &error));
        QCOMPARE(readBytes(path), first);
    }

    void saveKeepsOtherSectionsAndRewritesTheItems()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.mnu"));
        // The seed has a comment line, an unknown section, an unknown Options key and a stale item
        // list of count 9 with an entry 8.
        QVERIFY(writeBytes(path, "; my notes\n[Notes]\nAuthor=me\n[Menus]\nMenuCount=9\nMenu_8=Old\n"
                                 "[MenuData]\nMenuText_8=Old\n[Options]\nMenuType=1\nExtra=keep\n"));
        MenuModel model;
        model.addRootItem();
        QString error;
        QVERIFY(SaveMenuFile(path, model, MenuOptions(), &error));
        const IniText saved(readBytes(path));
        // The text before the rewritten sections is kept at the file's start, and so is the
        // unknown Options key. MenuType is overwritten, and the items are replaced wholesale so
        // entry 8 is gone.
        QVERIFY(readBytes(path).startsWith("; my notes\n[Notes]\nAuthor=me\n"));
        QCOMPARE(saved.readString(QStringLiteral("Options"), QStringLiteral("Extra")), QStringLiteral("keep"));
        QCOMPARE(saved.readInteger(QStringLiteral("Options"), QStringLiteral("MenuType"), -1), 0);
        QCOMPARE(saved.keys(QStringLiteral("Menus")),
                 QStringList({QStringLiteral("MenuCount"), QStringLiteral("Menu_0")}));
        QVERIFY(!saved.valueExists(QStringLiteral("MenuData"), QStringLiteral("MenuText_8")));
    }

    // Any key that is missing, unreadable or outside its allowed choices reads as its value in
    // fileDefaults, one key at a time.
    void missingKeysReadAsTheFileDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<MenuOptions>("expected");
        const MenuOptions d = fileDefaults();
        QTest::newRow("empty file") << QByteArray() << d;
        QTest::newRow("items only") << QByteArray("[Menus]\nMenuCount=1\nMenu_0=Menu1\n[MenuData]\nMenuName_0=Menu1\n"
                                                  "MenuText_0=Only\n")
                                    << d;
        QTest::newRow("choices out of range")
            << QByteArray("[Options]\nMenuType=7\nTextAlign=3\nHorzAlign=-1\nVertAlign=4\nOnMouseOver=2\nArrows=3\n")
            << d;
        QTest::newRow("unreadable numbers")
            << QByteArray("[Main Colors]\nMainBG=blue\n[Options]\nMenuTop=top\nFontBold=yes\nKeepHighlighted=\n") << d;
        // Both ticked matches the defaults, since the defaults have bold and italic on.
        MenuOptions both = d;
        QTest::newRow("bold and italic ticked") << QByteArray("[Options]\nFontBold=1\nFontItalic=1\n") << both;
        MenuOptions neither = d;
        neither.bold = neither.italic = false;
        QTest::newRow("bold and italic unticked") << QByteArray("[Options]\nFontBold=0\nFontItalic=0\n") << neither;
        MenuOptions boldOnly = d;
        boldOnly.italic = false;
        // Only italic is given, so bold keeps its default of on.
        QTest::newRow("italic unticked, bold missing") << QByteArray("[Options]\nFontItalic=0\n") << boldOnly;
        MenuOptions some = d;
        // MainBG=16744448 reads back as RGBToColor(0, 0x80, 0xFF), and Arrows=2 as the dark set.
        some.mainBG = RGBToColor(0, 0x80, 0xFF);
        some.fontName = QStringLiteral("Verdana");
        some.arrows = MenuOptions::DarkArrows;
        some.menuTop = 7;
        QTest::newRow("some keys present")
            << QByteArray("[Main Colors]\nMainBG=16744448\n[Options]\nMenuFont=Verdana\nArrows=2\nMenuTop=7\n") << some;
    }

    void missingKeysReadAsTheFileDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(MenuOptions, expected);
        const MenuFileRead read = ReadMenuFile(file);
        QVERIFY(read.ok);
        QCOMPARE(read.design.options, expected);
        // The library's own defaults must equal this test's key-by-key list.
        QCOMPARE(MenuFileDefaults(), fileDefaults());
    }

    void missingFileReadsAsAnEmptyDesignWithTheFileDefaults()
    {
        // A file that does not exist is not an error; it reads as an empty design with the file
        // defaults.
        const MenuFileRead read = LoadMenuFile(m_dir.filePath(QStringLiteral("none.mnu")));
        QVERIFY(read.ok);
        QVERIFY(read.design.model.isEmpty());
        QCOMPARE(read.design.options, fileDefaults());
    }

    void numbersOutsideTheControlsAreHeldToThem()
    {
        // BorderWidth is capped at MaxBorderWidth and a negative FontSize is raised to 0.
        const MenuFileRead read = ReadMenuFile("[Options]\nBorderWidth=500\nFontSize=-3\n");
        QCOMPARE(read.design.options.borderWidth, MaxBorderWidth);
        QCOMPARE(read.design.options.fontSize, 0);
    }

    // Each path's last part is the item's name and the parts before it name the parent. A path
    // whose parent is not among the entries becomes a root once. Only entries below MenuCount that
    // are present are read; empty paths and repeats are skipped, the first entry kept.
    void entriesBuildTheTree_data()
    {
        QTest::addColumn<QByteArray>("menus");
        QTest::addColumn<QString>("tree");
        // Text N for entry N; names as given.
        QTest::newRow("two roots, the first with a child")
            << QByteArray("MenuCount=3\nMenu_0=Menu1\nMenu_1=Menu1\\Menu1_1\nMenu_2=Menu2\n")
            << "T0|Menu1\n  T1|Menu1_1\nT2|Menu2\n";
        QTest::newRow("orphan path goes in once, as a root")
            << QByteArray("MenuCount=2\nMenu_0=Menu1\nMenu_1=Menu5\\Menu5_1\n") << "T0|Menu1\nT1|Menu5_1\n";
        QTest::newRow("parent missing deeper down")
            << QByteArray("MenuCount=2\nMenu_0=Menu1\nMenu_1=Menu1\\Menu1_4\\Menu1_4_1\n")
            << "T0|Menu1\nT1|Menu1_4_1\n";
        QTest::newRow("count above the entries present")
            << QByteArray("MenuCount=50\nMenu_0=Menu1\nMenu_1=Menu2\n") << "T0|Menu1\nT1|Menu2\n";
        QTest::newRow("huge count") << QByteArray("MenuCount=2147483647\nMenu_0=Menu1\nMenu_1=Menu1\\Menu1_1\n")
                                    << "T0|Menu1\n  T1|Menu1_1\n";
        QTest::newRow("count below the entries")
            << QByteArray("MenuCount=1\nMenu_0=Menu1\nMenu_1=Menu2\n") << "T0|Menu1\n";
        QTest::newRow("negative count") << QByteArray("MenuCount=-4\nMenu_0=Menu1\n") << "";
        QTest::newRow("gaps and an empty path")
            << QByteArray("MenuCount=4\nMenu_0=Menu1\nMenu_1=\nMenu_3=Menu1\\Menu1_1\n") << "T0|Menu1\n  T3|Menu1_1\n";
        QTest::newRow("repeated entry adds nothing")
            << QByteArray("MenuCount=3\nMenu_0=Menu1\nMenu_1=Menu1\nMenu_2=Menu1\\Menu1_1\n")
            << "T0|Menu1\n  T2|Menu1_1\n";
    }

    void entriesBuildTheTree()
    {
        QFETCH(QByteArray, menus);
        QFETCH(QString, tree);
        // Texts T0 to T4 are written whether or not the entry exists, so only the Menus rows
        // decide which items appear.
        QByteArray file = "[Menus]\n" + menus + "[MenuData]\n";
        for (int i = 0; i < 5; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Each entry's name is the last part of its path, as the program writes it.
            file += "MenuText_" + n + "=T" + n + "\n";
        }
        // For an entry with no path the name written is empty.
        IniText ini(file);
        for (int i = 0; i < 5; ++i) {
            const QString path = ini.readString(QStringLiteral("Menus"), QStringLiteral("Menu_%1").arg(i));
            ini.writeString(QStringLiteral("MenuData"), QStringLiteral("MenuName_%1").arg(i),
                            path.split(QLatin1Char('\\')).last());
        }
        // None of these files have height or width keys, so every item reads 0 instead of the 20
        // and 80 a new item gets.
        const MenuFileRead read = ReadMenuFile(ini.bytes());
        QVERIFY(read.ok);
        QString shown;
        for (const MenuNode *node : read.design.model.treeOrder())
            shown += QString(node->parent ? 2 : 0, QLatin1Char(' ')) + node->text + QLatin1Char('|') + node->rec.name +
                     QLatin1Char('\n');
        QCOMPARE(shown, tree);
        // Missing dimensions read as 0.
        for (const MenuNode *node : read.design.model.treeOrder()) {
            QCOMPARE(node->rec.height, 0);
            QCOMPARE(node->rec.width, 0);
        }
    }

    void tooLargeAFileIsRefused()
    {
        QByteArray big = "[Menus]\nMenuCount=1\nMenu_0=Menu1\n";
        // The padding alone is MaxFileSize bytes, so with the header the file is over the limit.
        big += QByteArray(int(IniFile::MaxFileSize), ';');
        const MenuFileRead read = ReadMenuFile(big);
        QVERIFY(!read.ok);
        QVERIFY(!read.error.isEmpty());
        // A refused file gives an error text and no items, not a partial design.
        QVERIFY(read.design.model.isEmpty());
    }

    void failedSaveKeepsTheOldFile()
    {
        FullFileSystem fs;
        if (!fs.mount())
            QSKIP(qPrintable(fs.reason()));
        const QString path = fs.path(QStringLiteral("menu.mnu"));
        MenuModel small;
        small.addRootItem();
        // The old file is the small design's bytes, written before the disk is filled.
        const QByteArray old = WriteMenuFile(small, MenuOptions());
        QVERIFY(writeBytes(path, old));
        QVERIFY(fs.fillLeaving(2048));
        MenuModel large;
        // Forty roots each with one sub-item give 80 items, which the test relies on not fitting
        // in the 2048 bytes left.
        for (int i = 0; i < 40; ++i)
            large.addSubItem(large.addRootItem());
        QString error;
        const bool saved = SaveMenuFile(path, large, MenuOptions(), &error);
        const QByteArray after = readBytes(path);
        const QStringList left = fs.files();
        fs.unmount();
        // The save fails with the full-disk error, the old bytes are still there, and menu.mnu is
        // the only file left in the folder.
        QVERIFY(!saved);
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(after, old);
        QCOMPARE(left, QStringList{QStringLiteral("menu.mnu")});
    }
};

TESSALINE_TEST_MAIN(TestDHTMLMenu, QGuiApplication)
#include "tst_dhtmlmenu.moc"
