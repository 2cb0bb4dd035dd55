/*
 * Routes menu commands to registered handlers and works out which actions and buttons are enabled
 * or visible. A command code maps to a group through fixed code ranges. CommandDispatcher runs the
 * handler for a code, passing the caption and description only for groups that take them. It shows
 * any exception as an error message, then runs the refresh hooks. The Update*States functions fill
 * one CommandStates map from a CommandStateInput snapshot, and applyCommandStates pushes that map
 * onto a window's actions and named buttons, enabling an action only when it can run.
 */
#include "shell/tsMenus.h"

#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"
#include "shell/tsEditorConst.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>

#include <exception>

namespace CC = CommandCode;

// The ranges are scanned in table order and the first one containing the code wins. A code in no
// range gives None, which both hasHandler and MenuCommand treat as not runnable.
CommandGroup commandGroup(int code)
{
    struct Range {
        int first, last;
        CommandGroup group;
    };
    // Both bounds are inclusive.
    static constexpr Range ranges[] = {
        {CC::FileFirst, CC::FileLast, CommandGroup::File},
        {CC::EditFirst, CC::EditLast, CommandGroup::Edit},
        {CC::ViewFirst, CC::ViewLast, CommandGroup::View},
        {CC::InsertFirst, CC::InsertLast, CommandGroup::Insert},
        {CC::FormatFirst, CC::FormatLast, CommandGroup::Format},
        {CC::ToolsFirst, CC::ToolsLast, CommandGroup::Tools},
        {CC::HelpFirst, CC::HelpLast, CommandGroup::Help},
        {CC::ScriptItemFirst, CC::ScriptItemLast, CommandGroup::ScriptItem},
        {CC::FileBrowserFirst, CC::FileBrowserLast, CommandGroup::FileBrowser},
        {CC::DocumentFirst, CC::DocumentLast, CommandGroup::Document},
        {CC::DesignFirst, CC::DesignLast, CommandGroup::Design},
        {CC::PreviewFirst, CC::PreviewLast, CommandGroup::Preview},
    };
    for (const Range &range : ranges)
        if (code >= range.first && code <= range.last)
            return range.group;
    return CommandGroup::None;
}

// Only these groups receive the action's caption; for the others the invocation's caption stays
// empty.
bool groupTakesCaption(CommandGroup group)
{
    switch (group) {
    case CommandGroup::File:
    case CommandGroup::Edit:
    case CommandGroup::Tools:
    case CommandGroup::FileBrowser:
    case CommandGroup::Document:
        return true;
    default:
        return false;
    }
}

// Tools, FileBrowser and Document get both texts, Insert gets only the description, and File and
// Edit get only the caption.
bool groupTakesDescription(CommandGroup group)
{
    switch (group) {
    case CommandGroup::Insert:
    case CommandGroup::Tools:
    case CommandGroup::FileBrowser:
    case CommandGroup::Document:
        return true;
    default:
        return false;
    }
}

// For these codes MenuCommand skips the after-command hook, although the status update still runs.
// Every Help-group code skips it as well.
bool skipsAfterCommandRefresh(int code)
{
    switch (code) {
    case CC::PrintPreview:
    case 20230:
    case 20231:
    case CC::DhtmlWindowDesigner:
    case CC::TestFavoriteBrowser:
    case CC::TestDefaultBrowser:
        return true;
    default:
        return code >= CC::HelpFirst && code <= CC::HelpLast;
    }
}

// insert replaces any handler already registered for the code.
void CommandDispatcher::registerHandler(int code, Handler handler)
{
    m_handlers.insert(code, std::move(handler));
}

// Registers one copy of the handler for each code from firstCode to lastCode inclusive. A range
// with lastCode below firstCode registers nothing.
void CommandDispatcher::registerHandler(int firstCode, int lastCode, const Handler &handler)
{
    for (int code = firstCode; code <= lastCode; ++code)
        m_handlers.insert(code, handler);
}

