#pragma once
// The Tools and Help menu commands this program carries out itself: testing the page in
// browsers, the user's Applications list, the companion programs named in the settings,
// the bar layouts and their customisation, the thesaurus, the tip of the day, the local
// help pages and the web links. Preferences, the About and contact boxes, the
// special-character check, the frame designer, spell checking and the Code Cleaner are
// registered by their owners.

#include "app/CommandHost.h"

#include <QString>
#include <QStringList>

class CommandBars;
class QMainWindow;
class TfrmTSEditor;

void RegisterToolsCommands(TfrmTSEditor &window);

// ---- Browsers and programs --------------------------------------------------------------

// A program setting is a path or a name found on PATH: the program to run, empty when
// there is no such executable file.
QString ResolveProgram(const QString &pathOrName);
// Entry n of the browser settings (0 the favourite browser, 1..4 the additional ones),
// resolved. When it names no program, the user picks one (executables only, title
// "Select Your Favorite Browser" or "Select a Browser"), which is stored as entry n.
// Empty when none was chosen.
QString BrowserPath(int n, QWidget *owner);
// Shows the active document in a browser: the default one of the desktop (n = -1), or
// entry n. A modified or never-saved document goes as its temporary copy. The program
// gets the file as one argument. False when nothing was started.
bool TestInBrowser(TfrmTSEditor &window, int n);
// "Test with " and the description of browser 1..4 on the four additional-browser items.
void UpdateBrowserCaptions(const CommandBars &bars);
// An Applications item's stored path is unset: empty or "default".
bool ListedApplicationUnset(const QString &stored);
// The file an Applications item names: its stored path when that is a full path, else
// empty (a relative name would depend on the folder the editor was started in).
QString ListedApplicationFile(const QString &stored);
// Runs item code (20605-20609) of the Applications list: a program is started, any other
// file opens with the desktop's application. An unset item runs nothing: the user is told
// and may choose what it opens; a path that names no file is asked for at once. The
// choice (any file) is stored under the item.
bool RunListedApplication(int code, const QString &path, QWidget *owner);
// The companion program stored under code 20629-20650 in [WebsiteApps]; empty when it
// names no program.
QString WebsiteAppPath(int code, const QString &iniFile);
bool RunWebsiteApp(int code, QWidget *owner);
// Shows exactly the companion-program items whose program exists, captioned with its
// file name, and the web-link items that have an address; a sub-menu of such items shows
// only while one of its items does.
void UpdateLinkItems(const CommandBars &bars, const QString &iniFile);
// Opens the [WebLinks] address of the code; false when it has none.
bool OpenWebLink(int code, QWidget *owner);
// The local help page a Help code opens (20714, 20716, 20720); empty for other codes.
QString LocalHelpPage(int code);

// ---- Bar layouts ------------------------------------------------------------------------

// Asks for a name and saves the bars under it ("<name>.tb" in the program folder). A name
// that is no plain file name is refused with a message; a failed write is reported.
bool SaveBarLayout(TfrmTSEditor &window);
// Loads "<program folder>/<fileName>". Unless quiet, a missing or unusable file is
// reported. The thesaurus item is then hidden when there is no thesaurus data.
bool LoadBarLayout(TfrmTSEditor &window, const QString &fileName, bool quiet);
void ResetBars(TfrmTSEditor &window);
// The customisation dialog over the window's toolbars; items shown only while customising
// show meanwhile. True when changes were applied.
bool CustomizeBars(TfrmTSEditor &window);
// Writes the start-up layout ("toolbar.dat"); false with the reason on failure.
bool SaveStartupBarLayout(TfrmTSEditor &window, QString *error = nullptr);

// ---- Thesaurus ----------------------------------------------------------

// The thesaurus on the word at the caret or the selected one; Replace puts the chosen
// word in (one undo step in the code view; through the visual editor in the visual view).
bool ShowThesaurus(TfrmTSEditor &window);
// Hides the thesaurus item when no thesaurus data is installed.
void UpdateThesaurusItem(const CommandBars &bars);
