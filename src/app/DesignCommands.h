#pragma once
// The visual editor's table, layer and display commands.

#include <functional>

class CommandDispatcher;
class DocumentList;
class TfrmTSEditor;

// Whether a check item of the bars is down, by its name.
using ItemDown = std::function<bool(const char *name)>;

void RegisterDesignCommands(TfrmTSEditor &window);
void RegisterDesignCommands(CommandDispatcher &dispatcher, DocumentList *documents, const ItemDown &down);
