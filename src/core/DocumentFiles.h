#pragma once
// Names and small files of documents that need no editor: the untitled
// names, the window caption, the name a Save As ends up with, whether a new
// page gets the credit footer, and the document's private preview copy.

#include <QString>

namespace DocumentFiles
{

// "Untitled" + n + ".html".
QString UntitledFileName(int counter);

// The main window's caption for a document name; without a name the
// application title alone.
QString MainCaption(const QString &appTitle, const QString &fileName);

// A never-saved page gets the credit footer when first saved as .htm or .html.
bool ShouldAddCredit(bool untitled, const QString &fileName);

// Creates a new, empty preview copy ".~tmpXXXXXX.html" in the folder, made
// exclusively so no other file can be taken over; the leading dot keeps it
// out of folder views. The folder is created when missing; when that fails
// (or no folder is given) the fallback folder is used. Empty on failure,
// with the reason in *error.
QString CreateDocumentTempFile(const QString &folder, const QString &fallbackFolder, QString *error = nullptr);

// The text a view is given for a document: a text that is blank after
// trimming becomes an empty page, so no view ever gets an empty document.
QString TextOrBlankPage(const QString &text, bool *wasBlank = nullptr);

// The page is a frameset, or embeds an object (either keeps it out of the
// visual editor). Both tests ignore case.
bool TextHasFrameset(const QString &text);
bool TextHasObject(const QString &text);

// What a file dropped or chosen in the side panel does to the documents.
enum class OpenByTypeAction {
    Ignore,
    AskInsertOrOpen, // a page while documents are open: link it or open it
    Open,            // a page while none is open
    InsertSound,
    InsertImage,
};
// documentMasks: the HTML, server and text masks together.
OpenByTypeAction OpenByTypeActionFor(const QString &file, bool documentsOpen, const QString &documentMasks,
                                     const QString &soundMasks, const QString &imageMasks);

// The file lies in the working folder or below it (canonical paths, so
// links and ".." do not fool the test).
bool IsInWorkingFolder(const QString &file, const QString &workingFolder);

// The file's folder is the folder itself (canonical paths, compared case-sensitively,
// so a link or ".." to the same place counts as the same folder).
bool IsDirectlyInFolder(const QString &file, const QString &folder);

// What copying a picture into a folder came to.
enum class CopyOutcome {
    Copied,      // the folder holds the picture's bytes under its name (or it was there already)
    OtherExists, // a different file of that name is there and was left alone
    Failed,      // the source could not be read or the copy not written
};
// Copies a picture into the folder under its own name. A different file of that name
// is replaced only when replaceOther is set; the replacement is atomic, so a failed
// copy leaves the old file. The picture itself in that place, or a file with the same
// bytes, counts as copied and is not written. *target gets the path in the folder;
// the reason for a failure goes to *error.
CopyOutcome CopyIntoFolder(const QString &file, const QString &folder, QString *target, QString *error = nullptr,
                           bool replaceOther = false);
// The message and caption shown when that copy failed.
QString CopyFailureText(const QString &target);
QString CopyFailureCaption();

} // namespace DocumentFiles
