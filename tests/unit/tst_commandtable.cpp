// The command table's consistency, the dispatcher's routing and error barrier, and the
// command state rules as a pure function of the editor's state.

#include "TestSupport.h"

#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"
#include "shell/tsMenus.h"

#include <QKeySequence>
#include <QSet>

#include <stdexcept>

// Checks the command table and its layouts, the command dispatcher and the rules that enable and
// show items. The table part looks entries up by name or code through findCommand and
// findCommandByCode, maps codes to groups with commandGroup, and walks the menu bar, toolbar,
// sub-menu and pop-up layouts to check names, codes, captions, shortcuts and order. The dispatcher
// part registers lambdas on a fresh CommandDispatcher in each test and counts how often handlers
// and the after-command and status hooks run, with ScriptedPrompts recording any error message.
// The state part builds a CommandStateInput for a named scenario and reads single items from what
// UpdateCommandStates returns. The metatype declaration lets CommandGroup values sit in QTest
// columns.
Q_DECLARE_METATYPE(CommandGroup)

namespace
{

// Item names reachable from the menu bar, the toolbars and the pop-up menus, through every
// sub-menu they open.
QSet<QString> reachableItems()
{
    QSet<QString> seen;
    QList<QString> pending;
    // Starts from every top-level bar and pop-up; sub-menu layouts are reached only through an
    // item that names them.
    for (const BarLayout &bar : barLayouts())
        pending += bar.items;
    for (const BarLayout &popup : popupMenuLayouts())
        pending += popup.items;
    // pending is used as a stack, and seen stops a name reached twice from being expanded again,
    // so a sub-menu that leads back to itself cannot loop forever.
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (name == BarSeparator || seen.contains(name))
            continue;
        seen.insert(name);
        // An item that names a layout is a sub-menu: it counts as reachable itself, and its items
        // are pushed in turn.
        if (const BarLayout *sub = findLayout(name))
            pending += sub->items;
    }
    return seen;
}

// Builds a set from a braced list so expected code sets can be written inline.
QSet<int> toSet(std::initializer_list<int> codes)
{
    return QSet<int>(codes.begin(), codes.end());
}

} // namespace

// Every test makes its own dispatcher, so no handler or hook carries over from one test to the
// next.
class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    // ---- the table --------------------------------------------------------------------
    void namesAreUnique();
    void codesAreUniqueExceptSharedOnes();
    void dispatchedCodesLieInARange();
    void commandGroupByCode_data();
    void commandGroupByCode();
    void captionsAsGiven_data();
    void captionsAsGiven();
    void numberedFamiliesHaveConsecutiveCodes_data();
    void numberedFamiliesHaveConsecutiveCodes();
    void shortcutsAsGiven_data();
    void shortcutsAsGiven();
    void layoutsReferToKnownItems();
    void layoutsHaveCleanSeparators();
    void fileMenuInGivenOrder();
    void editorPopupInGivenOrder();
    void menuItemsOutsideTheirMenusRange();
    void codesWithActionButNoReachableItem();
    void itemsWithoutAction();
    void lookups();
    void escapeMenuText_data();
    void escapeMenuText();

    // ---- the dispatcher ---------------------------------------------------------------
    void dispatchPassesTheGroupsStrings_data();
    void dispatchPassesTheGroupsStrings();
    void unregisteredCodeRunsOnlyTheRefresh();
    void codeOutsideRangesNeverDispatches();
    void refreshSkippedForSomeCodes_data();
    void refreshSkippedForSomeCodes();
    void exceptionBecomesMessageAndProgramGoesOn_data();
    void exceptionBecomesMessageAndProgramGoesOn();
    void failingRefreshIsReportedToo();
    void handlerMayReplaceItselfWhileRunning();

    // ---- the state rules --------------------------------------------------------------
    void commandStates_data();
    void commandStates();
    void positionableTags_data();
    void positionableTags();
};

void TestCommandTable::namesAreUnique()
{
    QSet<QString> names;
    // Names are the keys findCommand and the layouts use, so each named entry must be unique.
    for (const CommandDef &def : commandTable()) {
        const QString name = QString::fromLatin1(def.name);
        if (name.isEmpty()) {
            // Only codes that no table item carries go without a name.
            QVERIFY2(def.has(CommandFlag::RunTimeCode) || def.has(CommandFlag::NoItem),
                     qPrintable(QString::number(def.code)));
            continue;
        }
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // A lower bound only, so that an empty or truncated table fails.
    QVERIFY(names.size() > 250);
}

void TestCommandTable::codesAreUniqueExceptSharedOnes()
{
    // Two items carry 20625 (Help and Other Software), 22010 (Toggle Drag and Drop, Move &&
    // Unlock Object) and 20711 (Help and Other Software).
    QHash<int, int> count;
    // Entries without a code are left out, so their shared zero does not count as a clash.
    for (const CommandDef &def : commandTable())
        if (def.code != CommandCode::None)
            ++count[def.code];
    QSet<int> shared;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > 1)
            shared.insert(it.key());
    // Any further code carried by two entries, or one of these three no longer shared, fails the
    // comparison.
    QCOMPARE(shared, toSet({20625, 22010, 20711}));
}

void TestCommandTable::dispatchedCodesLieInARange()
{
    for (const CommandDef &def : commandTable()) {
        // WindowListItem and entries without a code are skipped; an entry with an action needs a
        // code that commandGroup places in a group, and one outside every group must be marked
        // Inert.
        if (def.code == CommandCode::None || def.code == CommandCode::WindowListItem)
            continue;
        const bool inRange = commandGroup(def.code) != CommandGroup::None;
        if (def.hasAction())
            QVERIFY2(inRange, qPrintable(QStringLiteral("%1 %2").arg(def.code).arg(def.name)));
        else if (!inRange)
            QVERIFY2(def.has(CommandFlag::Inert), qPrintable(QString::number(def.code)));
    }
}

