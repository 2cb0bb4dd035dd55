/*
 * Maps the main window's key presses and releases to commands, each with a flag saying whether the
 * focused control is kept from the key. keyDownCommand does the work; keyUpCommand only swallows
 * the releases of keys whose press acted, so the control never sees half of a key.
 * windowKeySequences lists the same combinations for controls with key bindings of their own. The
 * file also holds the two text changes those commands make.
 */
#include "shell/EditorKeys.h"

namespace
{

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

struct Modifiers {
    bool ctrl, shift;
    // "Ctrl alone": Ctrl held and Shift not; Alt is not looked at.
    bool ctrlAlone() const { return ctrl && !shift; }
    bool ctrlShift() const { return ctrl && shift; }
};

Modifiers modifiersOf(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

} // namespace

KeyOutcome keyDownCommand(int key, Qt::KeyboardModifiers modifiers, const KeyContext &context)
{
    const Modifiers m = modifiersOf(modifiers);
    // F3 acts with any modifiers and is not consumed, so the control still sees it.
    if (key == Qt::Key_F3)
        return {KeyCommand::GotoNextSearchResult, false};
    if (m.ctrlShift()) {
        switch (key) {
        case Qt::Key_T:
            // Outside the code view the key passes on untouched and is checked no further.
            if (context.codeView)
                return {KeyCommand::TabsToSpaces, true};
            return {};
        case Qt::Key_F10:
            return {KeyCommand::ToggleDebugPage, true};
        case Qt::Key_F12:
            return {KeyCommand::FlipSwitchSave, true};
        default:
            break;
        }
    }
    // Alt is not tested, so Ctrl+Alt+Space also inserts a non-breaking space.
    if (m.ctrlAlone()) {
        if (isEnter(key))
            return {KeyCommand::Paragraph, true};
        if (key == Qt::Key_Space)
            return {KeyCommand::NonBreakingSpace, true};
        if (key == Qt::Key_Insert)
            return context.copyEnabled ? KeyOutcome{KeyCommand::Copy, true} : KeyOutcome{};
        if (key == Qt::Key_F8)
            return context.codeView ? KeyOutcome{KeyCommand::EscapeSelection, true} : KeyOutcome{};
    }
    // These act as the key goes down: a key's release is not always delivered (an input
    // method may keep it), and the press is taken from the focused control anyway.
    if (key == Qt::Key_F6 && m.ctrlAlone())
        return {KeyCommand::NextDocument, true};
    if (key == Qt::Key_F6 && m.ctrlShift())
        return {KeyCommand::PreviousDocument, true};
    // Shift here includes Ctrl+Shift: Ctrl+Shift+Enter misses the Ctrl+Shift switch and the
    // Ctrl-alone checks, and reaches Break.
    if (m.shift) {
        // The editor control would also act on these keys; the window's item does it once.
        if (isEnter(key))
            return {KeyCommand::Break, true};
        if (key == Qt::Key_Insert)
            return context.pasteEnabled ? KeyOutcome{KeyCommand::Paste, true} : KeyOutcome{};
        if (key == Qt::Key_Delete)
            return context.cutEnabled ? KeyOutcome{KeyCommand::Cut, true} : KeyOutcome{};
    }
    return {};
}

KeyOutcome keyUpCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const Modifiers m = modifiersOf(modifiers);
    // Releases are swallowed only for keys whose press was consumed unconditionally; Ctrl+Insert,
    // Ctrl+F8, Shift+Insert and Shift+Delete releases still reach the control.
    if (m.ctrlAlone() && (isEnter(key) || key == Qt::Key_Space))
        return {KeyCommand::None, true};
    // Their work was done as the key went down.
    if (key == Qt::Key_F6 && (m.ctrlAlone() || m.ctrlShift()))
        return {KeyCommand::None, true};
    if (m.shift && isEnter(key))
        return {KeyCommand::None, true};
    return {};
}

QList<QKeySequence> windowKeySequences()
{
    // Held as int so modifiers and keys combine with | into one key code.
    const int ctrl = Qt::CTRL, shift = Qt::SHIFT;
    QList<QKeySequence> keys{
        QKeySequence(Qt::Key_F3),
        QKeySequence(ctrl | shift | Qt::Key_T),
        QKeySequence(ctrl | shift | Qt::Key_F10),
        QKeySequence(ctrl | shift | Qt::Key_F12),
        QKeySequence(ctrl | Qt::Key_Space),
        QKeySequence(ctrl | Qt::Key_Insert),
        QKeySequence(ctrl | Qt::Key_F8),
        QKeySequence(ctrl | Qt::Key_F6),
        QKeySequence(ctrl | shift | Qt::Key_F6),
    };
    // Return and keypad Enter each with Ctrl, Shift and Ctrl+Shift, matching the Enter checks of
    // both handlers.
    for (const int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        keys << QKeySequence(ctrl | enter) << QKeySequence(shift | enter) << QKeySequence(ctrl | shift | enter);
    }
    // Shift+Insert and Shift+Delete act with or without Ctrl.
    for (const int key : {int(Qt::Key_Insert), int(Qt::Key_Delete)})
        keys << QKeySequence(shift | key) << QKeySequence(ctrl | shift | key);
    return keys;
}

QString TabsToTwoSpaces(const QString &text)
{
    QString result = text;
    // Each tab becomes exactly two spaces wherever it stands; columns are not aligned.
    result.replace(QLatin1Char('\t'), QLatin1String("  "));
    return result;
}

QString EscapeMarkupCharacters(const QString &text)
{
    QString result;
    // A quarter more room covers a few entities; the string grows past that if needed.
    result.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        // One pass over the input, so an entity just written is never scanned again.
        if (c == QLatin1Char('&'))
            result += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            result += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            result += QLatin1String("&gt;");
        else
            result += c;
    }
    return result;
}
