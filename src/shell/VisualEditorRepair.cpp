/*
 * Checks whether the web engine can find a runnable helper program and a folder holding its
 * resource pack, looking only at files and following the engine's own search order.
 * DefaultWebEngineLocations builds the two candidate lists and WebEngineRuntimeProblem turns them
 * into a sentence, or an empty string when both are found. CheckDHTMLEditUpdate shows that
 * sentence as a warning unless the marker file sits in the program folder. The registration
 * functions do nothing and report that nothing changed.
 */
#include "shell/VisualEditorRepair.h"

#include "platform/AppPaths.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>

namespace {

// File names looked for in each candidate place: the helper program and the resource pack.
const char *const HelperProcessName = "QtWebEngineProcess";
const char *const ResourcePackName = "qtwebengine_resources.pak";

// A folder, or a file without execute permission, does not count as a usable helper.
bool isRunnableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool holdsResourcePack(const QString &folder)
{
    return QFileInfo(folder + QLatin1Char('/') + QLatin1String(ResourcePackName)).isFile();
}

QString markerFile()
{
    return AppPaths::programFolder() + QLatin1Char('/') + QLatin1String(VisualCheckMarkerName);
}

// The title the user sees for this program before the start-up code sets its own.
QString applicationTitle()
{
    // The display name is read only when the running application object is a QGuiApplication; a
    // plain core application gives its application name instead.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::applicationDisplayName();
    return QCoreApplication::applicationName();
}

} // namespace

WebEngineRuntimeLocations DefaultWebEngineLocations()
{
    WebEngineRuntimeLocations locations;
    const QString appDir = QCoreApplication::applicationDirPath();

    const QString helperFromEnv = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!helperFromEnv.isEmpty()) {
        locations.helperProcessCandidates << helperFromEnv;
    } else {
        // Qt's own executables folder comes first, then the program's folder.
        locations.helperProcessCandidates
            << QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') +
                   QLatin1String(HelperProcessName);
        // The program folder is left out when its path is empty.
        if (!appDir.isEmpty())
            locations.helperProcessCandidates
                << appDir + QLatin1Char('/') + QLatin1String(HelperProcessName);
    }

    const QString resourcesFromEnv = qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH");
    if (!resourcesFromEnv.isEmpty()) {
        locations.resourceFolderCandidates << resourcesFromEnv;
    } else {
        const QString data = QLibraryInfo::path(QLibraryInfo::DataPath);
        // The data folder's resources subfolder is tried before the data folder itself.
        locations.resourceFolderCandidates << data + QLatin1String("/resources") << data;
        if (!appDir.isEmpty())
            locations.resourceFolderCandidates << appDir;
        // Last comes a hidden folder in the home directory named after the application, such as
        // ~/.<name>.
        locations.resourceFolderCandidates
            << QDir::homePath() + QLatin1String("/.") + QCoreApplication::applicationName();
    }
    return locations;
}

QString WebEngineRuntimeProblem(const WebEngineRuntimeLocations &locations)
{
    // The engine takes the first candidate that exists; one that exists but cannot be run
    // would still be chosen, so only the first existing one counts.
    bool helperFound = false;
    QString unusableHelper;
    for (const QString &candidate : locations.helperProcessCandidates) {
        if (!QFileInfo::exists(candidate))
            continue;
        if (isRunnableFile(candidate))
            helperFound = true;
        else
            unusableHelper = candidate;
        // Stops at the first existing candidate whether or not it can run, so a broken first
        // candidate hides any good one after it.
        break;
    }
    // Not found with no unusable candidate means none of the candidates exists at all.
    if (!helperFound) {
        if (!unusableHelper.isEmpty())
            return QStringLiteral("The web engine's helper program %1 cannot be run.")
                .arg(unusableHelper);
        return QStringLiteral("The web engine's helper program %1 was not found (looked for: %2).")
            .arg(QLatin1String(HelperProcessName),
                 locations.helperProcessCandidates.join(QStringLiteral(", ")));
    }

    // Any one folder holding the pack is enough.
    for (const QString &folder : locations.resourceFolderCandidates) {
        if (holdsResourcePack(folder))
            return QString();
    }
    return QStringLiteral("The web engine's resource file %1 was not found (looked in: %2).")
        .arg(QLatin1String(ResourcePackName),
             locations.resourceFolderCandidates.join(QStringLiteral(", ")));
}

bool IsBrokenDHTMLEdit()
{
    return IsBrokenDHTMLEdit(DefaultWebEngineLocations());
}

bool IsBrokenDHTMLEdit(const WebEngineRuntimeLocations &locations)
{
    return !WebEngineRuntimeProblem(locations).isEmpty();
}

// Nothing to repair on this platform.
QString FixDHTMLEditRegistration()
{
    return QString();
}

// path is ignored; false because nothing is written.
bool RestoreDHTMLEditRegistration(const QString &path)
{
    Q_UNUSED(path);
    return false;
}

bool CheckDHTMLEditUpdate()
{
    return CheckDHTMLEditUpdate(DefaultWebEngineLocations());
}

bool CheckDHTMLEditUpdate(const WebEngineRuntimeLocations &locations)
{
    // The marker is checked first, so with it present neither the file checks nor the notice
    // happen.
    if (QFileInfo::exists(markerFile()))
        return false;
    const QString problem = WebEngineRuntimeProblem(locations);
    if (problem.isEmpty())
        return false;

    // The notice embeds the problem sentence between the general explanation and the package hint.
    const QString text =
        QStringLiteral("The Qt WebEngine runtime that the Visual Editing portion of the ") +
        applicationTitle() +
        QStringLiteral(" needs could not be used on this Linux system.\n\n") + problem +
        QStringLiteral("\n\nInstalling the Debian packages libqt6webenginecore6-bin and "
                       "libqt6webengine6-data provides it.\n\n") +
        QStringLiteral("As a result, the Visual Tab will be disabled.");
    // A modal notice with one Ok button; the true result tells the caller to disable the visual
    // view.
    prompts().message(QStringLiteral("Notice"), text, PromptIcon::Warning, PromptButtons::Ok);
    return true;
}