void TestCommandTable::commandGroupByCode_data()
{
    // Rows pin the edges of the ranges and the gaps between them; e.g. 20099 is in no group, 20100
    // and 20127 are in File, and 20128 is in none again.
    QTest::addColumn<int>("code");
    QTest::addColumn<CommandGroup>("group");
    QTest::newRow("below file") << 20099 << CommandGroup::None;
    QTest::newRow("file first") << 20100 << CommandGroup::File;
    QTest::newRow("file last") << 20127 << CommandGroup::File;
    QTest::newRow("after file") << 20128 << CommandGroup::None;
    // Some codes sit in a group other than the menu that shows them; the group follows the code,
    // not the menu.
    QTest::newRow("indent shown in Format") << 20235 << CommandGroup::Edit;
    QTest::newRow("date/time items") << 20238 << CommandGroup::Edit;
    QTest::newRow("edit last") << 20240 << CommandGroup::Edit;
    QTest::newRow("view last") << 20315 << CommandGroup::View;
    QTest::newRow("header size in Format") << 20412 << CommandGroup::Insert;
    QTest::newRow("insert last") << 20457 << CommandGroup::Insert;
    QTest::newRow("justify") << 20528 << CommandGroup::Format;
    QTest::newRow("frame designer in Insert") << 20618 << CommandGroup::Tools;
    QTest::newRow("tools last") << 20699 << CommandGroup::Tools;
    QTest::newRow("help first") << 20701 << CommandGroup::Help;
    QTest::newRow("help last") << 20723 << CommandGroup::Help;
    // Ranges have gaps: 20802 is still a script item while 20803 is in no group, and 21013 lies
    // just past the last Document code.
    QTest::newRow("script items") << 20802 << CommandGroup::ScriptItem;
    QTest::newRow("between script and browser") << 20803 << CommandGroup::None;
    QTest::newRow("form program item") << 20912 << CommandGroup::FileBrowser;
    QTest::newRow("document last") << 21012 << CommandGroup::Document;
    QTest::newRow("document gap") << 21013 << CommandGroup::None;
    QTest::newRow("design last") << 22099 << CommandGroup::Design;
    QTest::newRow("preview last") << 23099 << CommandGroup::Preview;
    QTest::newRow("after preview") << 23100 << CommandGroup::None;
    QTest::newRow("window list") << 20028 << CommandGroup::None;
    // Sub-menu and run-time codes such as 77777 and 1, and 0 for no code, fall outside every
    // group.
    QTest::newRow("open document sub-menu") << 77777 << CommandGroup::None;
    QTest::newRow("relative page sub-menu") << 1 << CommandGroup::None;
    QTest::newRow("no code") << 0 << CommandGroup::None;
}

void TestCommandTable::commandGroupByCode()
{
    QFETCH(int, code);
    QFETCH(CommandGroup, group);
    QCOMPARE(commandGroup(code), group);
}

void TestCommandTable::captionsAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accelerator");
    // Each row fixes the name, code and caption, and the accelerator the caption's & marker gives;
    // an empty accelerator means the caption has none.
    QTest::newRow("exit") << "miExit" << 20101 << "E&xit"
                          << "Alt+X";
    QTest::newRow("save all") << "miSaveAll" << 20106 << "Sa&ve All"
                              << "Alt+V";
    QTest::newRow("snippet") << "miSaveAsSnippet" << 20115 << "Save Selecte&d Text as Snippet..."
                             << "Alt+D";
    QTest::newRow("quick post") << "miQuickPost" << 20123 << "Quic&kPost..."
                                << "Alt+K";
    QTest::newRow("site map") << "miCreateSiteMap" << 20127 << "Create Site Map..."
                              << "";
    QTest::newRow("undo") << "miUndo" << 20201 << "U&ndo"
                          << "Alt+N";
    QTest::newRow("paste table") << "miPasteTable" << 20240 << "Pas&te Lines as Table"
                                 << "Alt+T";
    QTest::newRow("outdent") << "miOutdent" << 20236 << "Un-In&dent"
                             << "Alt+D";
    QTest::newRow("special chars") << "miSpecialChars" << 20307 << "Special Cha&racters Tab"
                                   << "Alt+R";
    QTest::newRow("header 3") << "miH3" << 20414 << "Header Size &3"
                              << "Alt+3";
    QTest::newRow("form items") << "miFormItems" << 20435 << "F&orm Items"
                                << "Alt+O";
    QTest::newRow("style items") << "miStyleSheetItems" << 20450 << "St&yle Sheet Items"
                                 << "Alt+Y";
    QTest::newRow("strike") << "miStrikethru" << 20504 << "&StrikeThrough"
                            << "Alt+S";
    QTest::newRow("superscript") << "misuper" << 20524 << "Superscript"
                                 << "";
    QTest::newRow("toolbars") << "miToolbars" << 20610 << "Tool&bars and Menus"
                              << "Alt+B";
    QTest::newRow("undocumented") << "miSearchUndoc" << 20617 << "&Search for Undocumented Characters..."
                                  << "Alt+S";
    QTest::newRow("auto spell") << "miAutoSpellCheck" << 20624 << "A&uto Spell Check"
                                << "Alt+U";
    QTest::newRow("thesaurus") << "miThesaurus" << 20626 << "Th&esaurus..."
                               << "Alt+E";
    QTest::newRow("cool tools") << "miCoolTools" << 20697 << "Fresh Ingredients for your Website"
                                << "";
    QTest::newRow("hosting") << "miHosting" << 20711 << "Need a Place to Host Your Web Site? (Internet)"
                             << "";
    QTest::newRow("tip") << "miTipOfTheDay" << 20722 << "Tip of the Day..."
                         << "";
    QTest::newRow("details") << "miFileViewReport" << 20916 << "Details"
                             << "";
    QTest::newRow("weight") << "miDocumentWeight" << 21001 << "Document &Weight..."
                            << "Alt+W";
    QTest::newRow("validate") << "miValidateW3c" << 21012 << "Validate HTML..."
                              << "";
    // A doubled ampersand shows one literal & and gives no accelerator, so the expected key
    // sequence is empty.
    QTest::newRow("literal ampersand") << "miToggleAbsPos" << 22010 << "Move && Unlock Object"
                                       << "";
    QTest::newRow("angle brackets") << "miToggleBRs" << 22009 << "Toggle <BR>"
                                    << "";
    QTest::newRow("refresh") << "miPreviewRefresh" << 23004 << "Refresh"
                             << "";
    // Menus, sub-menus and templates carry code 0 and are found by name alone.
    QTest::newRow("format menu") << "mnuFormat" << 0 << "F&ormat"
                                 << "Alt+O";
    QTest::newRow("help menu") << "dxBarSubItem4" << 0 << "&Help"
                               << "Alt+H";
    QTest::newRow("upload sub-menu") << "miUploadToServer" << 0 << "&Upload File To Server"
                                     << "Alt+U";
    QTest::newRow("browser drop-down") << "miTestInBrowsers2" << 0 << "Test In Browser"
                                       << "";
    QTest::newRow("glyph template") << "miServerItem" << 0 << "Server Item"
                                    << "";
}