void CommandDispatcher::unregisterHandler(int code)
{
    m_handlers.remove(code);
}

// A handler registered for a code outside every group is reported as absent, matching MenuCommand,
// which never runs it.
bool CommandDispatcher::hasHandler(int code) const
{
    return commandGroup(code) != CommandGroup::None && m_handlers.contains(code);
}

namespace
{

// The exception is rethrown to recover its text. A std::exception with a non-empty what() gives
// that text, decoded as UTF-8. Any other exception, or an empty text, gives the generic message.
QString unexpectedErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        if (!text.isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("An unexpected error occurred.");
}

} // namespace

bool CommandDispatcher::MenuCommand(int code, const QString &caption, const QString &description)
{
    // The one place where an exception from any command stops: it becomes a message and
    // the program goes on with the refresh.
    const auto guarded = [this](const std::function<void()> &step) {
        try {
            step();
            return true;
        } catch (...) {
            const QString text = unexpectedErrorText(std::current_exception());
            prompts().message(ApplicationTitle(), text, PromptIcon::Error, PromptButtons::Ok, m_messageOwner.data());
            return false;
        }
    };

    // ran stays false when there is no handler, when the handler is an empty function, or when it
    // threw.
    bool ran = false;
    const CommandGroup group = commandGroup(code);
    const auto handler = m_handlers.constFind(code);
    if (group != CommandGroup::None && handler != m_handlers.constEnd() && *handler) {
        CommandInvocation invocation;
        invocation.code = code;
        invocation.group = group;
        // For example, an Edit command receives its caption with an empty description, while an
        // Insert command receives only its description.
        if (groupTakesCaption(group))
            invocation.caption = caption;
        if (groupTakesDescription(group))
            invocation.description = description;
        const Handler run = *handler; // the handler may re-register itself while it runs
        ran = guarded([&] { run(invocation); });
    }

    // The refresh hooks run even when no handler ran or when it threw. Each hook is guarded
    // separately, so a failing after-command hook does not stop the status update.
    if (!skipsAfterCommandRefresh(code) && m_afterCommand)
        guarded(m_afterCommand);
    if (m_updateStatus)
        guarded(m_updateStatus);
    return ran;
}

// Window-list entries bypass MenuCommand: the hint goes straight to m_windowList, so neither
// refresh hook runs for them.
void CommandDispatcher::MenuClick(QAction *action)
{
    if (!action)
        return;
    const int code = commandCode(action);
    // Window-list entries go to m_windowList alone; the entry is dropped when that hook is not
    // set.
    if (code == CC::WindowListItem) {
        if (m_windowList)
            m_windowList(commandHint(action));
        return;
    }
    MenuCommand(code, commandCaption(action), commandDescription(action));
}

void CommandDispatcher::connectActions(const QList<QAction *> &actions, QObject *context)
{
    for (QAction *action : actions) {
        // Submenu parents get no click connection.
        if (!action || action->menu())
            continue;
        const CommandDef *def = findCommand(action->objectName());
        // Items flagged NoClickHandler or SubMenu are skipped, while actions not found in the
        // command table are still connected. Each call adds a new connection, which ends when the
        // context object is destroyed.
        if (def && (def->has(CommandFlag::NoClickHandler) || def->has(CommandFlag::SubMenu)))
            continue;
        QObject::connect(action, &QAction::triggered, context, [this, action] { MenuClick(action); });
    }
}

// ---- Command states -------------------------------------------------------------------

