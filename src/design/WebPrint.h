#pragma once
// Printing what a web view shows to a printer (a real one or a PDF file). WebEngine
// prints asynchronously; this waits, within a time limit and with the view guarded, for
// its answer, and tells the caller why nothing was printed.

#include <QString>

class QPrinter;
class QWebEngineView;

// False with the reason in error when the view has no page, printing failed, the time
// ran out or the view went away meanwhile.
bool PrintWebView(QWebEngineView *view, QPrinter &printer, int timeoutMs = 60000, QString *error = nullptr);