void TestCommandTable::captionsAsGiven()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(QString, accelerator);
    const CommandDef *def = findCommand(name);
    QVERIFY(def);
    QCOMPARE(def->code, code);
    QCOMPARE(QString::fromUtf8(def->caption), caption);
    // QKeySequence::mnemonic reads the key after a single &, so caption and expected accelerator
    // must agree; e.g. "E&xit" gives Alt+X.
    QCOMPARE(QKeySequence::mnemonic(caption), QKeySequence(accelerator));
}

void TestCommandTable::numberedFamiliesHaveConsecutiveCodes_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("firstCode");
    // Each family must take consecutive codes from firstCode in the listed order; e.g. the headers
    // run from miH1 at 20412 to miH6 at 20417, so miH3 is 20414 as the caption row expects.
    QTest::newRow("font sizes") << QStringList{"miFontSize1", "miFontSize2", "miFontSize3", "miFontSize4",
                                               "miFontSize5", "miFontSize6", "miFontSize7"}
                                << 20512;
    QTest::newRow("headers") << QStringList{"miH1", "miH2", "miH3", "miH4", "miH5", "miH6"} << 20412;
    QTest::newRow("browsers") << QStringList{"miBrowser1", "miBrowser2", "miBrowser3", "miBrowser4"} << 20651;
    QTest::newRow("file views") << QStringList{"miFileViewIcons", "miFileViewList", "miFileViewReport",
                                               "miFileViewSmallIcons", "miFileViewThumbnails"}
                                << 20914;
    // Eighteen form-field entries run from 20420 to 20437, the table wizard and quick table last.
    QTest::newRow("form fields") << QStringList{"miFormDesigner", "miFormCombo",   "miRadioButtonGroup", "miListbox",
                                                "miCheckbox",     "miRadioButton", "miFormImage",        "miTextBox",
                                                "miPassword",     "miHiddenText",  "miFormFileBrowse",   "miTextArea",
                                                "miFormButton",   "miFormSubmit",  "miFormReset",        "miFormItems",
                                                "miTableWizard",  "miQuickTable"}
                                 << 20420;
    QTest::newRow("table editing") << QStringList{"miTableColInsert", "miTableRowInsert",  "miTableColDelete",
                                                  "miTableRowDelete", "miTableMergeCells", "miTableSplitCell",
                                                  "miToggleBorders",  "miToggleDetails",   "miToggleBRs"}
                                   << 22001;
    QTest::newRow("layers") << QStringList{"miMoveText", "miZindexDec", "miZindexInc", "miInsertTextDiv"} << 22011;
    QTest::newRow("preview") << QStringList{"miPreviewBack", "miPreviewForward", "miPreviewStop", "miPreviewRefresh"}
                             << 23001;
    QTest::newRow("side panel tabs") << QStringList{"miFilesTab",    "miJavaTab",  "miDHTMLTab",     "miPHPTagsTab",
                                                    "miProjectsTab", "miSnippets", "miSpecialChars", "miHTMLTagsTab"}
                                     << 20301;
    QTest::newRow("view toggles") << QStringList{"miExtendedFindResults", "miXHTMLTagsTab",   "miToggleQuickView",
                                                 "miToggleGutter",        "miToggleWordWrap", "miToggleLineNumbers"}
                                  << 20310;
    // The file commands are numbered in this order, not menu order: miNew is 20100 and miExit
    // 20101, as the caption row expects.
    QTest::newRow("file commands") << QStringList{"miNew",          "miExit",        "miClose",   "miOpen",
                                                  "miSave",         "miSaveAs",      "miSaveAll", "miPrint",
                                                  "miPrinterSetup", "miPrintPreview"}
                                   << 20100;
    QTest::newRow("documents") << QStringList{"miDocumentWeight", "miDocumentDepend", "miDocumentProperties"} << 21001;
}

void TestCommandTable::numberedFamiliesHaveConsecutiveCodes()
{
    QFETCH(QStringList, names);
    QFETCH(int, firstCode);
    for (int i = 0; i < names.size(); ++i) {
        const CommandDef *def = findCommand(names[i]);
        QVERIFY2(def, qPrintable(names[i]));
        QCOMPARE(def->code, firstCode + i);
    }
}

void TestCommandTable::shortcutsAsGiven_data()
{
    // Shortcuts are stored as portable text and parsed back, so the comparison does not depend on
    // the platform's key names.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << "miNew" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("blank") << "miNewBlank" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTest::newRow("open") << "miOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "miSave" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("save as") << "miSaveAs" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("print") << "miPrint" << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("indent") << "miIndent" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period);
    QTest::newRow("outdent") << "miOutdent" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma);
    QTest::newRow("lower") << "miLowercase" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
    QTest::newRow("upper") << "miUppercase" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    QTest::newRow("find next") << "miFindNext" << QKeySequence(Qt::Key_F3);
    QTest::newRow("split preview") << "miToggleQuickView" << QKeySequence(Qt::Key_F12);
    QTest::newRow("paragraph") << "miParagraph" << QKeySequence(Qt::CTRL | Qt::Key_Return);
    QTest::newRow("browser 1") << "miBrowser1" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1);
    QTest::newRow("browser 4") << "miBrowser4" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4);
    QTest::newRow("icons") << "miFileViewIcons" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4);
    QTest::newRow("list") << "miFileViewList" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5);
    QTest::newRow("details") << "miFileViewReport" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7);
    QTest::newRow("small icons") << "miFileViewSmallIcons" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8);
    QTest::newRow("thumbnails") << "miFileViewThumbnails" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9);
    // An entry without a shortcut yields an empty sequence.
    QTest::newRow("none on close") << "miClose" << QKeySequence();
}

void TestCommandTable::shortcutsAsGiven()
{
    QFETCH(QString, name);
    QFETCH(QKeySequence, keys);
    const CommandDef *def = findCommand(name);
    QVERIFY(def);
    QCOMPARE(QKeySequence(QString::fromLatin1(def->shortcut), QKeySequence::PortableText), keys);
}

