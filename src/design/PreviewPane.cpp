/*
 * Derives the help locations from the data folder: its help subfolder, and index.html inside it.
 */
#include "design/PreviewPane.h"

#include "platform/AppPaths.h"

QString PreviewPane::helpHomePage()
{
    return helpFolder() + QStringLiteral("/index.html");
}

QString PreviewPane::helpFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("/help");
}
