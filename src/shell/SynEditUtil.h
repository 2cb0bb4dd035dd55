#pragma once
// The parser table: which highlighting parser a file gets, where its script lies,
// and the preparation of the small highlighted edit boxes used by dialogs.

#include <QKeySequence>
#include <QList>
#include <QString>

class QsciScintilla;

// Parser types as stored in each document record.
enum ParserType { ptUnknown = 0, ptText = 1, ptHTML = 2, ptCSS = 3, ptPerl = 4 };
constexpr int ParserTypeCount = 5;

// Script file name of a type; empty for Unknown and for numbers outside the table.
QString ParserFileOf(int parserType);
// "Unknown", "Text", "HTML", "CSS", "Perl" joined by CR LF.
QString ParserNameList();
// The first type whose mask list matches the file name; HTML when none does.
int ParserTypeOfFile(const QString &fileName);

// The mask list of a type (the table's default until changed or loaded).
QString ParserExtensions(int parserType);
void SetParserExtensions(int parserType, const QString &maskList);
// Read or write ParserExtensions2/ParserExt0..ParserExt4 of the ini file.
void LoadParserExtensions(const QString &iniFileName);
void SaveParserExtensions(const QString &iniFileName);

// Folder of the shipped highlighting scripts, with a trailing "/".
QString DefaultParsersFolder();
// Folder of the user's own copies of the scripts (in the program folder), with a trailing "/".
// The shipped scripts are never written; a changed script is saved here.
QString UserParsersFolder();
// The script to read for a file name of the shipped folder: the user's copy when there is one.
QString ParserScriptFile(const QString &fileName);

// Gives an edit box the highlighting of "html.xs" in the folder (the shipped
// parsers folder when empty). False when the file is missing or unreadable; the
// box's highlighting is then unchanged.
bool LoadHtmlHighlighter(QsciScintilla *editBox, const QString &parsersFolder = QString());
// Vertical scroll bar only, word wrap, no gutter, auto-indent, backspace
// unindents, undo, addresses underlined. Returns true.
bool ConfigureSourceEdit(QsciScintilla *editBox);

// Takes the given keys away from the control's own key bindings (each key combination
// with its modifiers), so that the window's commands receive them. Keys the control
// does not bind are ignored; its other bindings stay. Returns how many were removed.
int RemoveKeyBindings(QsciScintilla *editBox, const QList<QKeySequence> &keys);
