#include "core/BVFiles.h"

#include "core/GeneralHelpers.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"

// These are the general helpers under the names some callers use; keeping
// one implementation keeps load, save and masks behaving alike everywhere.

QString AddBackslash(const QString &path)
{
    return IncludeBackslash(path);
}

bool LoadFileToString(const QString &fileName, QString &text, QString *error)
{
    return FileToString(fileName, text, error);
}

bool SaveStringToFile(const QString &text, const QString &fileName, QString *error)
{
    return StringToFile(text, fileName, error);
}

bool ExtensionInList(const QString &fileName, const QString &maskList)
{
    return MatchesMaskList(fileName, maskList);
}

void SafeDeleteFile(const QString &fileName)
{
    DeleteFileQuiet(fileName);
}
