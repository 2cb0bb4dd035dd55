#pragma once
// Stands in for the desktop's browser: install it with QDesktopServices::setUrlHandler(scheme,
// &catcher, "open") and read the addresses the program asked the desktop to open.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};