void TestCommandTable::layoutsReferToKnownItems()
{
    // Bars, sub-menus and pop-ups are checked together; pointers into the lists are taken because
    // the layout functions return references to lists that outlive this test.
    QList<const BarLayout *> all;
    for (const QList<BarLayout> *list : {&barLayouts(), &subMenuLayouts(), &popupMenuLayouts()})
        for (const BarLayout &layout : *list)
            all.append(&layout);
    for (const BarLayout *layout : all) {
        for (const QString &item : layout->items) {
            if (item == BarSeparator)
                continue;
            // Every item other than a separator must name a table entry.
            const CommandDef *def = findCommand(item);
            QVERIFY2(def, qPrintable(layout->name + ": " + item));
            // Entries flagged NoPlace or Template are checked so that none of them appears in a
            // layout.
            QVERIFY2(!def->has(CommandFlag::NoPlace | CommandFlag::Template),
                     qPrintable(layout->name + " holds an item of no place " + item));
            // The one hidden item with a link stays in its sub-menu, never shown.
            if (def->has(CommandFlag::Hidden))
                QCOMPARE(item, QStringLiteral("miGifToFlash"));
        }
        // A sub-menu layout must be named after the table entry flagged SubMenu that opens it.
        if (layout->kind == BarKind::SubMenu) {
            const CommandDef *owner = findCommand(layout->name);
            QVERIFY2(owner && owner->has(CommandFlag::SubMenu), qPrintable(layout->name));
        }
    }
    // Every sub-menu item of the table has its contents described.
    for (const CommandDef &def : commandTable())
        if (def.has(CommandFlag::SubMenu))
            QVERIFY2(findLayout(QString::fromLatin1(def.name)), def.name);
    // Exactly five bars, the first of them the menu bar.
    QCOMPARE(barLayouts().size(), 5);
    QCOMPARE(barLayouts().first().kind, BarKind::MenuBar);
}

void TestCommandTable::layoutsHaveCleanSeparators()
{
    // Empty layouts pass; otherwise a separator may not open or close a layout or follow another
    // separator.
    for (const QList<BarLayout> *list : {&barLayouts(), &subMenuLayouts(), &popupMenuLayouts()}) {
        for (const BarLayout &layout : *list) {
            const QStringList &items = layout.items;
            if (items.isEmpty())
                continue;
            QVERIFY2(items.first() != BarSeparator && items.last() != BarSeparator, qPrintable(layout.name));
            for (int i = 1; i < items.size(); ++i)
                QVERIFY2(!(items[i] == BarSeparator && items[i - 1] == BarSeparator), qPrintable(layout.name));
        }
    }
}

void TestCommandTable::fileMenuInGivenOrder()
{
    // The File menu's items and separators in exact order; the separator is written here as "-",
    // which BarSeparator must equal for the comparison to pass.
    const BarLayout *file = findLayout("mnuFile");
    QVERIFY(file);
    const QStringList expected{"miQuickStart",
                               "miNewBlank",
                               "miNewFromTemplate",
                               "-",
                               "miCreateSiteMap",
                               "-",
                               "miOpen",
                               "miOpenFromWeb",
                               "-",
                               "miClose",
                               "miCloseAll",
                               "-",
                               "miSave",
                               "miSaveAs",
                               "miSaveAsTemplate",
                               "miSaveAll",
                               "-",
                               "miUploadToServer",
                               "-",
                               "miSaveAsSnippet",
                               "-",
                               "miPrint",
                               "miPrintPreview",
                               "miPrinterSetup",
                               "-",
                               "miRecentFiles",
                               "-",
                               "miExit"};
    QCOMPARE(file->items, expected);
}

void TestCommandTable::editorPopupInGivenOrder()
{
    // The editor pop-up in exact order, reusing items that also appear in the main menus, such as
    // miSave and miClose.
    const BarLayout *popup = findLayout("pumEditor");
    QVERIFY(popup);
    const QStringList expected{"miCut",
                               "miCopy",
                               "miPaste",
                               "miSelectAll",
                               "miMoveText",
                               "miToggleAbsPos",
                               "-",
                               "miFind",
                               "miReplace",
                               "-",
                               "miUndo",
                               "miRedo",
                               "-",
                               "miSave",
                               "miSaveAs",
                               "miSaveAsSnippet",
                               "-",
                               "miTestInBrowsers2",
                               "miUploadToServer",
                               "-",
                               "miFontItems",
                               "miLinksDrop",
                               "miInsertImage",
                               "miColor",
                               "miInsertDateTime",
                               "-",
                               "miSpellandThes",
                               "-",
                               "miClose"};
    QCOMPARE(popup->items, expected);
}

void TestCommandTable::menuItemsOutsideTheirMenusRange()
{
    // The items of each main menu carry codes of that menu's range, except the few that
    // the table places elsewhere on purpose.
    const QHash<QString, CommandGroup> menuGroup{
        {"mnuFile", CommandGroup::File},     {"dxBarSubItem2", CommandGroup::Edit},
        {"mnuView", CommandGroup::View},     {"mnuDocument", CommandGroup::Document},
        {"mnuInsert", CommandGroup::Insert}, {"mnuFormat", CommandGroup::Format},
        {"mnuTools", CommandGroup::Tools},   {"dxBarSubItem4", CommandGroup::Help},
    };
    // Codes of items whose group differs from their menu's group; separators and items without a
    // code are skipped.
    QSet<int> elsewhere;
    for (auto it = menuGroup.cbegin(); it != menuGroup.cend(); ++it) {
        // Only the items listed directly in each main menu are checked; sub-menus are not
        // followed.
        const BarLayout *menu = findLayout(it.key());
        QVERIFY(menu);
        for (const QString &item : menu->items) {
            const CommandDef *def = item == BarSeparator ? nullptr : findCommand(item);
            if (def && def->code != CommandCode::None && commandGroup(def->code) != it.value())
                elsewhere.insert(def->code);
        }
    }
    // Indent and Un-Indent (Format) are Edit commands, Insert Date/Time (Insert) too; the
    // frame designer (Insert) is a Tools command; the Views sub-menu (View) belongs to the
    // file browser; "Get more website software" (Help) is a Tools command.
    QCOMPARE(elsewhere, toSet({20235, 20236, 20237, 20618, 20913, 20625}));
}

