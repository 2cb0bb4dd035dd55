#include "shell/Templates.h"

#include "platform/AppPaths.h"
#include "shell/GeneralUtils.h"

QString TemplatesFolder()
{
    // A failed copy leaves what could be copied; the open dialog then shows it.
    AppPaths::seedDefaults({QStringLiteral("Templates")});
    return GetAppFolder() + QStringLiteral("Templates/");
}
