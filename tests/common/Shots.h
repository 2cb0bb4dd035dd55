#pragma once
// Pictures of windows for the record, taken only when TESSALINE_SHOT_DIR names a folder.
// On a display server the picture is what the screen shows (the window's frame included);
// on the offscreen platform, where the screen cannot be read, the widget draws itself.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest/QtTest>

namespace Shots
{

// True when no picture was asked for, or the picture was saved.
inline bool saveShot(QWidget *window, const QString &fileName)
{
    const QString folder = qEnvironmentVariable("TESSALINE_SHOT_DIR");
    if (folder.isEmpty())
        return true;
    QPixmap picture;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // What changed last must reach the screen before it is read.
        window->repaint();
        QTest::qWait(0);
        const QRect frame = window->frameGeometry();
        if (QScreen *screen = window->screen())
            picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    if (picture.isNull())
        picture = window->grab();
    return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(fileName));
}

} // namespace Shots