void TestCommandTable::codesWithActionButNoReachableItem()
{
    const QSet<QString> reachable = reachableItems();
    // Per code, true once any named entry carrying it is reachable, so a shared code counts
    // through any one of its items.
    QHash<int, bool> codeReachable;
    for (const CommandDef &def : commandTable()) {
        // Entries without an action and run-time codes take no part.
        if (!def.hasAction() || def.has(CommandFlag::RunTimeCode))
            continue;
        // An unnamed entry counts as unreachable.
        const bool here = def.name[0] != '\0' && reachable.contains(QString::fromLatin1(def.name));
        codeReachable[def.code] = codeReachable.value(def.code) || here;
    }
    QSet<int> unreachable;
    for (auto it = codeReachable.cbegin(); it != codeReachable.cend(); ++it)
        if (!it.value())
            unreachable.insert(it.key());

    const QSet<int> expected =
        toSet({// No item at all: they act when customisation or a layout file adds one.
               20118, 20119, 20447, 20448, 20449, 20620, 20696, 20705, 20706, 20714, 20716, 20909,
               // Items that are hidden or in no menu or bar.
               20100, 20308, 20636, 20644, 20650, 20701, 20708, 20709, 20710, 22008, 22009, 22012, 22013});
    QCOMPARE(unreachable, expected);
    // Toggle Drag and Drop is in no bar, but its code is reached through Move && Unlock Object.
    QVERIFY(!reachable.contains("miDragDrop2"));
    QVERIFY(reachable.contains("miToggleAbsPos"));
}

void TestCommandTable::itemsWithoutAction()
{
    // These codes belong to hidden entries with no action.
    for (int code : {20123, 20455, 20616, 20622, 20628}) {
        const CommandDef *def = findCommandByCode(code);
        QVERIFY(def);
        QVERIFY2(def->has(CommandFlag::Hidden) && !def->hasAction(), qPrintable(QString::number(code)));
    }
    // miSyntaxOptions has no place and no action; miMallowButton has no click handler and
    // therefore no action.
    const CommandDef *syntax = findCommand("miSyntaxOptions");
    QVERIFY(syntax && syntax->has(CommandFlag::NoPlace) && !syntax->hasAction());
    const CommandDef *mallow = findCommand("miMallowButton");
    QVERIFY(mallow && mallow->has(CommandFlag::NoClickHandler) && !mallow->hasAction());
    // The contact item is in no menu, but an item customisation adds reaches its dialog.
    const CommandDef *contact = findCommand("miContactUs");
    QVERIFY(contact && contact->has(CommandFlag::NoPlace) && !contact->has(CommandFlag::NoClickHandler));
    // Run-time codes, the sub-menu codes 77777 and 1 among them, are flagged RunTimeCode and have
    // no action of their own.
    for (int code : {20440, 20905, 77777, 88888, 99999, 1}) {
        const CommandDef *def = findCommandByCode(code);
        QVERIFY2(def && def->has(CommandFlag::RunTimeCode) && !def->hasAction(), qPrintable(QString::number(code)));
    }
}

void TestCommandTable::lookups()
{
    // findCommand returns null for an unknown or an empty name, so this first dereference relies
    // on miOpen being in the table.
    QCOMPARE(findCommand("miOpen")->code, 20103);
    QVERIFY(!findCommand("miNoSuchItem"));
    QVERIFY(!findCommand(QString()));
    // findCommandByCode returns one entry, or null for an unused code such as 20114;
    // findCommandsByCode returns every entry with the code, here both entries sharing 22010 in the
    // order listed.
    QCOMPARE(QString::fromLatin1(findCommandByCode(20102)->name), QStringLiteral("miClose"));
    QVERIFY(!findCommandByCode(20114));
    QStringList names;
    for (const CommandDef *def : findCommandsByCode(22010))
        names << QString::fromLatin1(def->name);
    QCOMPARE(names, QStringList({"miDragDrop2", "miToggleAbsPos"}));
}

void TestCommandTable::escapeMenuText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    // Each & is doubled so the text shows literally in a menu: an existing && becomes &&&&, and an
    // empty string stays empty.
    QTest::newRow("plain") << "/home/ann/index.html"
                           << "/home/ann/index.html";
    QTest::newRow("one") << "/srv/R&D/plan.html"
                         << "/srv/R&&D/plan.html";
    QTest::newRow("doubled already") << "a&&b.htm"
                                     << "a&&&&b.htm";
    QTest::newRow("at the end") << "notes&"
                                << "notes&&";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCommandTable::escapeMenuText()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    // Called with :: because the slot has the same name as the function under test.
    QCOMPARE(::escapeMenuText(text), escaped);
    // Shown as a caption, the escaped text makes no accelerator.
    QCOMPARE(QKeySequence::mnemonic(::escapeMenuText(text)), QKeySequence());
}

// ---- the dispatcher -------------------------------------------------------------------

void TestCommandTable::dispatchPassesTheGroupsStrings_data()
{
    // Each row gives a code, its group and the strings that group's handler receives; e.g. File
    // and Edit pass the caption, Insert the description, Tools, FileBrowser and Document both, and
    // the other groups neither.
    QTest::addColumn<int>("code");
    QTest::addColumn<CommandGroup>("group");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");
    QTest::newRow("recent file: caption") << 20110 << CommandGroup::File << "/w/a.html"
                                          << "";
    QTest::newRow("date item: caption") << 20238 << CommandGroup::Edit << "10:15 AM"
                                        << "";
    QTest::newRow("view: none") << 20313 << CommandGroup::View << ""
                                << "";
    QTest::newRow("quick link: description") << 20442 << CommandGroup::Insert << ""
                                             << "/w/b.html#top";
    QTest::newRow("format: none") << 20501 << CommandGroup::Format << ""
                                  << "";
    QTest::newRow("application: both") << 20605 << CommandGroup::Tools << "Gimp"
                                       << "/usr/bin/gimp";
    QTest::newRow("help: none") << 20712 << CommandGroup::Help << ""
                                << "";
    QTest::newRow("script item: none") << 20801 << CommandGroup::ScriptItem << ""
                                       << "";
    QTest::newRow("server folder: both") << 20906 << CommandGroup::FileBrowser << "/pub"
                                         << "Home|/pub";
    QTest::newRow("bookmark: both") << 21007 << CommandGroup::Document << "Bookmark &3"
                                    << "Bookmark 3";
    QTest::newRow("design: none") << 22001 << CommandGroup::Design << ""
                                  << "";
    QTest::newRow("preview: none") << 23001 << CommandGroup::Preview << ""
                                   << "";
}

