// The menus, toolbars and pop-up menus built from the command table on a main window, their
// pictures, and how clicks reach the dispatcher.

#include "TestSupport.h"

#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"
#include "shell/tsMenus.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace
{

// What a menu or bar shows, as component names with "-" for separators.
QStringList itemNames(const QList<QAction *> &actions)
{
    QStringList names;
    // Separators become BarSeparator, so the list compares directly with a layout's items.
    for (const QAction *action : actions)
        names << (action->isSeparator() ? BarSeparator : action->objectName());
    return names;
}

} // namespace

class TestCommandBars : public QObject
{
    Q_OBJECT

private slots:
    // Registers the resource file once, so the ":/icons/commands/" paths used by the picture tests
    // resolve.
    void initTestCase();
    void init();
    void cleanup();

    void menuBarInGivenOrder();
    void everyBarAndMenuAsDescribed();
    void oneActionPerItemSharedByAllPlaces();
    void actionsCarryNameAndCode();
    void toolbarDropDownsOpenAtOnce();
    void everyToolbarButtonHasAPicture();
    void ownPicturesRender();
    void hiddenItemsKeepWorkingShortcuts();
    void unregisteredCommandsAreDisabledAndInert();
    void registeredCommandRunsFromItsItem();
    void statesNeverEnableACommandWithoutHandler();
    void fileNameWithAmpersandShowsLiterally();
    void windowListItemGoesToTheWindow();
    void failingCommandShowsMessageAndWindowGoesOn();

private:
    std::unique_ptr<QMainWindow> m_window;
    CommandBars m_bars;
};

void TestCommandBars::initTestCase()
{
    Q_INIT_RESOURCE(resources);
}

void TestCommandBars::init()
{
    // Each test gets a fresh window and fresh bars, so actions enabled or added by one test never
    // reach the next.
    m_window = std::make_unique<QMainWindow>();
    m_bars = CommandBars::build(m_window.get());
}

void TestCommandBars::cleanup()
{
    // m_bars is emptied before the window it was built on is destroyed.
    m_bars = CommandBars();
    m_window.reset();
}

void TestCommandBars::menuBarInGivenOrder()
{
    QVERIFY(m_bars.menuBar);
    // The built menu bar is the one installed on the window.
    QCOMPARE(m_window->menuBar(), m_bars.menuBar);
    QStringList titles;
    for (const QAction *action : m_bars.menuBar->actions())
        titles << action->text();
    QCOMPARE(titles,
             QStringList({"&File", "&Edit", "&View", "&Document", "&Insert", "F&ormat", "&Tools", "&Window", "&Help"}));
    QStringList toolBars;
    for (const QToolBar *bar : m_bars.toolBars)
        toolBars << bar->windowTitle();
    QCOMPARE(toolBars, QStringList({"MainToolbar", "Designer", "HTML", "Preview"}));
    // All four toolbars sit in the top area of the window.
    for (QToolBar *bar : m_bars.toolBars)
        QCOMPARE(m_window->toolBarArea(bar), Qt::TopToolBarArea);
}

