/*
 * Opens files and addresses through the desktop, checking for paths that are too long and showing
 * error boxes. Plays one application sound at a time through a single shared QSoundEffect. Also
 * loads pictures from the resources, stores and restores the main window's place in an ini file,
 * and sends help pages to a replaceable viewer. Sounds and help depend on function-local statics
 * that SetPlayAppSoundsQuery and SetHelpViewer fill; until they are set, sounds stay off and help
 * goes to the desktop. ShellOpen joins shellExecute and ShowShellExecuteError so that a path that
 * is too long yields only one message.
 */
#include "shell/GeneralUtils.h"

#include "shell/SettingsKeys.h"

#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/ShellRun.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

#include <algorithm>

const QString PathTooLongText =
    QStringLiteral("The path to the file is too long, please ensure the path is less than 255 characters.");

QString GetAppFolder()
{
    return IncludeBackslash(AppPaths::programFolder());
}

namespace
{

// The local path of a "file:" URL; any other target as it is.
QString localPathOf(const QString &target)
{
    // The "file:" prefix is matched ignoring case; QUrl turns such a URL into a local path, and
    // every other string passes through unchanged.
    return target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(target).toLocalFile() : target;
}

// The target reaches the desktop as a local path (not a web address) and is
// longer than the system can open.
bool tooLongPath(const QString &file)
{
    // Only local paths are measured; addresses are never treated as too long.
    if (ShellRun::isAddress(file))
        return false;
    return ShellRun::pathTooLong(localPathOf(file));
}

// A web address, or a page file: what opens it is a web browser.
bool needsBrowser(const QString &target)
{
    // Among addresses only http and https count, so a mailto or ftp address never gets the
    // no-browser message.
    if (ShellRun::isAddress(target)) {
        const QString scheme = QUrl(target).scheme().toLower();
        return scheme == QLatin1String("http") || scheme == QLatin1String("https");
    }
    // The suffix is compared in lower case, so "Index.HTM" counts as a page.
    const QString suffix = QFileInfo(localPathOf(target)).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

QString noBrowserText(const QString &target)
{
    return QStringLiteral("No web browser was found to show:\n\n") + localPathOf(target);
}

int shellExecute(const QString &file, const QString &parameters, const QString &folder, bool *reported)
{
    if (tooLongPath(file)) {
        prompts().message(QString(), PathTooLongText, PromptIcon::Information, PromptButtons::Ok);
        if (reported)
            *reported = true;
        // A path that is too long returns the not-found code, so callers see an ordinary failure.
        return ShellRun::FileNotFound;
    }
    return ShellRun::open(file, parameters, folder);
}

} // namespace

int ShellExecuteFile(const QString &file, const QString &parameters, const QString &folder, bool *tooLongReported)
{
    return shellExecute(file, parameters, folder, tooLongReported);
}

QString ShellExecuteErrorText(int code, const QString &target)
{
    switch (code) {
    case 0:
        return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
        return target + QStringLiteral("\n\nThe specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral(
            "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("An unknown error occurred when trying to load file in associated application.");
    }
}

void ShowShellExecuteError(int code, QObject *owner, const QString &target)
{
    // Results above 32 are successes and show nothing.
    if (code > 32)
        return;
    // What is missing then is a browser, not an association for a file extension.
    if (code == ShellRun::NoAssociation && needsBrowser(target)) {
        prompts().message(QStringLiteral("Error"), noBrowserText(target), PromptIcon::Warning, PromptButtons::Ok,
                          owner);
        return;
    }
    prompts().message(QStringLiteral("Error"),
                      QStringLiteral("Unable to execute file:\n\n") + ShellExecuteErrorText(code, target),
                      PromptIcon::Warning, PromptButtons::Ok, owner);
}

void ShellOpen(const QString &target, QObject *owner)
{
    bool reported = false;
    const int code = shellExecute(target, QString(), QString(), &reported);
    // The too-long message already said what went wrong; a second box would only
    // claim the file was not found.
    if (!reported)
        ShowShellExecuteError(code, owner, target);
}

namespace
{

// An empty std::function here means no query was set, which appSoundUrl treats as sounds off.
std::function<bool()> &playAppSoundsQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

void SetPlayAppSoundsQuery(std::function<bool()> query)
{
    playAppSoundsQuery() = std::move(query);
}

namespace
{

struct AppSound {
    // A QPointer becomes null if the effect is deleted, and appSoundEffect then creates a new one.
    QPointer<QSoundEffect> effect;
    bool playQueued = false; // play() was called while its sound was still loading
};

AppSound &appSound()
{
    static AppSound sound;
    return sound;
}

// The sound's file when sounds are wanted and it is one of the data folder's sounds.
QUrl appSoundUrl(const QString &fileName)
{
    const auto &wanted = playAppSoundsQuery();
    // The query is asked on every call, so a change to the setting applies from the next sound.
    if (!wanted || !wanted())
        return QUrl();
    // An empty name, or one containing "/", is refused, so only files directly inside AppSounds
    // play.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return QUrl();
    const QString path = AppPaths::dataFolder() + QStringLiteral("/AppSounds/") + fileName;
    if (!QFileInfo(path).isFile())
        return QUrl();
    return QUrl::fromLocalFile(path);
}

// The effect with that sound set, or null while another sound plays or is about to.
QSoundEffect *appSoundEffect(const QUrl &url)
{
    AppSound &sound = appSound();
    // The effect is parented to the application object and is shared by every sound.
    if (!sound.effect)
        sound.effect = new QSoundEffect(QCoreApplication::instance());
    QSoundEffect *effect = sound.effect;
    if (effect->isPlaying() || (sound.playQueued && effect->status() == QSoundEffect::Loading))
        return nullptr; // a sound already playing (or about to) is not cut off
    // The source is changed only when it differs, so a sound that is already loaded is not loaded
    // again; a new source drops any queued play of the old one.
    if (effect->source() != url) {
        sound.playQueued = false;
        effect->setSource(url);
    }
    return effect;
}

} // namespace

bool PlayAppSound(const QString &fileName)
{
    const QUrl url = appSoundUrl(fileName);
    if (url.isEmpty())
        return false;
    QSoundEffect *effect = appSoundEffect(url);
    if (!effect)
        return false;
    // A sound still loading starts once loaded.
    appSound().playQueued = effect->status() == QSoundEffect::Loading;
    // Recording the queued play first lets appSoundEffect refuse a second sound while this one is
    // still loading and so not yet playing.
    effect->play();
    return true;
}

bool PrepareAppSound(const QString &fileName)
{
    const QUrl url = appSoundUrl(fileName);
    // Preparing sets the source without playing it, so a later PlayAppSound of the same file skips
    // setSource.
    return !url.isEmpty() && appSoundEffect(url);
}

namespace
{

QString findPictureResource(const QString &name)
{
    // A full resource path is used as given when it names a file.
    if (name.startsWith(QLatin1String(":/")))
        return QFileInfo(name).isFile() ? name : QString();
    // Otherwise every resource, subfolders included, is searched for a file whose name before its
    // last dot matches, ignoring case: "images/Splash_S2.gif" matches "SPLASH_S2". The first match
    // in iteration order wins.
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own resources are skipped.
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        if (QFileInfo(path).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return path;
    }
    return QString();
}

} // namespace

bool LoadGifResource(const QString &resourceName, QLabel *image)
{
    if (!image || resourceName.isEmpty())
        return false;
    const QString path = findPictureResource(resourceName);
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    // A picture is animated only when its format supports animation and it has more than one
    // frame; a one-frame GIF is shown as a still pixmap.
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        // The movie is parented to the label, so it is deleted with it.
        auto *movie = new QMovie(path, QByteArray(), image);
        if (!movie->isValid()) {
            delete movie;
            return false;
        }
        image->setMovie(movie);
        movie->start();
        return true;
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    image->setPixmap(QPixmap::fromImage(picture));
    return true;
}

void LoadBackgroundImage(QLabel *image)
{
    LoadGifResource(QStringLiteral("BACKGROUND"), image);
}

QRect FitWindowRect(qint64 left, qint64 top, qint64 right, qint64 bottom, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return {};
    // Right and bottom are exclusive edges, compared with area.left() + width; 64-bit arithmetic
    // keeps the product of the sides in range.
    const auto overlap = [&](const QRect &area) {
        const qint64 x1 = std::max<qint64>(left, area.left());
        const qint64 y1 = std::max<qint64>(top, area.top());
        const qint64 x2 = std::min<qint64>(right, qint64(area.left()) + area.width());
        const qint64 y2 = std::min<qint64>(bottom, qint64(area.top()) + area.height());
        return x2 > x1 && y2 > y1 ? (x2 - x1) * (y2 - y1) : qint64(0);
    };
    // The first area wins ties and any case where nothing overlaps, because only a strictly larger
    // overlap replaces it.
    QRect area = areas.constFirst();
    qint64 best = overlap(area);
    for (const QRect &candidate : areas) {
        const qint64 shared = overlap(candidate);
        if (shared > best) {
            best = shared;
            area = candidate;
        }
    }
    const qint64 areaLeft = area.left();
    const qint64 areaTop = area.top();
    // The width is clamped to 1 through the area's width: left 100 with right 50 gives 1, and an
    // area 0 wide still allows 1.
    const qint64 width = std::clamp<qint64>(right - left, 1, std::max(area.width(), 1));
    const qint64 height = std::clamp<qint64>(bottom - top, 1, std::max(area.height(), 1));
    // The left edge is clamped so the rectangle fits inside the area: area left 0 and width 1920
    // with window width 800 allows x from 0 to 1120, so a stored left of 1500 becomes 1120.
    const qint64 x = std::clamp<qint64>(left, areaLeft, areaLeft + std::max<qint64>(area.width() - width, 0));
    const qint64 y = std::clamp<qint64>(top, areaTop, areaTop + std::max<qint64>(area.height() - height, 0));
    return QRect(int(x), int(y), int(width), int(height));
}

int LoadFormPosition(QWidget *form, bool apply, const QString &iniFile)
{
    if (!form || !apply)
        return 0;
    // A window not yet placed on a screen falls back to the primary screen.
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect work = screen->availableGeometry();
    namespace K = SettingsKeys;
    // A missing key falls back to an edge of the work area, so with no stored values the window
    // fills the work area.
    const qint64 left = K::PositionLeft.read(iniFile, work.left());
    const qint64 top = K::PositionTop.read(iniFile, work.top());
    const qint64 right = K::PositionRight.read(iniFile, work.left() + work.width());
    const qint64 bottom = K::PositionBottom.read(iniFile, work.top() + work.height());
    // The state is returned, not applied; the caller decides how to show the window.
    const int state = K::PositionState.read(iniFile, 0);
    // The window's own screen first: it wins when the stored place is on no screen.
    QList<QRect> areas{work};
    for (QScreen *other : QGuiApplication::screens()) {
        if (other != screen)
            areas += other->availableGeometry();
    }
    form->setGeometry(FitWindowRect(left, top, right, bottom, areas));
    return state;
}

void SaveFormPosition(QWidget *form, const QString &iniFile)
{
    if (!form)
        return;
    int state = 0;
    // Minimised is tested first, so a window minimised from the maximised state is stored as 2.
    if (form->isMinimized())
        state = 2;
    else if (form->isMaximized())
        state = 1;
    // The restored bounds, read without taking the window out of its state.
    QRect bounds = state != 0 || form->isFullScreen() ? form->normalGeometry() : form->geometry();
    // When normalGeometry is invalid, the current geometry is stored instead.
    if (!bounds.isValid())
        bounds = form->geometry();
    namespace K = SettingsKeys;
    // Right and Bottom are written as exclusive edges (left + width), the form FitWindowRect takes
    // on loading.
    K::PositionState.write(iniFile, state);
    K::PositionTop.write(iniFile, bounds.top());
    K::PositionLeft.write(iniFile, bounds.left());
    K::PositionRight.write(iniFile, bounds.left() + bounds.width());
    K::PositionBottom.write(iniFile, bounds.top() + bounds.height());
}

namespace
{

HelpViewer &helpViewer()
{
    static HelpViewer viewer;
    return viewer;
}

} // namespace

HelpViewer SetHelpViewer(HelpViewer viewer)
{
    // The move empties the stored viewer before the new one goes in; returning the old viewer lets
    // a caller restore it later.
    HelpViewer previous = std::move(helpViewer());
    helpViewer() = std::move(viewer);
    return previous;
}

void ShowHelpPage(const QString &path)
{
    const QUrl page = QUrl::fromLocalFile(path);
    // When no viewer is set, or the viewer returns false, the desktop opens the page through
    // ShellOpen, whose .html suffix turns a missing association into the no-browser message.
    if (helpViewer() && helpViewer()(page))
        return;
    ShellOpen(page.toString());
}

void ShowHelp(HelpTopic topic)
{
    ShowHelpPage(HelpPagePath(HelpTopicFileName(topic)));
}