void TestCommandTable::dispatchPassesTheGroupsStrings()
{
    QFETCH(int, code);
    QFETCH(CommandGroup, group);
    QFETCH(QString, caption);
    QFETCH(QString, description);

    CommandDispatcher dispatcher;
    QList<CommandInvocation> calls;
    // The handler only records each call, so count and contents can be compared afterwards.
    dispatcher.registerHandler(code, [&](const CommandInvocation &call) { calls.append(call); });
    // Every call offers both strings; the group decides which it receives.
    const QString offeredCaption = caption.isEmpty() ? QStringLiteral("ignored caption") : caption;
    const QString offeredDescription = description.isEmpty() ? QStringLiteral("ignored description") : description;
    // Empty expected strings were replaced by non-empty offers, so a group that passes nothing
    // must blank them; MenuCommand returns true because a handler is registered.
    QVERIFY(dispatcher.MenuCommand(code, offeredCaption, offeredDescription));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].code, code);
    QCOMPARE(calls[0].group, group);
    QCOMPARE(calls[0].caption, caption);
    QCOMPARE(calls[0].description, description);
}

void TestCommandTable::unregisteredCodeRunsOnlyTheRefresh()
{
    CommandDispatcher dispatcher;
    int handled = 0, refreshed = 0, status = 0;
    // Only 20103 gets a handler; 20670 is dispatched without one.
    dispatcher.registerHandler(20103, [&](const CommandInvocation &) { ++handled; });
    dispatcher.setAfterCommandHook([&] { ++refreshed; });
    dispatcher.setStatusHook([&] { ++status; });

    // With no handler MenuCommand returns false, yet the after-command refresh and the status hook
    // each still run once.
    QVERIFY(!dispatcher.hasHandler(20670));
    QVERIFY(!dispatcher.MenuCommand(20670, "Highlighter Settings...", QString()));
    QCOMPARE(handled, 0);
    QCOMPARE(refreshed, 1);
    QCOMPARE(status, 1);

    // A handled call returns true and runs the refresh as well, bringing its count to two.
    QVERIFY(dispatcher.MenuCommand(20103, "&Open...", QString()));
    QCOMPARE(handled, 1);
    QCOMPARE(refreshed, 2);

    // After unregistering, 20103 behaves as unhandled and its old handler is not called again.
    dispatcher.unregisterHandler(20103);
    QVERIFY(!dispatcher.hasHandler(20103));
    QVERIFY(!dispatcher.MenuCommand(20103, "&Open...", QString()));
    QCOMPARE(handled, 1);
}

void TestCommandTable::codeOutsideRangesNeverDispatches()
{
    CommandDispatcher dispatcher;
    int handled = 0, status = 0;
    // Registering a code outside every group has no effect: none of these six is reported as
    // handled afterwards, and no handler ever runs.
    for (int code : {77777, 88888, 99999, 0, 1, 20028})
        dispatcher.registerHandler(code, [&](const CommandInvocation &) { ++handled; });
    dispatcher.setStatusHook([&] { ++status; });
    for (int code : {77777, 88888, 99999, 0, 1, 20028}) {
        QVERIFY(!dispatcher.hasHandler(code));
        QVERIFY(!dispatcher.MenuCommand(code, "x", "y"));
    }
    QCOMPARE(handled, 0);
    // The status hook runs once per call even when nothing is dispatched; six codes give six
    // calls.
    QCOMPARE(status, 6);
}

void TestCommandTable::refreshSkippedForSomeCodes_data()
{
    // refreshed tells whether the after-command hook runs; the listed codes, among them the first
    // and last Help codes, skip it.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("print preview") << 20109 << false;
    QTest::newRow("no item 20230") << 20230 << false;
    QTest::newRow("no item 20231") << 20231 << false;
    QTest::newRow("window designer") << 20457 << false;
    QTest::newRow("favourite browser") << 20602 << false;
    QTest::newRow("default browser") << 20603 << false;
    QTest::newRow("help first") << 20701 << false;
    QTest::newRow("about") << 20712 << false;
    QTest::newRow("help last") << 20723 << false;
    QTest::newRow("print") << 20107 << true;
    QTest::newRow("window menu designer") << 20456 << true;
    QTest::newRow("preferences") << 20601 << true;
    QTest::newRow("additional browser") << 20651 << true;
    QTest::newRow("after help") << 20801 << true;
    // A code outside every group still gets the refresh.
    QTest::newRow("outside ranges") << 77777 << true;
}

void TestCommandTable::refreshSkippedForSomeCodes()
{
    QFETCH(int, code);
    QFETCH(bool, refreshed);
    CommandDispatcher dispatcher;
    int after = 0, status = 0;
    dispatcher.setAfterCommandHook([&] { ++after; });
    dispatcher.setStatusHook([&] { ++status; });
    // No handler is registered, so this checks the refresh rule alone.
    dispatcher.MenuCommand(code, QString(), QString());
    QCOMPARE(after, refreshed ? 1 : 0);
    QCOMPARE(status, 1);
    // skipsAfterCommandRefresh must agree with what the dispatcher did.
    QCOMPARE(skipsAfterCommandRefresh(code), !refreshed);
}

void TestCommandTable::exceptionBecomesMessageAndProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // kind picks what the handler throws: a runtime_error, an out_of_range, or an int; the first
    // two show their own text, anything else a fixed sentence.
    QTest::newRow("runtime error") << 0 << "Cannot write /w/a.html: disk full";
    QTest::newRow("logic error") << 1 << "List index out of bounds (3)";
    QTest::newRow("not a std exception") << 2 << "An unexpected error occurred.";
}

