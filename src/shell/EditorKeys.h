#pragma once
// The main window's own keys: what a key press or release does before the focused
// control sees it, and the two text changes the keys make in the code view.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <Qt>

enum class KeyCommand {
    None,
    GotoNextSearchResult,
    TabsToSpaces, // in the selection, else in the whole text
    ToggleDebugPage,
    FlipSwitchSave,
    Paragraph,        // run miParagraph
    NonBreakingSpace, // insert "&nbsp;"
    Copy,             // run miCopy
    EscapeSelection,  // "&", "<" and ">" of the selection as entities
    Paste,            // run miPaste
    Cut,              // run miCut
    Break,            // run miBreak
    NextDocument,
    PreviousDocument,
};

// What the key handler needs to know about the window at the moment of the key.
struct KeyContext {
    bool codeView = false; // the code page is the active view
    bool copyEnabled = false;
    bool pasteEnabled = false;
    bool cutEnabled = false;
};

struct KeyOutcome {
    KeyCommand command = KeyCommand::None;
    bool consume = false; // the focused control never sees the key
    bool operator==(const KeyOutcome &) const = default;
};

KeyOutcome keyDownCommand(int key, Qt::KeyboardModifiers modifiers, const KeyContext &context);
KeyOutcome keyUpCommand(int key, Qt::KeyboardModifiers modifiers);

// Every key combination the two handlers above act on, so that a control with key
// bindings of its own can leave them to the window.
QList<QKeySequence> windowKeySequences();

// Every tab character becomes two spaces.
QString TabsToTwoSpaces(const QString &text);
// "&", "<" and ">" become "&amp;", "&lt;" and "&gt;" ("&" first, so entities made
// here are not escaped twice).
QString EscapeMarkupCharacters(const QString &text);
