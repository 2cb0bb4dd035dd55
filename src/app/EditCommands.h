#pragma once
// The Edit menu's commands on whichever editor holds the document: undo and redo, the
// clipboard, delete and select all, the case of the code editor's selection, markup
// stripped from it, indent and un-indent, date and time texts and clipboard lines as a
// table, and the Insert Date/Time sub-menu. The find commands are in SearchCommands.

#include "app/CommandHost.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class CommandDispatcher;
class TfrmTSEditor;

void RegisterEditCommands(TfrmTSEditor &window);
void RegisterEditCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// 0 upper, 1 lower (ASCII letters only), 2 proper case with the delimiters given.
QString ConvertCase(const QString &text, int mode, const QString &delimiters);
// "<table>", then "<tr><td>" line "</td></tr>" for each non-empty line: the start text of
// the table that the lines become ("</table>" ends it).
QString LinesToTableStart(const QString &text);
// The texts of the Insert Date/Time sub-menu, in order, for one moment.
QStringList DateTimeCaptions(const QDateTime &moment);
