// The main window's own key table and the two text changes its keys make.

#include "TestSupport.h"

#include "shell/EditorKeys.h"

// Registers KeyCommand with Qt's meta-type system, so the data tables below can hold it in a
// column and QFETCH can read it back out.
Q_DECLARE_METATYPE(KeyCommand)

class TestEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    // Each *_data slot fills a table, and QTest runs the slot of the same name once per row of
    // that table.
    void keyDown_data();
    void keyDown();
    void keyUp_data();
    void keyUp();
    void escapeMarkup_data();
    void escapeMarkup();
    void tabsToSpaces();
};

namespace
{

// Short names for the modifier sets, so each table row fits on one line.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
// Lets a row add Alt to Ctrl and show that the extra modifier does not change the outcome.
constexpr Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

} // namespace

void TestEditorKeys::keyDown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // True when the code view is the active view; only some commands in the table depend on it.
    QTest::addColumn<bool>("codeView");
    // One flag per row; keyDown copies it into all three clipboard fields of KeyContext, so no row
    // can enable one clipboard item while disabling another.
    QTest::addColumn<bool>("clipboardItemsEnabled");
    QTest::addColumn<KeyCommand>("command");
    QTest::addColumn<bool>("consume");

    // F3 gives the search command whatever the modifiers, view or clipboard state, and it is the
    // only command here that leaves the key unconsumed.
    QTest::newRow("F3") << int(Qt::Key_F3) << None << true << true << KeyCommand::GotoNextSearchResult << false;
    QTest::newRow("F3 with modifiers") << int(Qt::Key_F3) << CtrlShift << false << false
                                       << KeyCommand::GotoNextSearchResult << false;
    // Ctrl+Shift+T acts only in the code view; the next two rows show that another view, or Ctrl
    // without Shift, gives no command.
    QTest::newRow("Ctrl+Shift+T code") << int(Qt::Key_T) << CtrlShift << true << true << KeyCommand::TabsToSpaces
                                       << true;
    QTest::newRow("Ctrl+Shift+T other view")
        << int(Qt::Key_T) << CtrlShift << false << true << KeyCommand::None << false;
    QTest::newRow("Ctrl+T") << int(Qt::Key_T) << Ctrl << true << true << KeyCommand::None << false;
    // F10 needs both Ctrl and Shift, and it ignores the view and clipboard flags.
    QTest::newRow("Ctrl+Shift+F10") << int(Qt::Key_F10) << CtrlShift << false << false << KeyCommand::ToggleDebugPage
                                    << true;
    QTest::newRow("Ctrl+F10") << int(Qt::Key_F10) << Ctrl << false << false << KeyCommand::None << false;
    QTest::newRow("Ctrl+Shift+F12") << int(Qt::Key_F12) << CtrlShift << false << false << KeyCommand::FlipSwitchSave
                                    << true;
    // Return and keypad Enter are treated alike; with Ctrl alone, or Ctrl plus Alt, they give
    // Paragraph.
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Ctrl << true << true << KeyCommand::Paragraph << true;
    QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << Ctrl << true << true << KeyCommand::Paragraph << true;
    QTest::newRow("Ctrl+Alt+Return is still Ctrl alone")
        << int(Qt::Key_Return) << CtrlAlt << true << true << KeyCommand::Paragraph << true;
    // Acts even with every clipboard item disabled and outside the code view.
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << Ctrl << false << false << KeyCommand::NonBreakingSpace << true;
    // Copy depends on the clipboard flag; when it is disabled the key gives None and is not
    // consumed, so it reaches the control unchanged.
    QTest::newRow("Ctrl+Insert enabled") << int(Qt::Key_Insert) << Ctrl << true << true << KeyCommand::Copy << true;
    QTest::newRow("Ctrl+Insert disabled") << int(Qt::Key_Insert) << Ctrl << true << false << KeyCommand::None << false;
    // Like Ctrl+Shift+T, escaping the selection is offered only in the code view.
    QTest::newRow("Ctrl+F8 code") << int(Qt::Key_F8) << Ctrl << true << true << KeyCommand::EscapeSelection << true;
    QTest::newRow("Ctrl+F8 other view") << int(Qt::Key_F8) << Ctrl << false << true << KeyCommand::None << false;
    // Shift decides it: Ctrl+Shift+Return gives Break, not Paragraph, and Shift+Enter gives Break
    // outside the code view too.
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Shift << true << true << KeyCommand::Break << true;
    QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return) << CtrlShift << true << true << KeyCommand::Break << true;
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << Shift << false << true << KeyCommand::Break << true;
    // Adding Shift to Ctrl+F6 reverses the direction; F6 without Ctrl does nothing.
    QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << Ctrl << true << true << KeyCommand::NextDocument << true;
    QTest::newRow("Ctrl+Shift+F6") << int(Qt::Key_F6) << CtrlShift << false << false << KeyCommand::PreviousDocument
                                   << true;
    QTest::newRow("F6") << int(Qt::Key_F6) << None << true << true << KeyCommand::None << false;
    // Paste is reached with Shift whether or not Ctrl is also held, and it needs the clipboard
    // flag.
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << Shift << true << true << KeyCommand::Paste << true;
    QTest::newRow("Ctrl+Shift+Insert") << int(Qt::Key_Insert) << CtrlShift << true << true << KeyCommand::Paste << true;
    QTest::newRow("Shift+Insert disabled")
        << int(Qt::Key_Insert) << Shift << true << false << KeyCommand::None << false;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << Shift << true << true << KeyCommand::Cut << true;
    // Keys outside the table give None and are never consumed.
    QTest::newRow("plain Return") << int(Qt::Key_Return) << None << true << true << KeyCommand::None << false;
    QTest::newRow("plain letter") << int(Qt::Key_A) << None << true << true << KeyCommand::None << false;
}