void TestCommandBars::everyBarAndMenuAsDescribed()
{
    for (const BarLayout &layout : barLayouts()) {
        // The menu bar is skipped here; its titles and their order are checked in
        // menuBarInGivenOrder.
        if (layout.kind == BarKind::MenuBar)
            continue;
        QToolBar *bar = m_bars.toolBar(layout.name);
        QVERIFY2(bar, qPrintable(layout.name));
        QCOMPARE(itemNames(bar->actions()), layout.items);
    }
    // Sub-menus and pop-up menus are both looked up by name through m_bars.menu and compared item
    // by item with their layout.
    for (const QList<BarLayout> *list : {&subMenuLayouts(), &popupMenuLayouts()}) {
        for (const BarLayout &layout : *list) {
            QMenu *menu = m_bars.menu(layout.name);
            QVERIFY2(menu, qPrintable(layout.name));
            QCOMPARE(itemNames(menu->actions()), layout.items);
        }
    }
    // Spot check straight from the description: the Format menu with its groups.
    QCOMPARE(itemNames(m_bars.menu("mnuFormat")->actions()), QStringList({"miFontItems",
                                                                          "-",
                                                                          "miBold",
                                                                          "miItalic",
                                                                          "miUnderLine",
                                                                          "miStrikethru",
                                                                          "miStrong",
                                                                          "miEmphasis",
                                                                          "-",
                                                                          "miAlignLeft",
                                                                          "miAlignCenter",
                                                                          "miAlignRight",
                                                                          "miAlignJustify",
                                                                          "-",
                                                                          "miIndent",
                                                                          "miOutdent",
                                                                          "-",
                                                                          "miParagraph",
                                                                          "miBreak",
                                                                          "-",
                                                                          "miSub",
                                                                          "misuper",
                                                                          "miPreformatted"}));
    QCOMPARE(
        itemNames(m_bars.toolBar("Preview")->actions()),
        QStringList({"miPreviewBack", "miPreviewForward", "miPreviewStop", "miPreviewRefresh", "miTestInBrowsers2"}));
    QCOMPARE(itemNames(m_bars.menu("pumFilesTab")->actions()), QStringList({"miFTClose"}));
    // Run-time filled sub-menus start with only their fixed part.
    QCOMPARE(itemNames(m_bars.menu("miUploadToServer")->actions()), QStringList({"miServerConfig"}));
    // Recent files and the window list are filled at run time, so both start empty.
    QVERIFY(m_bars.menu("miRecentFiles")->actions().isEmpty());
    QVERIFY(m_bars.menu("mnuWindow")->actions().isEmpty());
}

void TestCommandBars::oneActionPerItemSharedByAllPlaces()
{
    // A single QAction serves every place a command appears: the Edit sub-menu, the main toolbar
    // and the editor pop-up all hold this same pointer.
    QAction *cut = m_bars.action("miCut");
    QVERIFY(cut);
    QVERIFY(m_bars.menu("dxBarSubItem2")->actions().contains(cut));
    QVERIFY(m_bars.toolBar("MainToolbar")->actions().contains(cut));
    QVERIFY(m_bars.menu("pumEditor")->actions().contains(cut));
    // A sub-menu item is its menu's own action wherever it appears.
    QAction *fonts = m_bars.action("miFontItems");
    QCOMPARE(fonts, m_bars.menu("miFontItems")->menuAction());
    QVERIFY(m_bars.menu("mnuFormat")->actions().contains(fonts));
    QVERIFY(m_bars.toolBar("HTML")->actions().contains(fonts));
    QVERIFY(m_bars.menu("pumEditor")->actions().contains(fonts));
    // Only one action named miCut exists under the window, so no copy was made for any of the
    // three places.
    QCOMPARE(m_window->findChildren<QAction *>("miCut").size(), 1);
}

void TestCommandBars::actionsCarryNameAndCode()
{
    // Table entries with an empty name get no action and are not counted, so the action map's size
    // must equal the count of named entries.
    int named = 0;
    for (const CommandDef &def : commandTable()) {
        if (def.name[0] == '\0')
            continue;
        ++named;
        QAction *action = m_bars.action(QString::fromLatin1(def.name));
        QVERIFY2(action, def.name);
        QCOMPARE(action->objectName(), QString::fromLatin1(def.name));
        QCOMPARE(action->data().toInt(), def.code);
        QCOMPARE(commandCode(action), def.code);
        QCOMPARE(action->text(), QString::fromUtf8(def.caption));
        QCOMPARE(action->isCheckable(), def.has(CommandFlag::Checkable));
        // A hidden item with keys stays visible to Qt, which would otherwise switch its
        // keys off (it is in no menu or bar).
        if (def.has(CommandFlag::Hidden) && def.shortcut[0] == '\0')
            QVERIFY2(!action->isVisible(), def.name);
    }
    QCOMPARE(m_bars.actions.size(), named);
    // Two actions share code 22010, so actionsForCode returns a list, not one action.
    QCOMPARE(m_bars.actionsForCode(22010).size(), 2);
}

