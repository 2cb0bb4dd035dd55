/*
 * Serves the View, Insert and Format menu commands. Registration walks three code ranges and
 * registers only the codes the IsServed predicates accept, sending each group to viewCommand,
 * insertCommand or formatCommand. Insert tries fixed tag pairs first, then the title, then fixed
 * head items, then the dialog cases. Format inserts tag pairs in the code view, and in the visual
 * view for codes FormatTagsInVisualView accepts; otherwise it hands an editing command to the
 * visual editor. Colours move between colour text and QColor through colorFromText and
 * PickHtmlColor.
 */
#include "app/InsertFormatCommands.h"

#include "app/RunTimeMenus.h"
#include "app/tsEditorForm.h"
#include "authoring/EMailForm.h"
#include "authoring/HTMLUtils.h"
#include "authoring/InsertMarkup.h"
#include "authoring/InsertTargetForm.h"
#include "authoring/LinkForm.h"
#include "authoring/LinkMarkup.h"
#include "platform/Prompts.h"
#include "platform/VisualEditor.h"
#include "shell/ColorValue.h"
#include "shell/CommandDialogs.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsMenus.h"

#include <QRegularExpression>

namespace
{

// Returns null unless there is a document list and its visual view is active.
VisualEditor *liveVisualEditor(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (documents && documents->ActiveView() == DocumentList::VisualView)
        return documents->DesignEditor();
    return nullptr;
}

// Colour text as the page reports it ("#rrggbb", "rgb(r, g, b)", a name) as a colour.
QColor colorFromText(const QString &text)
{
    // Matches "rgb(" or "rgba(" followed by three integers; any alpha and the rest of the text are
    // ignored.
    static const QRegularExpression rgb(QStringLiteral("^\\s*rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)"));
    const QRegularExpressionMatch m = rgb.match(text);
    // Each channel is clamped to 0..255, so "rgb(300, 10, 5)" gives (255, 10, 5).
    if (m.hasMatch())
        return QColor(qBound(0, m.captured(1).toInt(), 255), qBound(0, m.captured(2).toInt(), 255),
                      qBound(0, m.captured(3).toInt(), 255));
    // Hex and named colours go to QColor::fromString, which yields an invalid colour for text it
    // cannot read.
    return QColor::fromString(text.trimmed());
}

// A link dialog's result in place of the selection. The blanks and line breaks the dialog
// trimmed from the selection's ends stay in the page, outside the link; an empty link text
// replaces the selection rather than wrapping it again.
void insertLinkResult(DocumentList *documents, const QString &selection, const QString &start, const QString &linkText,
                      const QString &end)
{
    if (linkText.isEmpty() && !selection.isEmpty()) {
        documents->DocumentInsertText(LinkReplacement(selection, start, linkText, end), false);
        return;
    }
    // Any leading whitespace goes before the opening markup and any trailing whitespace after the
    // closing markup, with linkText between them.
    const LinkSelectionEnds ends = SplitLinkSelection(selection);
    documents->DocumentInsertTags(ends.leading + start, end + ends.trailing, linkText);
}

// An item for the page head, in the code view: the head is found by either of its
// tags in any letter case, so a page never gets a second head. One undo step.
void insertInHead(const CommandHost &host, const HeadItemMarkup &head)
{
    DocumentList *documents = host.documents;
    // Outside the code view the document routine does the work, with the replace flag passed as 1
    // or 0.
    if (documents->ActiveView() != DocumentList::CodeView) {
        documents->DocumentInsertInHead(head.item, head.replace ? 1 : 0, head.marker);
        return;
    }
    TSynMemo *editor = host.editor;
    const QString text = editor->Text();
    // The plan works on zero-based offsets into the text, while the editor's selection start is
    // one higher, hence the -1 here and the +1 below.
    const DocumentText::HeadInsertion plan = PlanHeadInsertion(text, editor->SelStart() - 1, head.item, true);
    // The caret is placed at the planned position, the planned text is inserted there, and the
    // caret ends after it. With position 10 and a 7-character insertText, the caret ends at 18.
    // The undo group makes all of this one step.
    editor->BeginUndoGroup();
    editor->setSelStart(int(plan.position) + 1);
    editor->setSelText(plan.insertText);
    editor->setSelStart(int(plan.position + plan.insertText.size()) + 1);
    editor->EndUndoGroup();
}

void insertTitle(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    // In the code view the title is the fixed head item of code 20408.
    if (documents->DocumentInCodeView()) {
        insertInHead(host, *FixedHeadItem(20408));
        return;
    }
    VisualEditor *visual = liveVisualEditor(host);
    if (!visual)
        return;
    // In the visual view the prompt starts with the current title, and the title changes only when
    // the prompt is accepted.
    const InputAnswer answer = prompts().input(QStringLiteral("Page Title"), QStringLiteral("Page Title"),
                                               visual->documentTitle(), host.window);
    if (answer.accepted)
        visual->setDocumentTitle(answer.text);
}

void insertCommand(const CommandHost &host, const CommandInvocation &command)
{
    // The editor gets focus before anything else, so the insertion lands in it.
    if (!documentsOpen(host))
        return;
    if (host.focusEditor)
        host.focusEditor();
    DocumentList *documents = host.documents;
    const int code = command.code;

    // Fixed tags are tried first. 20408 is handled before the head items because it also has a
    // fixed head item, and only insertTitle gives the visual view its prompt.
    if (const std::optional<TagMarkup> tags = FixedInsertTags(code)) {
        documents->DocumentInsertTags(tags->start, tags->end, QString());
        return;
    }
    if (code == 20408) {
        insertTitle(host);
        return;
    }
    if (const std::optional<HeadItemMarkup> head = FixedHeadItem(code)) {
        insertInHead(host, *head);
        return;
    }

    // In the visual view the selection is its markup.
    const QString selection = documents->DocumentGetSelText();
    QString start, end;
    switch (code) {
    case 20401: {
        // The dialog may edit linkText, while the original selection still goes to
        // insertLinkResult.
        QString linkText = selection;
        if (InsertLinkDialog(start, linkText, end, documents->DocumentDesignBase(-1)))
            insertLinkResult(documents, selection, start, linkText, end);
        break;
    }
    case 20409:
        InsertColorValue(host);
        break;
    case 20410: {
        QString linkText = selection;
        if (InsertEmailDialog(start, linkText, end))
            insertLinkResult(documents, selection, start, linkText, end);
        break;
    }
    case 20442:
        // The quick link is identified by the command's description.
        InsertQuickLink(*documents, command.description);
        break;
    case 20445:
        if (InsertTargetDialog(start, end))
            documents->DocumentInsertTags(start, end, QString());
        break;
    default:
        break;
    }
}

void formatCommand(const CommandHost &host, const CommandInvocation &command)
{
    if (!documentsOpen(host))
        return;
    if (host.focusEditor)
        host.focusEditor();
    const int code = command.code;
    // With no page callback the page counts as Code; any page other than Code or Visual ignores
    // the command.
    const ViewPage page = host.page ? host.page() : ViewPage::Code;
    if (page != ViewPage::Code && page != ViewPage::Visual)
        return;
    // The font colour command chooses its own path per view, so it is handled before the split
    // below.
    if (code == 20519) {
        ApplyFontColor(host);
        return;
    }
    // A code with no FormatTags inserts nothing here.
    if (page == ViewPage::Code || FormatTagsInVisualView(code)) {
        if (const std::optional<TagMarkup> tags = FormatTags(code))
            host.documents->DocumentInsertTags(tags->start, tags->end, QString());
        return;
    }
    VisualEditor *visual = liveVisualEditor(host);
    const std::optional<VisualFormatCommand> visualCommand = VisualFormatCommandFor(code);
    // In the visual view, the command runs only when both a live visual editor and a mapped
    // editing command exist.
    if (visual && visualCommand)
        visual->execCommand(visualCommand->command, visualCommand->value);
}

void viewCommand(const CommandHost &host, const CommandInvocation &command)
{
    TSynMemo *editor = host.editor;
    switch (command.code) {
    case 20301:
    case 20302:
    case 20303:
    case 20305:
    case 20306:
    case 20307:
        // The side-panel and result-pane callbacks are optional and skipped when unset.
        if (host.showSidePanelTab)
            host.showSidePanelTab(SidePanelPageOf(command.code));
        break;
    case 20310:
        if (host.showResultPane)
            host.showResultPane(0);
        break;
    case 20313:
        editor->ToggleGutter();
        break;
    case 20314:
        editor->ToggleWordWrap();
        break;
    case 20315: {
        // This flips the stored setting. Without AppSettings it becomes !(false), so line numbers
        // are always switched on.
        const bool lineNumbers = !(AppSettings && AppSettings->LineNumbers());
        if (AppSettings)
            AppSettings->setLineNumbers(lineNumbers);
        editor->setLineNumbers(lineNumbers);
        break;
    }
    default:
        break;
    }
}

} // namespace