void TestEditorKeys::keyDown()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, codeView);
    QFETCH(bool, clipboardItemsEnabled);
    QFETCH(KeyCommand, command);
    QFETCH(bool, consume);
    // Aggregate initialisation fills the fields in declaration order: the view flag first, then
    // the same clipboard flag three times.
    const KeyContext context{codeView, clipboardItemsEnabled, clipboardItemsEnabled, clipboardItemsEnabled};
    const KeyOutcome outcome = keyDownCommand(key, modifiers, context);
    QCOMPARE(outcome.command, command);
    QCOMPARE(outcome.consume, consume);
}

// Key releases take no view or clipboard context; they decide only whether the release is held
// back from the control.
void TestEditorKeys::keyUp_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<KeyCommand>("command");
    QTest::addColumn<bool>("consume");

    // These keys were already acted on when pressed, so their release carries no command but is
    // still consumed.
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Ctrl << KeyCommand::None << true;
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << Ctrl << KeyCommand::None << true;
    // Acted on as the key went down; the release is only kept from the control.
    QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << Ctrl << KeyCommand::None << true;
    QTest::newRow("Ctrl+Shift+F6") << int(Qt::Key_F6) << CtrlShift << KeyCommand::None << true;
    // F6 did nothing on the way down, so its release is not consumed either.
    QTest::newRow("F6") << int(Qt::Key_F6) << None << KeyCommand::None << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Shift << KeyCommand::None << true;
    QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return) << CtrlShift << KeyCommand::None << true;
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << Shift << KeyCommand::None << true;
}

void TestEditorKeys::keyUp()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(KeyCommand, command);
    QFETCH(bool, consume);
    const KeyOutcome outcome = keyUpCommand(key, modifiers);
    QCOMPARE(outcome.command, command);
    QCOMPARE(outcome.consume, consume);
}

void TestEditorKeys::escapeMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tag") << "a<b>c"
                         << "a&lt;b&gt;c";
    // The output shows the ampersand became &amp; while the new &lt; was left alone, so & must be
    // replaced before < and > are.
    QTest::newRow("ampersand first") << "Tom & Jerry <3"
                                     << "Tom &amp; Jerry &lt;3";
    // Existing entities are not recognised; their ampersand is escaped like any other.
    QTest::newRow("existing entity escaped once") << "&lt;"
                                                  << "&amp;lt;";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("nothing to do") << "plain text"
                                   << "plain text";
}

void TestEditorKeys::escapeMarkup()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(EscapeMarkupCharacters(text), expected);
}

void TestEditorKeys::tabsToSpaces()
{
    // Each tab becomes exactly two spaces with no column alignment: the two tabs after "a" give
    // four spaces, and CR LF is left as it is.
    QCOMPARE(TabsToTwoSpaces(QStringLiteral("\ta\t\tb\r\n\t")), QStringLiteral("  a    b\r\n  "));
    QCOMPARE(TabsToTwoSpaces(QStringLiteral("none")), QStringLiteral("none"));
}

TESSALINE_TEST_MAIN(TestEditorKeys, QCoreApplication)
#include "tst_editorkeys.moc"
