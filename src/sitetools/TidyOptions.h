#pragma once
// What the Code Cleaner dialog collects, and the pure pieces of a clean-up run: the
// configuration file given to tidy, the choice of encodings, reading back the cleaned
// text, and the log shown to the user. Kept apart from the dialog so that tests can
// drive them with tables and the real tidy.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CodeCleaner
{

enum class Indent { Auto, Yes, No };
enum class DocType { Omit, Auto, Strict, Loose };
enum class Encoding { ASCII, Raw, Latin1, ISO2022, UTF8 };

struct Options {
    QString wrap = QStringLiteral("66");
    bool wrapAttributes = false;
    bool wrapScriptLiterals = false;
    QString tabSize = QStringLiteral("2");
    Indent indent = Indent::No;
    QString indentSpaces = QStringLiteral("2");
    bool indentAttributes = false;
    bool hideEndTags = false;
    // Auto keeps a page's own document type; leaving it out makes most pages validate worse.
    DocType docType = DocType::Auto;
    Encoding encoding = Encoding::ASCII;
    bool numericEntities = false;
    bool quoteMarks = true;
    bool quoteNbsp = true;
    bool quoteAmpersand = true;
    bool breakBeforeBr = false;
    bool fixBackslash = true;
    bool uppercaseTags = false;
    bool uppercaseAttributes = false;
    bool clean = false;
    bool fixBadComments = false;
    bool wrapAsp = false;
    bool wrapJste = false;
    bool wrapPhp = false;
    bool inputXml = false;
    bool outputXml = false;
    bool addXmlDecl = false;
    bool outputXhtml = false;
};

// The configuration lines, in the order tidy gets them ("name: value").
QStringList ConfigLines(const Options &options);
// The configuration file's bytes: the lines, each ended by CR LF.
QByteArray ConfigFile(const Options &options);

// A document type choice as tidy names it ("omit", "auto", "strict", "loose"), and back;
// a name that is none of them reads as Auto.
QString DocTypeName(DocType docType);
DocType DocTypeFromName(const QString &name);

// The choice a document starts with: its own encoding where the list has it (UTF-8,
// or Latin-1 and Windows-1252 as Latin1), else ASCII.
Encoding EncodingForDocument(const QString &documentEncoding);

// The text tidy wrote back, decoded as the configuration told it to write.
QString DecodeCleanedText(const QByteArray &bytes, Encoding encoding);

// Whether a log line is one of tidy's diagnostics ("line L column C - Warning: ...",
// and the Error, Info and Access kinds) or its refusal to write a document with errors.
bool IsDiagnosticLine(const QString &line);

// The text the log dialog shows for a log: two lines of explanation and an empty line
// in front of the whole log. Empty when the log holds no diagnostic.
QString LogForDisplay(const QString &log);

// The files of one run, inside its own folder.
inline constexpr char TextFileName[] = "~clean.tmp";
inline constexpr char ConfigFileName[] = "clncnfg.dat";
inline constexpr char LogFileName[] = "error.log";

} // namespace CodeCleaner
