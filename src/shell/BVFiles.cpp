#include "shell/BVFiles.h"

#include "platform/Prompts.h"
#include "platform/ShellRun.h"
#include "shell/GeneralUtils.h"

#include <QCoreApplication>

QString GetProgramFolder()
{
    return GetAppFolder();
}

QString GetModuleFolder()
{
    if (!QCoreApplication::instance())
        return QString();
    return AddBackslash(QCoreApplication::applicationDirPath());
}

int ShellExecuteOpen(const QString &file, const QString &parameters, const QString &folder)
{
    return ShellExecuteFile(file, parameters, folder);
}

void ReportShellExecuteError(int code, QObject *owner)
{
    if (code > 32)
        return;
    // The shared table puts the target before the not-found text; this
    // report names no target.
    const QString text = code == ShellRun::FileNotFound
                             ? QStringLiteral("The specified file was not found.")
                             : ShellExecuteErrorText(code, QString());
    prompts().message(QStringLiteral("Error"), QStringLiteral("Unable to execute file:\n\n") + text,
                      PromptIcon::Warning, PromptButtons::Ok, owner);
}

void ExecuteFile(const QString &file, QObject *owner)
{
    bool reported = false;
    const int code = ShellExecuteFile(file, QString(), QString(), &reported);
    // After the too-long message a second box would only claim the file was
    // not found.
    if (!reported)
        ReportShellExecuteError(code, owner);
}