void TestCommandTable::exceptionBecomesMessageAndProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    // ScriptedPrompts records each message request, read back below through messages().
    ScriptedPrompts scripted;
    ScopedPrompts installed(&scripted);
    // The application name becomes the caption of the error message checked below.
    QCoreApplication::setApplicationName("Tessaline HTML Editor 2005F");

    CommandDispatcher dispatcher;
    int after = 0, status = 0, saved = 0;
    dispatcher.registerHandler(20104, [&](const CommandInvocation &) {
        if (kind == 0)
            throw std::runtime_error(text.toStdString());
        if (kind == 1)
            throw std::out_of_range(text.toStdString());
        throw 42;
    });
    dispatcher.registerHandler(20106, [&](const CommandInvocation &) { ++saved; });
    dispatcher.setAfterCommandHook([&] { ++after; });
    dispatcher.setStatusHook([&] { ++status; });

    // A throwing handler makes MenuCommand return false and gives exactly one error message with
    // an Ok button.
    QVERIFY(!dispatcher.MenuCommand(20104, "&Save", QString()));
    QCOMPARE(scripted.messages().size(), 1);
    const MessageRequest &shown = scripted.messages().first();
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.caption, QStringLiteral("Tessaline HTML Editor 2005F"));
    QCOMPARE(shown.icon, PromptIcon::Error);
    QCOMPARE(shown.buttons, PromptButtons::Ok);
    // The program goes on: the refresh still runs, and so does the next command.
    QCOMPARE(after, 1);
    QCOMPARE(status, 1);
    // The next command runs normally and adds no further message.
    QVERIFY(dispatcher.MenuCommand(20106, "Sa&ve All", QString()));
    QCOMPARE(saved, 1);
    QCOMPARE(scripted.messages().size(), 1);
}

void TestCommandTable::failingRefreshIsReportedToo()
{
    ScriptedPrompts scripted;
    ScopedPrompts installed(&scripted);
    CommandDispatcher dispatcher;
    int status = 0;
    // The after-command hook throws; its text is reported as a message like a handler's exception,
    // and the status hook still runs.
    dispatcher.setAfterCommandHook([] { throw std::runtime_error("no editor"); });
    dispatcher.setStatusHook([&] { ++status; });
    // 20313 is a View code with no handler, so only the hooks run.
    dispatcher.MenuCommand(20313, QString(), QString());
    QCOMPARE(scripted.messages().size(), 1);
    QCOMPARE(scripted.messages().first().text, QStringLiteral("no editor"));
    QCOMPARE(status, 1);
}

void TestCommandTable::handlerMayReplaceItselfWhileRunning()
{
    CommandDispatcher dispatcher;
    QStringList log;
    // The handler replaces its own registration while running; the running call still finishes
    // with "first done", and the next call reaches the new handler.
    dispatcher.registerHandler(20313, [&](const CommandInvocation &) {
        log << "first";
        dispatcher.registerHandler(20313, [&](const CommandInvocation &) { log << "second"; });
        log << "first done";
    });
    QVERIFY(dispatcher.MenuCommand(20313, QString(), QString()));
    QVERIFY(dispatcher.MenuCommand(20313, QString(), QString()));
    QCOMPARE(log, QStringList({"first", "first done", "second"}));
}

// ---- the state rules ------------------------------------------------------------------

namespace
{

CommandStateInput scenario(const QString &name)
{
    // A default CommandStateInput stands for no open documents; every other scenario opens one
    // first.
    CommandStateInput in;
    if (name == "none")
        return in;
    in.documentsOpen = true;
    // The page comes from the name's prefix and extras from words it contains; e.g. "code sel" is
    // the code view with a selection and no undo, and "visual img positioned" has a positioned img
    // selected.
    if (name.startsWith("code")) {
        in.page = ViewPage::Code;
        in.inCodeView = true;
        in.hasSelection = name.contains("sel");
        in.codeCanUndo = name.contains("undo");
    } else if (name.startsWith("visual")) {
        // The visual editor reports only undo, copy, bold, centre justification and row insertion
        // as possible; its other flags stay false, and the rows for Redo, Cut and Italic expect
        // those off.
        in.page = ViewPage::Visual;
        in.inCodeView = false;
        in.hasSelection = true;
        in.visual.undo = true;
        in.visual.copy = true;
        in.visual.bold = true;
        in.visual.justifyCenter = true;
        in.visual.insertRow = true;
        if (name.contains("img")) {
            in.visualSelectedTag = "img";
            in.visualSelectedHtml = "<img src=\"a.png\">";
            in.visual.moveText = true;
        }
        if (name.contains("para"))
            in.visualSelectedTag = "P";
        if (name.contains("positioned"))
            in.selectedElementPositioned = true;
    } else if (name.startsWith("preview")) {
        // Preview and help set a selection, and preview code undo too, yet their rows expect every
        // edit item off, so the page decides there and not these flags.
        in.page = ViewPage::Preview;
        in.inCodeView = false;
        in.hasSelection = true;
        in.codeCanUndo = true;
    } else if (name.startsWith("help")) {
        in.page = ViewPage::Help;
        in.inCodeView = false;
        in.hasSelection = true;
    }
    return in;
}

} // namespace

