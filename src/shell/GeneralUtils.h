#pragma once
// Routines shared by the whole editor: the program folder, opening files and
// web addresses with the desktop and reporting failures, application sounds,
// pictures from the program's resources, the main window's position in an ini
// file and the help. The helpers without user interface live in core and are
// included here, so one include serves callers.

#include "core/GeneralHelpers.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "core/SpellChecker.h"
#include "shell/HelpTopics.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QObject;
class QUrl;
class QWidget;

// The per-user program folder, with a trailing "/".
QString GetAppFolder();

// The message shown for a path this system cannot open because it is too long.
extern const QString PathTooLongText;

// Opens the file or address (see ShellRun::open). A path too long for the system
// shows the too-long message and gives 2. Above 32 means success.
// When the path was too long, its message has been shown and *tooLongReported (if given)
// is set, so a caller need not report the failure again.
int ShellExecuteFile(const QString &file, const QString &parameters = QString(), const QString &folder = QString(),
                     bool *tooLongReported = nullptr);
// The table text for a result code ("The specified file was not found." ...);
// for code 2 the target and two line breaks come first.
QString ShellExecuteErrorText(int code, const QString &target);
// For a code of 32 or less: the "Error" box with "Unable to execute file:". A web
// address or a page that nothing could open says that no web browser was found.
void ShowShellExecuteError(int code, QObject *owner, const QString &target);
// ShellExecuteFile, then ShowShellExecuteError with its result. A too-long path
// gives only the too-long message.
void ShellOpen(const QString &target, QObject *owner = nullptr);

// Where PlayAppSound asks whether sounds are wanted (the PlayAppSounds
// setting). Until one is set, sounds are off.
void SetPlayAppSoundsQuery(std::function<bool()> query);
// Plays AppSounds/<fileName> of the data folder without waiting, when sounds are
// wanted, the file exists and no sound is playing. True when it started playing.
bool PlayAppSound(const QString &fileName);
// Loads AppSounds/<fileName> ahead of PlayAppSound, on the same terms, so that the
// sound's loading and the sound system's start do not hold up the command that plays
// it. True when it is loaded or loading.
bool PrepareAppSound(const QString &fileName);

// Loads the picture resource of that name (any image format; the name without
// its extension, e.g. "SPLASH_S2") into the label. False when there is none.
bool LoadGifResource(const QString &resourceName, QLabel *image);
// LoadGifResource("BACKGROUND", image), failures ignored.
void LoadBackgroundImage(QLabel *image);

// Reads [Position] Left, Top, Right, Bottom (defaults: the screen's work area)
// and State from the ini file; with apply set, moves and sizes the window and
// returns State (0 normal, 1 maximised, 2 minimised). Returns 0 without apply or
// when there is no screen.
// The rectangle is clamped into the screens' work areas first (FitWindowRect).
int LoadFormPosition(QWidget *form, bool apply, const QString &iniFile);

// A window rectangle given by its edges (as stored, any 32-bit values) made to
// fit one of the work areas: the one it overlaps most, else the first. Width and
// height are cut to the area's, then the rectangle is moved inside it. Computed
// in 64 bits, so edges at the ends of the int range cannot overflow. An empty or
// inverted rectangle keeps its place and gets the smallest size (the window's
// minimum size then applies). Null when there is no area.
QRect FitWindowRect(qint64 left, qint64 top, qint64 right, qint64 bottom, const QList<QRect> &areas);
// Writes [Position] State, then Top, Left, Right and Bottom of the window's
// normal (restored) bounds.
void SaveFormPosition(QWidget *form, const QString &iniFile);

// Where the help pages show: given a page's file URL, true when it showed it. The main
// window sets its help window; until one is set the desktop's browser opens them.
using HelpViewer = std::function<bool(const QUrl &page)>;
// Sets the viewer (null: none) and returns the one it replaces.
HelpViewer SetHelpViewer(HelpViewer viewer);
// Shows a help page (a path in the help folder) in the help viewer, else with the
// desktop's browser; when there is no browser either, the user is told.
void ShowHelpPage(const QString &path);
// The page of a dialog's help topic, shown as ShowHelpPage does.
void ShowHelp(HelpTopic topic);