namespace
{

void setEnabled(CommandStates &out, const QString &name, bool enabled)
{
    // operator[] creates the entry when it is absent and sets only the enabled part, leaving any
    // visibility already written untouched.
    out[name].enabled = enabled;
}

void setEnabled(CommandStates &out, std::initializer_list<const char *> names, bool enabled)
{
    for (const char *name : names)
        setEnabled(out, QString::fromLatin1(name), enabled);
}

void setVisible(CommandStates &out, std::initializer_list<const char *> names, ItemVisibility visible)
{
    for (const char *name : names)
        out[QString::fromLatin1(name)].visible = visible;
}

// The conditions of the rules.
struct Conditions {
    // D is true when documents are open; C and V when the code or visual page shows; CV when
    // either shows; S when there is a selection. X is true when a document is open and inCodeView
    // is false.
    bool D, C, V, CV, S, X;
};

Conditions conditions(const CommandStateInput &in)
{
    // Every condition requires D, so with no document open all of them are false.
    Conditions c{};
    c.D = in.documentsOpen;
    c.C = c.D && in.page == ViewPage::Code;
    c.V = c.D && in.page == ViewPage::Visual;
    c.CV = c.C || c.V;
    c.S = c.D && in.hasSelection;
    c.X = c.D && !in.inCodeView;
    return c;
}

} // namespace

