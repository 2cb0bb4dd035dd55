/*
 * Maps each help topic to the file name of its page and builds paths to pages in the help folder
 * of the data folder. The switch names every enumerator and returns inside each case. index.html
 * is reached only for a value outside the named enumerators, such as an integer cast to HelpTopic.
 * HelpFolder gives the folder without a trailing "/", and HelpPagePath adds one between the folder
 * and the file name.
 */
#include "shell/HelpTopics.h"

#include "platform/AppPaths.h"

QString HelpTopicFileName(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Link:
        return QStringLiteral("link.html");
    case HelpTopic::Target:
        return QStringLiteral("target.html");
    case HelpTopic::EMail:
        return QStringLiteral("email.html");
    case HelpTopic::Images:
        return QStringLiteral("images.html");
    case HelpTopic::Font:
        return QStringLiteral("font.html");
    case HelpTopic::List:
        return QStringLiteral("list.html");
    case HelpTopic::Sound:
        return QStringLiteral("sound.html");
    case HelpTopic::Rule:
        return QStringLiteral("rule.html");
    case HelpTopic::FormInsert:
        return QStringLiteral("formins.html");
    case HelpTopic::FormList:
        return QStringLiteral("formlist.html");
    case HelpTopic::DhtmlMenu:
        return QStringLiteral("dhtmlmenu.html");
    case HelpTopic::Comment:
        return QStringLiteral("comment.html");
    case HelpTopic::FrameDesigner:
        return QStringLiteral("framedes.html");
    case HelpTopic::DocumentProps:
        return QStringLiteral("docprops.html");
    case HelpTopic::SaveToolbar:
        return QStringLiteral("savetb.html");
    case HelpTopic::Upload:
        return QStringLiteral("upload.html");
    case HelpTopic::Servers:
        return QStringLiteral("uploading.html");
    case HelpTopic::Preferences:
        return QStringLiteral("preference.html");
    case HelpTopic::OpenWeb:
        return QStringLiteral("openweb.html");
    case HelpTopic::QuickStart:
        return QStringLiteral("quickdlg.html");
    case HelpTopic::SaveSnippet:
        return QStringLiteral("savesnip.html");
    case HelpTopic::CopyToWorking:
        return QStringLiteral("work1.html");
    case HelpTopic::SaveToWorking:
        return QStringLiteral("work2.html");
    }
    return QStringLiteral("index.html");
}

QString HelpFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("/help");
}

QString HelpPagePath(const QString &fileName)
{
    // The name is appended as given, without checking that the file exists: "link.html" gives
    // <data folder>/help/link.html.
    return HelpFolder() + QLatin1Char('/') + fileName;
}
