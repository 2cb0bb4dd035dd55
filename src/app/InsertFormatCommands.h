#pragma once
// The View, Insert and Format menu commands.
//
// View: side-panel pages, the result pane and the code editor's gutter, word wrap and
// line numbers.
// Insert: the fixed markup (head, headings, form fields, meta tags, title, style block),
// the colour value, quick links, and the link, anchor and e-mail dialogs; the markup goes
// in through the document routines, in whichever view is live.
// Format: tag pairs around the code view's selection, or the visual editor's own
// editing commands in the visual view.
//
// Commands whose dialog or tool is not part of the program yet are not registered, so
// their items stay disabled rather than doing nothing.

#include "app/CommandHost.h"

#include <QString>

#include <optional>

class CommandDispatcher;
class TfrmTSEditor;

void RegisterInsertFormatCommands(TfrmTSEditor &window);
void RegisterInsertFormatCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The colour dialog; the chosen colour as colour text ("#RRGGBB"), empty when cancelled.
QString PickHtmlColor(const CommandHost &host, const QString &initialColorText = QString());
// The picked colour text inserted at the caret.
void InsertColorValue(const CommandHost &host);
// Code view: font tags with the picked colour around the selection. Visual view: the
// picked colour (preset with the text colour at the selection) given to the selection.
void ApplyFontColor(const CommandHost &host);

// The visual editor's editing command for a Format code, with its value. None for the
// codes that insert tags in both views and for the colour and font dialog commands.
struct VisualFormatCommand {
    QString command;
    QString value;
    bool operator==(const VisualFormatCommand &) const = default;
};
std::optional<VisualFormatCommand> VisualFormatCommandFor(int code);

// The side-panel page a View command shows; -1 for the other codes.
int SidePanelPageOf(int code);

// An item for the page head, as one undo step in the code view (the head found by either
// of its tags in any letter case), through the document routine in the visual view.
struct HeadItemMarkup;
void InsertHeadItem(const CommandHost &host, const HeadItemMarkup &head);

// Which codes of each group are registered (the rest stay disabled).
bool IsServedInsertCode(int code);
bool IsServedFormatCode(int code);
bool IsServedViewCode(int code);
