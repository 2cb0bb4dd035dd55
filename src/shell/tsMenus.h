#pragma once
// The command dispatcher and the command states.
//
// Every item click arrives here with the item's code, caption and description. The code's
// range selects the owning group; the owning subsystem registers the handler for each code
// it serves. A code without a registered handler runs nothing and its items stay disabled,
// so nothing pretends to work before its subsystem exists.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QObject;

enum class CommandGroup {
    None,
    File,
    Edit,
    View,
    Insert,
    Format,
    Tools,
    Help,
    ScriptItem,
    FileBrowser,
    Document,
    Design,
    Preview,
};

// The group whose routine a code dispatches to; None outside every range.
CommandGroup commandGroup(int code);
// Which of the item's strings the group's routine receives.
bool groupTakesCaption(CommandGroup group);
bool groupTakesDescription(CommandGroup group);
// Codes after which focus and edit states are left alone (the command opened something
// that keeps the focus, or left the window for a browser or a web page).
bool skipsAfterCommandRefresh(int code);

struct CommandInvocation {
    int code = 0;
    CommandGroup group = CommandGroup::None;
    QString caption;     // empty unless the group takes it
    QString description; // empty unless the group takes it
};

class CommandDispatcher
{
public:
    using Handler = std::function<void(const CommandInvocation &)>;

    // Registration by the subsystem that owns the command. A later registration for a code
    // replaces the earlier one.
    void registerHandler(int code, Handler handler);
    void registerHandler(int firstCode, int lastCode, const Handler &handler);
    void unregisterHandler(int code);
    bool hasHandler(int code) const;

    // The window that owns the message box of a failed command.
    void setMessageOwner(QObject *owner) { m_messageOwner = owner; }
    // After a command (unless skipsAfterCommandRefresh): focus the active editor, refresh
    // the edit states.
    void setAfterCommandHook(std::function<void()> hook) { m_afterCommand = std::move(hook); }
    // After every command: the status-bar document text.
    void setStatusHook(std::function<void()> hook) { m_updateStatus = std::move(hook); }
    // Window-list items are handled by the main window itself, by the item's hint.
    void setWindowListHandler(std::function<void(const QString &hint)> handler) { m_windowList = std::move(handler); }

    // Runs one command: its group's handler inside a barrier that turns any exception into a
    // message box (caption the application's title, text the error's), then the refresh.
    // Returns true when a handler ran to its end.
    bool MenuCommand(int code, const QString &caption, const QString &description);
    // The click handler of every item: reads the item's code and strings.
    void MenuClick(QAction *action);

    // Connects every clicked item of the given actions to MenuClick (items without a click
    // handler and sub-menus are left out).
    void connectActions(const QList<QAction *> &actions, QObject *context);

private:
    QHash<int, Handler> m_handlers;
    QPointer<QObject> m_messageOwner;
    std::function<void()> m_afterCommand;
    std::function<void()> m_updateStatus;
    std::function<void(const QString &)> m_windowList;
};

// Does nothing; kept for a caller that needs a routine to pass.
inline void NoOperation() {}

// ---- Command states -------------------------------------------------------------------

enum class ViewPage { Code, Visual, Preview, Help };

// What the state rules look at, gathered afresh by the main window on each call.
struct CommandStateInput {
    bool documentsOpen = false; // at least one document
    ViewPage page = ViewPage::Code;
    bool hasSelection = false; // the active view has a selection
    bool inCodeView = true;    // the active document is shown in the code view
    bool codeCanUndo = false;
    bool codeCanRedo = false;

    // The visual editor's answers to "is this command available now".
    struct Visual {
        bool undo = false, redo = false, copy = false, cut = false, paste = false;
        bool indent = false, outdent = false;
        bool font = false, fontSize = false;
        bool bold = false, italic = false, underline = false;
        bool justifyLeft = false, justifyCenter = false, justifyRight = false, justifyFull = false;
        bool paragraph = false, lineBreak = false;
        bool insertColumn = false, insertRow = false, deleteColumns = false, deleteRows = false;
        bool mergeCells = false, splitCell = false;
        bool moveText = false; // the positioned-text command of its HTML command group
    } visual;
    QString visualSelectedHtml; // selected markup in the visual editor
    QString visualSelectedTag;  // tag name of the visual editor's selected element
    bool selectedElementPositioned = false;
};

enum class ItemVisibility { Never, InCustomizing, Always };

struct ItemState {
    std::optional<bool> enabled;
    std::optional<ItemVisibility> visible;
};

// Item name -> the state the rules set. Items not named keep their state.
using CommandStates = QHash<QString, ItemState>;

// The element tags that can be made absolutely positioned.
bool isPositionableTag(const QString &tagName);

void UpdateFileStates(const CommandStateInput &in, CommandStates &out);
void UpdateEditStates(const CommandStateInput &in, CommandStates &out);
void UpdateViewStates(const CommandStateInput &in, CommandStates &out);
void UpdateInsertStates(const CommandStateInput &in, CommandStates &out);
void UpdateFormatStates(const CommandStateInput &in, CommandStates &out);
void UpdateToolStates(const CommandStateInput &in, CommandStates &out);
void UpdateDocumentStates(const CommandStateInput &in, CommandStates &out);
void UpdateDesignStates(const CommandStateInput &in, CommandStates &out);
// All eight, in that order; a later rule for the same item wins.
CommandStates UpdateCommandStates(const CommandStateInput &in);

// Set on a window button that has no work yet; the page that connects it clears it.
inline constexpr char InertButtonProperty[] = "inert";

// Writes states onto the window's items (actions and buttons found by objectName). An item
// whose code has no registered handler stays disabled whatever the rule says, as does a
// button marked with InertButtonProperty; "visible while customising" shows only when
// customising is true.
void applyCommandStates(QObject *window, const CommandStates &states, const CommandDispatcher &dispatcher,
                        bool customizing = false);
// Enables exactly the table's items that can run: call once the bars are built and again
// whenever handlers are registered; the state rules then narrow it further. Items made at
// run time ask itemCanRun when they are made.
void enableRunnableItems(QObject *window, const CommandDispatcher &dispatcher);
// Whether an item may be enabled at all: sub-menus can always open; a command item needs a
// registered handler for its code (and a click handler).
bool itemCanRun(const QAction *action, const CommandDispatcher &dispatcher);