void TestCommandBars::toolbarDropDownsOpenAtOnce()
{
    QToolBar *main = m_bars.toolBar("MainToolbar");
    // The toolbar button for a sub-menu item opens its menu at the first click (InstantPopup),
    // while a plain command such as Undo gets no menu.
    auto *newItems = qobject_cast<QToolButton *>(main->widgetForAction(m_bars.action("miFileNewItems")));
    QVERIFY(newItems);
    QCOMPARE(newItems->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(newItems->defaultAction()->menu(), m_bars.menu("miFileNewItems"));
    auto *undo = qobject_cast<QToolButton *>(main->widgetForAction(m_bars.action("miUndo")));
    QVERIFY(undo);
    QVERIFY(!undo->menu());
}

void TestCommandBars::everyToolbarButtonHasAPicture()
{
    // Each toolbar item needs an icon that gives a 24×24 pixmap and a named SVG in the resources.
    for (QToolBar *bar : m_bars.toolBars) {
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY2(!action->icon().isNull(), qPrintable(bar->objectName() + ": " + action->objectName()));
            QVERIFY2(!action->icon().pixmap(24, 24).isNull(), qPrintable(action->objectName()));
            // Our own drawing exists for each, so a desktop without an icon theme still shows one.
            const CommandDef *def = findCommand(action->objectName());
            QVERIFY(def);
            QVERIFY2(def->iconFile[0] != '\0', def->name);
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/commands/%1.svg").arg(QLatin1String(def->iconFile))),
                     def->iconFile);
        }
    }
}

void TestCommandBars::ownPicturesRender()
{
    // A set, because several commands can share one picture file; each distinct file is rendered
    // once, and the table names more than 40 of them.
    QSet<QString> files;
    for (const CommandDef &def : commandTable())
        if (def.iconFile[0] != '\0')
            files.insert(QString::fromLatin1(def.iconFile));
    QVERIFY(files.size() > 40);
    for (const QString &file : files) {
        QSvgRenderer renderer(QStringLiteral(":/icons/commands/%1.svg").arg(file));
        QVERIFY2(renderer.isValid(), qPrintable(file));
        QCOMPARE(renderer.defaultSize(), QSize(24, 24));
        // Filled transparent so that only pixels the SVG draws have a non-zero alpha; the check
        // then requires more than 20 of the 576 pixels drawn and fewer than all of them.
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        // Something is drawn, and it is a picture, not a filled square.
        QVERIFY2(drawn > 20 && drawn < 24 * 24, qPrintable(file));
    }
}

void TestCommandBars::hiddenItemsKeepWorkingShortcuts()
{
    // miNew is a hidden item with a shortcut: in no menu or bar, yet attached only to the window
    // and visible, so Ctrl+N still fires it.
    QAction *newDoc = m_bars.action("miNew");
    QVERIFY(newDoc);
    // Visible to Qt (an invisible action's keys are off), enabled once it can run, and
    // still shown by no menu or bar.
    QVERIFY(newDoc->isVisible());
    QCOMPARE(newDoc->associatedObjects(), QList<QObject *>{m_window.get()});
    QCOMPARE(newDoc->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Attached to the window, so the shortcut works though no menu shows the item.
    QVERIFY(m_window->actions().contains(newDoc));
    // miParagraph answers to both Ctrl+Return and Ctrl+Enter.
    QCOMPARE(m_bars.action("miParagraph")->shortcuts(),
             QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}));
}

void TestCommandBars::unregisteredCommandsAreDisabledAndInert()
{
    // No handler is registered: enableRunnableItems disables every command action but leaves
    // sub-menu actions enabled so their menus still open, and triggering miOpen runs nothing, so
    // the status hook is never called.
    CommandDispatcher dispatcher;
    int status = 0;
    dispatcher.setStatusHook([&] { ++status; });
    dispatcher.connectActions(m_bars.actions.values(), m_window.get());
    enableRunnableItems(m_window.get(), dispatcher);

    for (QAction *action : std::as_const(m_bars.actions)) {
        if (action->menu())
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        else
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    }
    m_bars.action("miOpen")->trigger();
    QCOMPARE(status, 0);
}