void InsertHeadItem(const CommandHost &host, const HeadItemMarkup &head)
{
    insertInHead(host, head);
}

QString PickHtmlColor(const CommandHost &host, const QString &initialColorText)
{
    // The dialog starts at the colour parsed from the text. Cancelling gives nullopt, so an empty
    // string is returned.
    const std::optional<QColor> chosen = commandDialogs().pickColor(host.window, colorFromText(initialColorText));
    if (!chosen)
        return QString();
    return ColorToHTML(QColorToColorValue(*chosen));
}

void InsertColorValue(const CommandHost &host)
{
    const QString color = PickHtmlColor(host);
    if (!color.isEmpty())
        host.documents->DocumentInsertText(color, false);
}

void ApplyFontColor(const CommandHost &host)
{
    // The visual path is taken only when the page callback reports Visual and a live visual editor
    // exists.
    VisualEditor *visual = host.page && host.page() == ViewPage::Visual ? liveVisualEditor(host) : nullptr;
    if (!visual) {
        // Otherwise a colour is picked with no preset, and a cancel inserts nothing.
        const QString color = PickHtmlColor(host);
        if (color.isEmpty())
            return;
        const TagMarkup tags = FontColorTags(color);
        host.documents->DocumentInsertTags(tags.start, tags.end, QString());
        return;
    }
    // The preset is the editor's current foreColor value, which colorFromText reads, including
    // rgb() text.
    const QString color = PickHtmlColor(host, visual->commandValue(QStringLiteral("foreColor")));
    if (!color.isEmpty())
        visual->execCommand(QStringLiteral("foreColor"), color);
}

