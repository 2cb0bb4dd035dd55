#pragma once
// The DHTML window designer's model without widgets: the property table, the script the
// window library reads, the design file (*.dwd) written and read as text, the built-in
// default design and the texts of the how-to page. Every routine is pure, so the designer,
// the tests and the fuzz targets drive the same code.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace DWindow
{

// How a property is read, put into the script and stored in the design file. The numbers
// are the ones design files have always used for the kinds.
enum class Kind {
    Colour = 0,      // colour panel text: quoted and escaped
    Integer = 1,     // spin box: an unquoted number
    BorderStyle = 2, // "dashed"/"solid": the entry text in the script, its index in the file
    ImagePath = 3,   // file name with a browse button
    Text = 4,        // one-line text
    Check = 5,       // ticked or not
    FontStyle = 6,   // "Normal", "Bold", "Italic", "Bold and Italic"
    Align = 7,       // "left"/"center"
    Html = 8,        // text or markup that may hold line breaks
    Movement = 9,    // dragging or resizing directions
};

struct Property {
    QString key; // the control's name; without a leading "a" it names the script parameter
    Kind kind;
    QVariant defaultValue; // QString for the text kinds, int for the others
    int minimum = 0;       // spin boxes only
    int maximum = 0;
};

// Every property in creation order: the order of the script's parameters and of the
// design file's keys.
const QList<Property> &properties();
// The property of that key, compared ignoring letter case; null when there is none.
const Property *findProperty(const QString &key);
// The entries of a list kind (BorderStyle, Align, FontStyle, Movement); empty otherwise.
QStringList entries(Kind kind);
// True for the kinds held as a number (spin boxes, lists, check boxes).
bool isNumeric(Kind kind);

// Key -> value: a QString for the text kinds, an int for the others.
using Values = QMap<QString, QVariant>;
Values defaultValues();

inline const QString DefaultWindowName = QStringLiteral("DHTMLWindow1");

// "\" -> "\\", "'" -> "\'", double quote -> backslash and double quote (the backslash
// first, so the result reads back unambiguously), then CR LF and any remaining LF -> "<br>".
QString escapeText(const QString &text);
// Undoes the backslash escapes above: "\\", "\'" and a backslash before a double quote give
// the character; a backslash before anything else stays, so files whose backslashes were
// never doubled read as they were written.
QString unescapeText(const QString &text);

// Why a window name cannot be used, empty when it can: a word of JavaScript ("class", "new",
// ...) or a name a web page's window already has ("top", "status", "window", ...). Either
// would make the script fail or the page misbehave.
QString windowNameProblem(const QString &name);

// A name the script can use as an identifier: letters, digits, "_" and "$", not starting with
// a digit, and none that windowNameProblem refuses. Each other character (and a leading
// digit) becomes "_"; empty or refused gives the default.
QString windowIdentifier(const QString &name);
bool isWindowIdentifier(const QString &name);

// The script that creates the window: one parameter object, then the statement that builds
// the window under its name. Line breaks are CR LF; no line break after the last statement.
QString BuildWindowScript(const Values &values);

// The design file text: three comment lines, the properties, the HTML and text boxes with
// their line breaks as "<CRLF>", the lists, then the check boxes. CR LF between lines, none at
// the end.
QString WriteWindowDesign(const Values &values);

// The built-in design that "New" reads; it holds the defaults of the property table.
QString DefaultWindowDesign();

struct ReadResult {
    std::optional<Values> values; // set when the whole text was good
    int errorLine = 0;            // 1-based line of the first fault
    QString error;                // its description, naming the line
};

// Reads a design over the given values: keys that name no property are ignored, a key
// missing from the text keeps its value. The whole text is checked first: a value that is
// no whole number where one is needed, or lies outside its box's range or list, gives an
// error naming the line, and no values at all.
ReadResult ReadWindowDesign(const QString &text, const Values &base);

// The how-to page.
QString howToStep1();
// "*.js" stands for the script when the design has no file name yet. A saved design also
// names the folder the library, the script and the pictures were saved in.
QString howToStep2(const QString &scriptFileName, const QString &folder = QString());
// The two lines that load the library and the design's script.
QString howToStep3(const QString &scriptFileName);
// The snippet entries and their code; "%name%" is replaced by the window name.
QStringList howToEntries();
QString howToSnippet(int entry, const QString &windowName);
// The shipped files a saved design needs beside its script, as paths relative to the
// folder: the library, and each shipped picture the design uses by its shipped name.
QStringList companionFiles(const Values &values);

// The script's file name for a design file: its name without the folder, extension ".js".
QString scriptFileNameFor(const QString &designPath);
// The path of the script saved beside a design file.
QString scriptPathFor(const QString &designPath);

} // namespace DWindow