void TestCommandTable::commandStates_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("enabled");    // -1 not set, 0 disabled, 1 enabled
    QTest::addColumn<int>("visibility"); // -1 not set, else ItemVisibility

    // row() names each test "scenario item" and stores -1 for a state UpdateCommandStates leaves
    // unset.
    const int unset = -1, off = 0, on = 1;
    const int customizing = int(ItemVisibility::InCustomizing), always = int(ItemVisibility::Always);
    const auto row = [](const char *scenario, const char *item, int enabled, int visibility) {
        QTest::addRow("%s %s", scenario, item) << QString(scenario) << QString(item) << enabled << visibility;
    };

    // Without documents every document-dependent item is disabled.
    const QStringList caseItems{"miStripHTML", "miUppercase", "miLowercase", "miPropercase"};
    // Without documents every listed item is disabled; the four case-changing items are also
    // always visible, while the others leave visibility unset.
    for (const char *item : {"miClose",          "miFileSaveItems", "miSave",
                             "miSaveAs",         "miSaveAll",       "miPrint",
                             "miPrintPreview",   "miPrinterSetup",  "miSaveAsTemplate",
                             "miSaveAsSnippet",  "miUndo",          "miRedo",
                             "miFindNext",       "miCut",           "miCopy",
                             "miPaste",          "miDelete",        "miSelectAll",
                             "miUppercase",      "miLowercase",     "miPropercase",
                             "miStripHTML",      "miToggleGutter",  "miLink",
                             "miTitle",          "miComment",       "miHead",
                             "miBold",           "miFontSize1",     "miTestDefault",
                             "miBrowser3",       "miSpellCheck",    "miDocumentWeight",
                             "miBookmarksClear", "miInsertTextDiv", "miToggleAbsPos",
                             "miMoveText",       "miZindexInc",     "btnSnipInsert",
                             "btnTidyCopy"})
        row("none", item, off, caseItems.contains(QLatin1String(item)) ? always : unset);
    // Visibility without documents: the case items are shown, bookmarks keep theirs.
    row("none", "miCurrentParser", off, unset);
    // miSearchUndoc is off and shown only while customising without a document, but always shown
    // in code view.
    row("none", "miSearchUndoc", off, customizing);

    // Code view.
    row("code", "miUndo", off, unset);
    // Undo and Cut follow the code editor: Undo needs codeCanUndo and Cut a selection, while Paste
    // and Find Next are on either way.
    row("code undo", "miUndo", on, unset);
    row("code", "miCut", off, unset);
    row("code sel", "miCut", on, unset);
    row("code sel", "miSaveAsSnippet", on, unset);
    row("code", "miPaste", on, unset);
    row("code", "miFindNext", on, unset);
    row("code", "miStripHTML", off, always);
    row("code sel", "miUppercase", on, always);
    row("code", "miToggleWordWrap", on, unset);
    row("code", "miComment", on, unset);
    row("code", "miFrameDesigner", on, always);
    row("code", "miSearchUndoc", on, always);
    row("code", "miBookmarkSet", on, always);
    row("code", "miConvertToXHTML", on, unset);
    row("code", "btnTidyCopy", on, unset);
    row("code", "miBold", on, unset);
    row("code", "miFontSize7", on, unset);
    // Font Size +1/-1 and the header sizes act in the code and visual views only: off
    // without a document and on the preview page.
    for (const char *item : {"miFontSizeIncrease", "miFontSizeDecrease", "miH1", "miH6"}) {
        row("none", item, off, unset);
        row("code", item, on, unset);
        row("visual", item, on, unset);
        row("preview", item, off, unset);
    }
    // Layer items are off in code view and the table-editing items are left unset there.
    row("code", "miInsertTextDiv", off, unset);
    row("code", "miTableRowInsert", unset, unset);
    row("code", "miToggleBorders", unset, unset);
    row("code", "miMoveText", off, unset);

    // Visual view: the visual editor answers; the case items disappear.
    row("visual", "miUndo", on, unset);
    row("visual", "miRedo", off, unset);
    row("visual", "miCopy", on, unset);
    row("visual", "miCut", off, unset);
    row("visual", "miDelete", on, unset);
    row("visual", "miPasteTable", on, unset);
    // Case items get no enabled state in visual view and are shown only while customising.
    row("visual", "miUppercase", unset, customizing);
    row("visual", "miStripHTML", unset, customizing);
    row("visual", "miToggleGutter", off, unset);
    row("visual", "miLink", on, unset);
    row("visual", "miComment", off, unset);
    row("visual", "miFrameDesigner", off, customizing);
    row("visual", "miSpellCheck", on, unset);
    row("visual", "miDocumentWeight", on, unset);
    row("visual", "miBookmarkGoto", off, customizing);
    row("visual", "miBold", on, unset);
    row("visual", "miItalic", off, unset);
    row("visual", "miAlignCenter", on, unset);
    row("visual", "miAlignLeft", off, unset);
    row("visual", "miInsertTextDiv", on, unset);
    row("visual", "miTableRowInsert", on, unset);
    row("visual", "miTableColInsert", off, unset);
    row("visual", "miToggleBRs", on, unset);
    // Toggling absolute position needs a positionable element selected: on for img, off for no
    // selection or a P.
    row("visual", "miToggleAbsPos", off, unset);
    row("visual img", "miToggleAbsPos", on, unset);
    row("visual img", "miDragDrop2", on, unset);
    row("visual para", "miToggleAbsPos", off, unset);
    row("visual img", "miMoveText", on, unset);
    row("visual", "miMoveText", off, unset);
    // Changing the z-index also needs the selected element to be positioned already.
    row("visual img", "miZindexInc", off, unset);
    row("visual img positioned", "miZindexDec", on, unset);

    // Preview and help: every edit item off, case items shown again.
    for (const char *item : {"miUndo", "miRedo", "miFindNext", "miCut", "miCopy", "miPaste", "miDelete", "miSelectAll",
                             "miIndent", "miOutdent", "miInsertDateTime", "miPasteTable"}) {
        // Both pages get the same row for every edit item, each expected off.
        row("preview", item, off, unset);
        row("help", item, off, unset);
    }
    row("preview", "miPropercase", off, always);
    row("preview", "miSave", on, unset);
    // Save As Template is off on the preview page but on the help page.
    row("preview", "miSaveAsTemplate", off, unset);
    row("help", "miSaveAsTemplate", on, unset);
    row("preview", "miTestFavorite", on, unset);
    row("preview", "miLink", off, unset);
    row("preview", "miInsertTextDiv", on, unset);
    row("preview", "miCurrentParser", off, customizing);
}

void TestCommandTable::commandStates()
{
    QFETCH(QString, scenario);
    QFETCH(QString, item);
    QFETCH(int, enabled);
    QFETCH(int, visibility);
    const CommandStates states = UpdateCommandStates(::scenario(scenario));
    const ItemState state = states.value(item);
    // Each optional becomes -1 when unset, else its int value, to match the row's columns.
    QCOMPARE(state.enabled.has_value() ? int(*state.enabled) : -1, enabled);
    QCOMPARE(state.visible.has_value() ? int(*state.visible) : -1, visibility);
}

void TestCommandTable::positionableTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("positionable");
    // Upper-case tag names are positionable; matching ignores case but needs the whole name, so DI
    // and an empty tag are not.
    for (const char *tag : {"APPLET", "BUTTON", "DIV", "EMBED", "FIELDSET", "HR", "IFRAME", "IMG", "INPUT", "MARQUEE",
                            "OBJECT", "SELECT", "SPAN", "TABLE", "TEXTAREA"})
        QTest::newRow(tag) << QString(tag) << true;
    QTest::newRow("lower case") << "textarea" << true;
    QTest::newRow("paragraph") << "P" << false;
    QTest::newRow("cell") << "TD" << false;
    QTest::newRow("prefix only") << "DI" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCommandTable::positionableTags()
{
    QFETCH(QString, tag);
    QFETCH(bool, positionable);
    QCOMPARE(isPositionableTag(tag), positionable);
}

TESSALINE_TEST_MAIN(TestCommandTable, QCoreApplication)
#include "tst_commandtable.moc"