void TestCommandBars::registeredCommandRunsFromItsItem()
{
    CommandDispatcher dispatcher;
    QList<CommandInvocation> calls;
    // Only code 20103 has a handler, so miOpen is enabled while miSave stays off; the call carries
    // miOpen's code and caption, and the after-command hook runs once per command run.
    dispatcher.registerHandler(20103, [&](const CommandInvocation &call) { calls.append(call); });
    int refreshed = 0;
    dispatcher.setAfterCommandHook([&] { ++refreshed; });
    dispatcher.connectActions(m_bars.actions.values(), m_window.get());
    enableRunnableItems(m_window.get(), dispatcher);

    QVERIFY(m_bars.action("miOpen")->isEnabled());
    QVERIFY(!m_bars.action("miSave")->isEnabled());
    m_bars.action("miOpen")->trigger();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].code, 20103);
    QCOMPARE(calls[0].caption, QStringLiteral("&Open..."));
    QCOMPARE(refreshed, 1);

    // An item without a click handler never reaches the dispatcher, even with a handler.
    dispatcher.registerHandler(20708, [&](const CommandInvocation &call) { calls.append(call); });
    enableRunnableItems(m_window.get(), dispatcher);
    QVERIFY(!m_bars.action("mi20708")->isEnabled());
    // Forced on by hand, the item still does not reach the new 20708 handler, so calls stays at 1.
    m_bars.action("mi20708")->setEnabled(true);
    m_bars.action("mi20708")->trigger();
    QCOMPARE(calls.size(), 1);
}

void TestCommandBars::statesNeverEnableACommandWithoutHandler()
{
    // A plain push button named for a command, parented to the window, so the state rules reach it
    // as well as the actions.
    auto *snippetButton = new QPushButton(m_window.get());
    snippetButton->setObjectName("btnSnipInsert");
    CommandDispatcher dispatcher;
    dispatcher.registerHandler(20102, [](const CommandInvocation &) {});
    enableRunnableItems(m_window.get(), dispatcher);

    CommandStateInput in;
    in.documentsOpen = true;
    in.page = ViewPage::Visual;
    in.inCodeView = false;
    // An item ends up enabled only when the state rule allows it and the dispatcher has a handler
    // for its code.
    applyCommandStates(m_window.get(), UpdateCommandStates(in), dispatcher);
    QVERIFY(m_bars.action("miClose")->isEnabled()); // rule on, handler registered
    QVERIFY(!m_bars.action("miSave")->isEnabled()); // rule on, no handler yet
    QVERIFY(snippetButton->isEnabled());            // plain buttons follow the rule
    QVERIFY(!m_bars.action("miUppercase")->isVisible());
    QVERIFY(!m_bars.action("miFontItems")->isEnabled()); // the visual editor reports no font command

    // With customizing set, items that states hide, such as miUppercase, are shown.
    applyCommandStates(m_window.get(), UpdateCommandStates(in), dispatcher, /*customizing=*/true);
    QVERIFY(m_bars.action("miUppercase")->isVisible());

    // Back in the code view the case items reappear.
    in.page = ViewPage::Code;
    in.inCodeView = true;
    applyCommandStates(m_window.get(), UpdateCommandStates(in), dispatcher);
    QVERIFY(m_bars.action("miUppercase")->isVisible());
    QVERIFY(snippetButton->isEnabled());

    // With no documents open, the Close rule turns off both the action and the snippet button.
    in.documentsOpen = false;
    applyCommandStates(m_window.get(), UpdateCommandStates(in), dispatcher);
    QVERIFY(!m_bars.action("miClose")->isEnabled());
    QVERIFY(!snippetButton->isEnabled());
}