bool isPositionableTag(const QString &tagName)
{
    // Matching ignores case, so a selected "img" or "Div" counts as positionable.
    static const char *const tags[] = {"APPLET", "BUTTON",  "DIV",    "EMBED",  "FIELDSET", "HR",    "IFRAME",  "IMG",
                                       "INPUT",  "MARQUEE", "OBJECT", "SELECT", "SPAN",     "TABLE", "TEXTAREA"};
    for (const char *tag : tags)
        if (tagName.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void UpdateFileStates(const CommandStateInput &in, CommandStates &out)
{
    const Conditions c = conditions(in);
    setEnabled(out,
               {"miClose", "miFileSaveItems", "miSave", "miSaveAs", "miSaveAll", "miPrint", "miPrintPreview",
                "miPrinterSetup"},
               c.D);
    // Save As Template needs an open document that is not on the preview page.
    setEnabled(out, {"miSaveAsTemplate"}, c.D && in.page != ViewPage::Preview);
    setEnabled(out, {"miSaveAsSnippet"}, c.S);
}

void UpdateEditStates(const CommandStateInput &in, CommandStates &out)
{
    const Conditions c = conditions(in);
    bool D = c.D;
    bool S = c.S;
    // On the code page, undo and redo follow the code editor and the common rules below still
    // apply. On the visual page, everything comes from the visual editor's flags and the function
    // returns before the common rules. On Preview and Help, D and S are cleared so the common
    // rules disable everything.
    switch (in.page) {
    case ViewPage::Code:
        setEnabled(out, {"miUndo"}, D && in.codeCanUndo);
        setEnabled(out, {"miRedo"}, D && in.codeCanRedo);
        setEnabled(out, {"miFindNext"}, D);
        break;
    case ViewPage::Visual:
        setEnabled(out, {"miUndo"}, in.visual.undo);
        setEnabled(out, {"miRedo"}, in.visual.redo);
        setEnabled(out, {"miCopy"}, in.visual.copy);
        setEnabled(out, {"miCut"}, in.visual.cut);
        setEnabled(out, {"miPaste"}, in.visual.paste);
        setEnabled(out, {"miIndent"}, in.visual.indent);
        setEnabled(out, {"miOutdent"}, in.visual.outdent);
        setEnabled(out, {"miDelete", "miSelectAll", "miInsertDateTime", "miPasteTable", "miFindNext"}, D);
        // On the visual page the text-case items are shown only while the toolbars are being
        // customized.
        setVisible(out, {"miStripHTML", "miUppercase", "miLowercase", "miPropercase"}, ItemVisibility::InCustomizing);
        return;
    case ViewPage::Preview:
    case ViewPage::Help:
        setEnabled(out, {"miUndo", "miRedo", "miFindNext"}, false);
        // These are local copies, so clearing them affects only the common rules below.
        D = false;
        S = false;
        break;
    }
    // On the code page, Copy, Cut and the case commands need a selection, while Paste and the rest
    // need only an open document.
    setEnabled(out, {"miCopy", "miCut", "miStripHTML", "miUppercase", "miLowercase", "miPropercase"}, S);
    setEnabled(out, {"miPaste", "miDelete", "miSelectAll", "miOutdent", "miIndent", "miInsertDateTime", "miPasteTable"},
               D);
    setVisible(out, {"miStripHTML", "miUppercase", "miLowercase", "miPropercase"}, ItemVisibility::Always);
}

void UpdateViewStates(const CommandStateInput &in, CommandStates &out)
{
    // These toggles act only on the code page.
    setEnabled(out, {"miToggleQuickView", "miToggleGutter", "miToggleWordWrap", "miToggleLineNumbers"},
               conditions(in).C);
}

void UpdateInsertStates(const CommandStateInput &in, CommandStates &out)
{
    const Conditions c = conditions(in);
    // miFrameDesigner is written here with CV, but UpdateToolStates runs later and writes it again
    // with C, so the later value is the one kept.
    setEnabled(out,
               {"btnSnipInsert", "miLink", "miEmailLink", "miTarget", "miQuickLinkOpen", "miQuickLinkRel",
                "miInsertImage", "miSound", "miList", "miRule", "miFrameDesigner", "miTableWizard", "miTableItems",
                "miQuickTable", "miHeaderSizes", "miTitle"},
               c.CV);
    setEnabled(out,
               {"miComment",
                "miColor",
                "miPageTrans",
                "miFlashAnimations",
                "miFlashTextWizard",
                "miFlashTag",
                "miGifToFlash",
                "miFormItems",
                "miFormDesigner",
                "miFormCombo",
                "miListbox",
                "miRadioButtonGroup",
                "miCheckbox",
                "miRadioButton",
                "miFormImage",
                "miTextBox",
                "miPassword",
                "miHiddenText",
                "miFormFileBrowse",
                "miTextArea",
                "miFormButton",
                "miFormSubmit",
                "miFormReset",
                "miStyleSheetItems",
                "miStyleWizard",
                "miStyleAttribWizard",
                "miHead",
                "miMetaDesc",
                "miMetaKey",
                "miDHTMLMenu",
                "miDHTMLItems",
                "miDHTMLWindow"},
               c.C);
}

void UpdateFormatStates(const CommandStateInput &in, CommandStates &out)
{
    // The font-size steps and the header sizes (toolbar buttons too) act only in the code and
    // visual views, the rule of the Header Sizes sub-menu: with no document, nothing to format.
    setEnabled(out, {"miFontSizeIncrease", "miFontSizeDecrease", "miH1", "miH2", "miH3", "miH4", "miH5", "miH6"},
               conditions(in).CV);
    // On the visual page, each format item follows the visual editor's own flag. Otherwise all of
    // them follow C, so on the code page they are enabled without a selection and elsewhere they
    // are off.
    if (in.page == ViewPage::Visual && in.documentsOpen) {
        const auto &v = in.visual;
        setEnabled(out,
                   {"miFontItems", "miFontWizard", "miFontColor", "miStrikethru", "miStrong", "miEmphasis", "miSub",
                    "misuper"},
                   v.font);
        setEnabled(
            out,
            {"miFontSize1", "miFontSize2", "miFontSize3", "miFontSize4", "miFontSize5", "miFontSize6", "miFontSize7"},
            v.fontSize);
        setEnabled(out, {"miBold"}, v.bold);
        setEnabled(out, {"miItalic"}, v.italic);
        setEnabled(out, {"miUnderLine"}, v.underline);
        setEnabled(out, {"miAlignLeft"}, v.justifyLeft);
        setEnabled(out, {"miAlignCenter"}, v.justifyCenter);
        setEnabled(out, {"miAlignRight"}, v.justifyRight);
        setEnabled(out, {"miAlignJustify"}, v.justifyFull);
        setEnabled(out, {"miParagraph", "miPreformatted"}, v.paragraph);
        setEnabled(out, {"miBreak"}, v.lineBreak);
        return;
    }
    setEnabled(out, {"miFontItems",  "miFontWizard",   "miFontColor", "miStrikethru",   "miStrong",
                     "miEmphasis",   "miSub",          "misuper",     "miFontSize1",    "miFontSize2",
                     "miFontSize3",  "miFontSize4",    "miFontSize5", "miFontSize6",    "miFontSize7",
                     "miBold",       "miItalic",       "miUnderLine", "miAlignLeft",    "miAlignCenter",
                     "miAlignRight", "miAlignJustify", "miParagraph", "miPreformatted", "miBreak"},
               conditions(in).C);
}

void UpdateToolStates(const CommandStateInput &in, CommandStates &out)
{
    const Conditions c = conditions(in);
    setEnabled(out, {"miTestFavorite", "miTestDefault", "miBrowser1", "miBrowser2", "miBrowser3", "miBrowser4"}, c.D);
    setEnabled(out, {"miSearchUndoc", "miFrameDesigner"}, c.C);
    // Away from the code page these two items are hidden, except while the toolbars are being
    // customized.
    setVisible(out, {"miSearchUndoc", "miFrameDesigner"}, c.C ? ItemVisibility::Always : ItemVisibility::InCustomizing);
    setEnabled(out, {"miMallowButton", "miSpellCheck", "miAutoSpellCheck", "miThesaurus", "miCodeCleaner"}, c.CV);
}

void UpdateDocumentStates(const CommandStateInput &in, CommandStates &out)
{
    const Conditions c = conditions(in);
    setEnabled(out, {"miDocumentWeight", "miDocumentDepend", "miDocumentProperties", "miValidateW3c"}, c.CV);
    setEnabled(
        out,
        {"miBookmarkSet", "miBookmarkGoto", "miBookmarksClear", "miCurrentParser", "miConvertToXHTML", "btnTidyCopy"},
        c.C);
    // With no document open, no visibility is written for these items here.
    if (c.C)
        setVisible(out, {"miBookmarkSet", "miBookmarkGoto", "miBookmarksClear", "miCurrentParser"},
                   ItemVisibility::Always);
    else if (c.D)
        setVisible(out, {"miBookmarkSet", "miBookmarkGoto", "miBookmarksClear", "miCurrentParser"},
                   ItemVisibility::InCustomizing);
}

void UpdateDesignStates(const CommandStateInput &in, CommandStates &out)
{
    const Conditions c = conditions(in);
    const auto &v = in.visual;
    // The text-division insert needs only a document that is not in code view.
    setEnabled(out, {"miInsertTextDiv"}, c.X);
    // Move Text needs selected HTML in the visual editor as well as the editor's own moveText
    // flag.
    const bool moveText = c.X && !in.visualSelectedHtml.isEmpty() && v.moveText;
    // The table commands are written only when X holds. Otherwise they get no entry here, and
    // applyCommandStates then leaves those actions as they were.
    if (c.X) {
        setEnabled(out, {"miTableColInsert"}, v.insertColumn);
        setEnabled(out, {"miTableRowInsert"}, v.insertRow);
        setEnabled(out, {"miTableColDelete"}, v.deleteColumns);
        setEnabled(out, {"miTableRowDelete"}, v.deleteRows);
        setEnabled(out, {"miTableMergeCells"}, v.mergeCells);
        setEnabled(out, {"miTableSplitCell"}, v.splitCell);
        setEnabled(out, {"miToggleBorders", "miToggleDetails", "miToggleBRs"}, true);
    }
    // For example, a selected IMG or TABLE in the visual editor enables absolute positioning and
    // drag-and-drop.
    const bool positionable = c.D && c.X && isPositionableTag(in.visualSelectedTag);
    setEnabled(out, {"miToggleAbsPos", "miDragDrop2"}, positionable);
    setEnabled(out, {"miMoveText"}, moveText);
    setEnabled(out, {"miZindexInc", "miZindexDec"}, c.X && in.selectedElementPositioned);
}

// The order matters for names that two functions write, because a later call overwrites the
// earlier value of the same field.
CommandStates UpdateCommandStates(const CommandStateInput &in)
{
    CommandStates out;
    UpdateFileStates(in, out);
    UpdateEditStates(in, out);
    UpdateViewStates(in, out);
    UpdateInsertStates(in, out);
    UpdateFormatStates(in, out);
    UpdateToolStates(in, out);
    UpdateDocumentStates(in, out);
    UpdateDesignStates(in, out);
    return out;
}

bool itemCanRun(const QAction *action, const CommandDispatcher &dispatcher)
{
    // A null action never runs, and a submenu parent always counts as runnable.
    if (!action)
        return false;
    if (action->menu())
        return true;
    const CommandDef *def = findCommand(action->objectName());
    // Command-table flags override the dispatcher: NoClickHandler or Inert disables an item even
    // when a handler is registered.
    if (def && (def->has(CommandFlag::NoClickHandler) || def->has(CommandFlag::Inert)))
        return false;
    return dispatcher.hasHandler(commandCode(action));
}

// Only actions found in the command table are touched. Separators and unknown actions keep their
// current state.
void enableRunnableItems(QObject *window, const CommandDispatcher &dispatcher)
{
    if (!window)
        return;
    for (QAction *action : window->findChildren<QAction *>()) {
        if (!action->isSeparator() && findCommand(action->objectName()))
            action->setEnabled(itemCanRun(action, dispatcher));
    }
}

void applyCommandStates(QObject *window, const CommandStates &states, const CommandDispatcher &dispatcher,
                        bool customizing)
{
    if (!window)
        return;
    // Several actions may share a name, such as a menu item and a toolbar button, and each rule
    // applies to all of them.
    const QList<QAction *> actions = window->findChildren<QAction *>();
    QHash<QString, QList<QAction *>> actionsByName;
    for (QAction *action : actions)
        if (!action->objectName().isEmpty())
            actionsByName[action->objectName()].append(action);

    // Plain buttons by name, gathered in one pass the first time a rule names no action.
    QHash<QString, QAbstractButton *> buttonsByName;
    bool buttonsGathered = false;
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const ItemState &state = it.value();
        const auto named = actionsByName.constFind(it.key());
        if (named != actionsByName.cend()) {
            for (QAction *action : *named) {
                // A rule can only narrow enabling: an action without a runnable handler stays off
                // even when the rule says enabled.
                if (state.enabled)
                    action->setEnabled(*state.enabled && itemCanRun(action, dispatcher));
                // Always shows the item, and InCustomizing shows it only while customizing. Any
                // other visibility value hides it.
                if (state.visible)
                    action->setVisible(*state.visible == ItemVisibility::Always ||
                                       (customizing && *state.visible == ItemVisibility::InCustomizing));
            }
            continue;
        }
        // Plain buttons elsewhere in the window (side panel, result panes).
        if (!buttonsGathered) {
            buttonsGathered = true;
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                // When several buttons share a name, only the first one found is kept.
                if (!button->objectName().isEmpty() && !buttonsByName.contains(button->objectName()))
                    buttonsByName.insert(button->objectName(), button);
            }
        }
        // A name that matches neither an action nor a button is ignored. Unlike actions, buttons
        // are not checked against the dispatcher.
        if (QAbstractButton *button = buttonsByName.value(it.key())) {
            // A button stays off while its page has not given it work.
            if (button->property(InertButtonProperty).toBool())
                button->setEnabled(false);
            else if (state.enabled)
                button->setEnabled(*state.enabled);
            if (state.visible)
                button->setVisible(*state.visible == ItemVisibility::Always ||
                                   (customizing && *state.visible == ItemVisibility::InCustomizing));
        }
    }
}