std::optional<VisualFormatCommand> VisualFormatCommandFor(int code)
{
    // The seven sizes map to fontSize 1 to 7 by subtracting 20511; for example, 20514 gives "3".
    if (code >= 20512 && code <= 20518)
        return VisualFormatCommand{QStringLiteral("fontSize"), QString::number(code - 20511)};
    // The value defaults to empty for commands that take none.
    const auto plain = [](const char *name, const char *value = "") {
        return VisualFormatCommand{QString::fromLatin1(name), QString::fromLatin1(value)};
    };
    switch (code) {
    case 20501:
        return plain("bold");
    case 20502:
        return plain("italic");
    case 20503:
        return plain("underline");
    case 20504:
        return plain("strikeThrough");
    case 20505:
        return plain("justifyCenter");
    case 20506:
        return plain("justifyLeft");
    case 20507:
        return plain("justifyRight");
    case 20508:
        return plain("formatBlock", "p");
    case 20509:
        return plain("insertLineBreak");
    case 20527:
        return plain("formatBlock", "pre");
    case 20523:
        return plain("subscript");
    case 20524:
        return plain("superscript");
    case 20528:
        return plain("justifyFull");
    default:
        return std::nullopt;
    }
}

bool IsServedInsertCode(int code)
{
    // A code is served when it has fixed tags or a fixed head item, or is one of the dialog codes
    // handled in insertCommand's switch.
    if (FixedInsertTags(code) || FixedHeadItem(code))
        return true;
    switch (code) {
    case 20401:
    case 20408:
    case 20409:
    case 20410:
    case 20442:
    case 20445:
        return true;
    default:
        return false;
    }
}

bool IsServedFormatCode(int code)
{
    // The font dialog command is registered with the other dialog commands.
    return code == 20519 || (FormatTags(code).has_value() && code != 20522);
}

int SidePanelPageOf(int code)
{
    // Page numbers do not follow code order: 20305 gives 5 and 20306 gives 4, and no code gives
    // page 1.
    switch (code) {
    case 20301:
        return 0;
    case 20302:
        return 2;
    case 20303:
        return 3;
    case 20305:
        return 5;
    case 20306:
        return 4;
    case 20307:
        return 6;
    default:
        return -1;
    }
}

bool IsServedViewCode(int code)
{
    // The Tags page in a chosen mode and the split preview wait for their views.
    return SidePanelPageOf(code) >= 0 || code == 20310 || code == 20313 || code == 20314 || code == 20315;
}

void RegisterInsertFormatCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    // Only codes inside these three ranges can be registered, whatever the predicates say about
    // codes outside them.
    for (int code = 20301; code <= 20315; ++code)
        if (IsServedViewCode(code))
            dispatcher.registerHandler(code, [host](const CommandInvocation &command) { viewCommand(host, command); });
    for (int code = 20401; code <= 20457; ++code)
        if (IsServedInsertCode(code))
            dispatcher.registerHandler(code,
                                       [host](const CommandInvocation &command) { insertCommand(host, command); });
    for (int code = 20501; code <= 20528; ++code)
        if (IsServedFormatCode(code))
            dispatcher.registerHandler(code,
                                       [host](const CommandInvocation &command) { formatCommand(host, command); });
}

void RegisterInsertFormatCommands(TfrmTSEditor &window)
{
    RegisterInsertFormatCommands(window.dispatcher(), commandHostFor(window));
}
