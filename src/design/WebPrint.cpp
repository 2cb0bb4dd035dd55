#include "design/WebPrint.h"

#include "shell/BoundedWait.h"

#include <QPointer>
#include <QPrinter>
#include <QWebEngineView>

bool PrintWebView(QWebEngineView *view, QPrinter &printer, int timeoutMs, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!view || view->url().isEmpty())
        return fail(QStringLiteral("There is no page to print."));
    QPointer<QWebEngineView> guard(view);
    bool finished = false;
    bool ok = false;
    BoundedWait wait(view, timeoutMs);
    const QMetaObject::Connection connection =
        QObject::connect(view, &QWebEngineView::printFinished, &wait, [&](bool success) {
            finished = true;
            ok = success;
            wait.finish();
        });
    view->print(&printer);
    const BoundedWait::Result result = finished ? BoundedWait::Done : wait.exec();
    QObject::disconnect(connection);
    if (result == BoundedWait::Aborted || !guard)
        return fail(QStringLiteral("The page went away before it was printed."));
    if (result == BoundedWait::TimedOut)
        return fail(QStringLiteral("The page could not be printed in time."));
    if (!ok)
        return fail(QStringLiteral("The page could not be printed."));
    return true;
}
