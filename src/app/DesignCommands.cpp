/*
 * Registers the visual editor's table, display-aid, positioning and layer commands with a
 * dispatcher. Most handlers go through the on wrapper, which looks up the document list's design
 * editor at each call and does nothing when there is none. The text-div insert works through the
 * document list instead, so it also acts in the code view. The display items take their state from
 * an ItemDown callback; the window overload reads it from its bar actions by name.
 */
#include "app/DesignCommands.h"

#include "app/tsEditorForm.h"
#include "design/ProfDHTMLEditUtils.h"
#include "platform/VisualEditor.h"
#include "shell/DocumentList.h"

#include <QAction>

namespace
{
enum Code {
    InsertColumn = 22001,
    InsertRow = 22002,
    DeleteColumns = 22003,
    DeleteRows = 22004,
    MergeCells = 22005,
    SplitCell = 22006,
    ToggleBorders = 22007,
    ToggleDetails = 22008,
    ToggleLineBreaks = 22009,
    ToggleAbsolute = 22010,
    MoveText = 22011,
    LayerDown = 22012,
    LayerUp = 22013,
    InsertTextDiv = 22014,
};

// The opening tag of an absolutely positioned layer. Every use pairs it with "</div>".
const QString PositionedDiv = QStringLiteral("<div style=\"Z-INDEX: 100; POSITION: absolute;\">");
} // namespace

void RegisterDesignCommands(CommandDispatcher &dispatcher, DocumentList *documents, const ItemDown &down)
{
    using Aid = VisualEditor::DisplayAid;
    // The editor is looked up at each command rather than once, so a handler always works on the
    // design editor of that moment, or does nothing when there is none.
    const auto visual = [documents]() -> VisualEditor * { return documents ? documents->DesignEditor() : nullptr; };
    const auto on = [visual](std::function<void(VisualEditor &)> work) {
        return [visual, work](const CommandInvocation &) {
            if (VisualEditor *editor = visual())
                work(*editor);
        };
    };

    using Edit = VisualEditor::TableEdit;
    // Each of the six table edits gets the same handler shape, which forwards its TableEdit to
    // editTable. The init-capture edit = edit is needed because a structured binding cannot be
    // captured by a lambda before C++20.
    for (const auto &[code, edit] :
         {std::pair{InsertColumn, Edit::InsertColumn}, std::pair{InsertRow, Edit::InsertRow},
          std::pair{DeleteColumns, Edit::DeleteColumns}, std::pair{DeleteRows, Edit::DeleteRows},
          std::pair{MergeCells, Edit::MergeCells}, std::pair{SplitCell, Edit::SplitCell}})
        dispatcher.registerHandler(code, on([edit = edit](VisualEditor &e) { e.editTable(edit); }));

    // Borders flips whatever the editor currently shows. The details and line-break handlers
    // instead set their aid to whether the bar item is down.
    dispatcher.registerHandler(ToggleBorders,
                               on([](VisualEditor &e) { e.setDisplayAid(Aid::Borders, !e.displayAid(Aid::Borders)); }));
    // Turning details on also brings back the line-break markers when their item is down. Turning
    // details off leaves the line-break aid as it is.
    dispatcher.registerHandler(ToggleDetails, on([down](VisualEditor &e) {
                                   e.setDisplayAid(Aid::Details, down("miToggleDetails"));
                                   // The markers come back with the details when their item is down.
                                   if (down("miToggleBRs"))
                                       e.setDisplayAid(Aid::LineBreaks, true);
                               }));
    dispatcher.registerHandler(ToggleLineBreaks,
                               on([down](VisualEditor &e) { e.setDisplayAid(Aid::LineBreaks, down("miToggleBRs")); }));
    dispatcher.registerHandler(ToggleAbsolute, on([](VisualEditor &e) { e.toggleAbsolutePosition(); }));
    // The selected markup is wrapped in a positioned div and handed back through insertHtml. With
    // nothing selected, an empty layer is inserted.
    dispatcher.registerHandler(MoveText, on([](VisualEditor &e) {
                                   const QString html = e.selection().selectedHtml;
                                   e.insertHtml(PositionedDiv + html + QStringLiteral("</div>"));
                               }));
    // The false and true arguments choose whether the layer steps down or up.
    dispatcher.registerHandler(LayerDown, on([](VisualEditor &e) { StepLayer(&e, false); }));
    dispatcher.registerHandler(LayerUp, on([](VisualEditor &e) { StepLayer(&e, true); }));
    // In the visual view an object selection is ended first. With text selected, no placeholder is
    // passed, so the tags take the selection; otherwise the layer holds "Your Text Here".
    dispatcher.registerHandler(InsertTextDiv, [documents, visual](const CommandInvocation &) {
        if (!documents || !documents->DocumentsOpen())
            return;
        if (VisualEditor *editor = visual(); editor && documents->ActiveView() == DocumentList::VisualView)
            editor->endObjectSelection();
        const bool selected = !documents->DocumentGetSelText().isEmpty();
        documents->DocumentInsertTags(PositionedDiv, QStringLiteral("</div>"),
                                      selected ? QString() : QStringLiteral("Your Text Here"));
    });
}

void RegisterDesignCommands(TfrmTSEditor &window)
{
    TfrmTSEditor *form = &window;
    // A check item counts as down only when the bars have an action of that name and it is
    // checked; a missing action counts as up.
    RegisterDesignCommands(window.dispatcher(), window.documents(), [form](const char *name) {
        const QAction *item = form->bars().action(QLatin1String(name));
        return item && item->isChecked();
    });
}