void TestCommandBars::fileNameWithAmpersandShowsLiterally()
{
    CommandDispatcher dispatcher;
    QStringList opened;
    dispatcher.registerHandler(CommandCode::RecentFileItem,
                               [&](const CommandInvocation &call) { opened << call.caption; });
    // The raw file name is the caption handed to the handler, while the escaped form is what the
    // menu shows, so neither "&" becomes an accelerator.
    const QString fileName = QStringLiteral("/home/ann/R&D/plan & budget.html");
    auto *recent = new QAction(m_bars.menu("miRecentFiles"));
    recent->setData(CommandCode::RecentFileItem);
    setCommandCaption(recent, fileName, escapeMenuText(fileName));
    setCommandDescription(recent, fileName);
    setCommandHint(recent, fileName);
    m_bars.menu("miRecentFiles")->addAction(recent);
    dispatcher.connectActions({recent}, m_window.get());

    // itemCanRun depends on the dispatcher: true with the RecentFileItem handler, false with an
    // empty dispatcher.
    QVERIFY(itemCanRun(recent, dispatcher));
    QVERIFY(!itemCanRun(recent, CommandDispatcher()));

    // Shown as the plain name: no accelerator taken from the "&" of the name.
    QCOMPARE(QKeySequence::mnemonic(recent->text()), QKeySequence());
    QCOMPARE(recent->iconText(), fileName);
    recent->trigger();
    QCOMPARE(opened, QStringList({fileName}));
}

void TestCommandBars::windowListItemGoesToTheWindow()
{
    CommandDispatcher dispatcher;
    QStringList activated;
    int status = 0;
    // Window-list entries go to the window-list handler with their hint, not through the command
    // handlers, so the status hook stays at 0.
    dispatcher.setWindowListHandler([&](const QString &hint) { activated << hint; });
    dispatcher.setStatusHook([&] { ++status; });
    auto *entry = new QAction(m_bars.menu("mnuWindow"));
    entry->setData(CommandCode::WindowListItem);
    setCommandCaption(entry, "&1 /w/a&b.html", "&1 " + escapeMenuText("/w/a&b.html"));
    setCommandHint(entry, "/w/a&b.html");
    dispatcher.connectActions({entry}, m_window.get());
    // Only the leading "&1 " stays unescaped, giving Alt+1 as the entry's mnemonic while the "&"
    // in the path is shown literally.
    QCOMPARE(QKeySequence::mnemonic(entry->text()), QKeySequence(Qt::ALT | Qt::Key_1));
    entry->trigger();
    QCOMPARE(activated, QStringList({"/w/a&b.html"}));
    QCOMPARE(status, 0); // handled by the window, not dispatched
}

void TestCommandBars::failingCommandShowsMessageAndWindowGoesOn()
{
    // ScriptedPrompts records messages instead of showing them; ScopedPrompts installs it for this
    // test's scope.
    ScriptedPrompts scripted;
    ScopedPrompts installed(&scripted);
    CommandDispatcher dispatcher;
    dispatcher.setMessageOwner(m_window.get());
    int saved = 0;
    // The handler throws only on its first run; the dispatcher turns the exception into one
    // message owned by the window, and the second run succeeds without a new message.
    dispatcher.registerHandler(20104, [&](const CommandInvocation &) {
        ++saved;
        if (saved == 1)
            throw std::runtime_error("Cannot create file");
    });
    dispatcher.connectActions(m_bars.actions.values(), m_window.get());
    enableRunnableItems(m_window.get(), dispatcher);

    m_bars.action("miSave")->trigger();
    QCOMPARE(scripted.messages().size(), 1);
    QCOMPARE(scripted.messages().first().text, QStringLiteral("Cannot create file"));
    QCOMPARE(scripted.messages().first().owner.data(), m_window.get());
    m_bars.action("miSave")->trigger();
    QCOMPARE(saved, 2);
    QCOMPARE(scripted.messages().size(), 1);
}

TESSALINE_TEST_MAIN(TestCommandBars, QApplication)
#include "tst_commandbars.moc"
