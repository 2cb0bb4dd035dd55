#include "design/HelpView.h"

#include "platform/AppPaths.h"
#include "shell/GeneralUtils.h"

#include <QWebEngineView>

THelpView::THelpView(QWidget *parent) : TPreviewBrowser(CloseRequest::ShowBlank, parent)
{
    setObjectName(QStringLiteral("ewbHelp"));
}

QString THelpView::helpHomePage()
{
    return AppPaths::dataFolder() + QStringLiteral("/help/index.html");
}

void THelpView::showContentsIfEmpty()
{
    const QUrl url = location();
    if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
        NavigatePreview(helpHomePage());
}

bool THelpView::HelpButtonClick(int tag)
{
    switch (tag) {
    case Back:
        back();
        return true;
    case Forward:
        forward();
        return true;
    case Contents:
        return NavigatePreview(helpHomePage());
    case AtoZ:
        return NavigatePreview(AppPaths::dataFolder() + QStringLiteral("/wdghtml/alist.html"));
    case Organizational:
        return NavigatePreview(AppPaths::dataFolder() + QStringLiteral("/wdghtml/olist.html"));
    case ViewExternal:
        if (!hasLocation())
            return false;
        ShellOpen(location().toString());
        return true;
    default:
        return false;
    }
}
