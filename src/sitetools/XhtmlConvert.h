#pragma once
// Converting a page to XHTML with libtidy, in memory: the text goes in as UTF-8 and the
// cleaned page comes back with every diagnostic libtidy gave, so nothing is written to disk.

#include <QList>
#include <QString>

namespace XhtmlConvert
{

// One diagnostic. Line and column count from 1 as libtidy gives them; 0 when the message
// has no position (configuration and summary messages).
struct Message {
    int level = 0; // libtidy's report level (TidyReportLevel)
    int line = 0;
    int column = 0;
    QString text;
};

struct Result {
    bool converted = false; // false: libtidy gave no output (a fatal error)
    QString text;
    QList<Message> messages;
    int tabSize = 8; // the tab width libtidy counted columns with
};

// The column of a line's character (from 1) where libtidy's column points: libtidy counts
// a tab as the blanks up to the next tab stop of tabSize. A column past the line's end
// gives the end of the line.
int CharacterColumn(const QString &line, int tidyColumn, int tabSize);

// The options file used: the user's "XHTML.tdy" in the program folder, else the one the
// program ships in its data folder; empty when neither exists.
QString OptionsFile();

// Runs libtidy on the text with the options file (none: libtidy's defaults). Character
// encodings are always UTF-8 whatever the options say. An option libtidy does not know is
// listed in the messages and the rest still apply. Afterwards the page's own charset
// declaration is put back (libtidy rewrites it to the UTF-8 it was given, and moves it into
// the body when text comes before it in the head; it then goes back to the start of the
// head), so that the document still saves in its encoding, the tags and attributes are
// written in lower case, and the document type declaration libtidy wrote is replaced by
// XHTML 1.0 Strict's (a page without one gets none). Where these rewrites leave the
// declaration where no reader finds it, it is declared again at the start of the head.
// The CDATA markers libtidy puts around style and script content are rewritten to work
// where the page is read as HTML (fileName, the document's, tells which; see CdataMarkers).
Result Convert(const QString &text, const QString &optionsFile, const QString &fileName = QString());

// Which of the message list's five pictures stands for a report level: 0 information,
// 1 warning, 2 error, 3 fatal, 4 configuration. Levels libtidy may add (its dialogue
// kinds) show as information.
int ImageIndexForLevel(int level);

} // namespace XhtmlConvert
