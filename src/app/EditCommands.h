#pragma once
// The Edit menu's commands on whichever editor holds the document: undo and redo, the
// clipboard, delete and select all, the case of the code editor's selection, markup
// stripped from it, indent and un-indent, date and time texts and clipboard lines as a
// table, and the Insert Date/Time sub-menu. The find commands are in SearchCommands.

#include "app/CommandHost.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

class CommandDispatcher;
class QMenu;
class TfrmTSEditor;

void RegisterEditCommands(TfrmTSEditor &window);
void RegisterEditCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// 0 upper, 1 lower (ASCII letters only), 2 proper case with the delimiters given.
QString ConvertCase(const QString &text, int mode, const QString &delimiters);
// "<table>", then "<tr><td>" line "</td></tr>" for each non-empty line (the line is
// text: escaped for element content), then "</table>".
QString LinesToTable(const QString &text);
// The texts of the Insert Date/Time sub-menu, in order, for one moment in the locale's
// words and separators: "hh:mm AM/PM", "dd/mm/yyyy", "mm/dd/yyyy", the short date with
// the long time, the long date, and "dddd, mmmm d, yyyy, hh:mm AM/PM".
QStringList DateTimeCaptions(const QDateTime &moment, const QLocale &locale);
// Empties the sub-menu and lists the six texts for that moment (code 20238 inserts one).
void FillDateTimeMenu(QMenu *menu, const CommandHost &host, const QDateTime &moment);
