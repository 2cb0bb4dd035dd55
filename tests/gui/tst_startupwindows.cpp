// The splash: its place and life.

#include "app/frmSplash.h"
#include "platform/Ini_Unit.h"
#include "platform/InstanceManager.h"
#include "shell/EditorStartup.h"
#include "shell/RecentFiles.h"
#include "shell/tsEditorConst.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

class TestStartupWindows : public QObject
{
    Q_OBJECT
private slots:
    void splashPlacementAndPicture();
    void splashClosesFiveSecondsAfterItAppeared();
};

void TestStartupWindows::splashPlacementAndPicture()
{
    QCoreApplication::setApplicationName(QStringLiteral("tessaline"));
    ShowSplashScreen();
    TfrmSplash *splash = TfrmSplash::current();
    QVERIFY(splash);
    QCOMPARE(AppTitle, QStringLiteral("Tessaline HTML Editor 2005F"));
    // No display name of the application: the window system would append it to every
    // window title ("Confirm - Tessaline HTML Editor 2005F").
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("tessaline"));
    QCOMPARE(ApplicationTitle(), AppTitle);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(501, 203));
    QCOMPARE(splash->imgSplash->size(), QSize(501, 203));
    const Qt::WindowFlags flags = splash->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(splash->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash->geometry().center().y() - screen.center().y()) <= 1);

    // The picture is drawn, not an empty black box.
    const QImage picture = splash->imgSplash->pixmap().toImage();
    QVERIFY(!picture.isNull());
    QSet<QRgb> colours;
    for (int x = 0; x < picture.width(); x += 7)
        colours.insert(picture.pixel(x, picture.height() / 2));
    QVERIFY(colours.size() > 3);

    // A second call shows the same one.
    ShowSplashForm();
    QCOMPARE(TfrmSplash::current(), splash);
    splash->close();
    QTRY_VERIFY(!TfrmSplash::current());
}

void TestStartupWindows::splashClosesFiveSecondsAfterItAppeared()
{
    {
        // Its time does not run before it appears.
        TfrmSplash notShown;
        QVERIFY(!notShown.tmMainTimer->isActive());
    }

    QElapsedTimer clock;
    clock.start();
    ShowSplashForm();
    QPointer<TfrmSplash> splash = TfrmSplash::current();
    QVERIFY(splash);
    QVERIFY(splash->tmMainTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!TfrmSplash::current(), 10000);
    QVERIFY(clock.elapsed() >= TfrmSplash::DisplayMs - 50);
    QTRY_VERIFY(splash.isNull()); // closed and freed
}

TESSALINE_TEST_MAIN(TestStartupWindows, QApplication)
#include "tst_startupwindows.moc"
