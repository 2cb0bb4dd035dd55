// The splash and the stand-in main window: the splash's place and life, the
// window taking hand-overs and storing the settings when it closes.

#include "app/MainWindowStandIn.h"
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
    void windowShowsHandOverAndSavesSettingsOnClose();
};

void TestStartupWindows::splashPlacementAndPicture()
{
    ShowSplashScreen();
    TfrmSplash *splash = TfrmSplash::current();
    QVERIFY(splash);
    QCOMPARE(AppTitle, QStringLiteral("Tessaline HTML Editor 2005F"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), AppTitle);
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

void TestStartupWindows::windowShowsHandOverAndSavesSettingsOnClose()
{
    QTemporaryDir runtime;
    InstanceManager guard(runtime.path(), QStringLiteral("guard"));
    QCOMPARE(guard.start({}), InstanceManager::Outcome::FirstInstance);

    InitEditorStartup();
    QVERIFY(AppSettings);
    const QString ini = IniFileName;
    QVERIFY(!QFileInfo::exists(ini));
    AddRecentFile(QStringLiteral("/tmp/recent.html"));

    auto *window = new MainWindowStandIn(&guard);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // A later start, on its own thread as another process would be.
    std::unique_ptr<QThread> later(QThread::create([&runtime] {
        InstanceManager second(runtime.path(), QStringLiteral("guard"));
        second.start({"/tmp/page.html", "other.html"});
    }));
    later->start();
    QTRY_VERIFY(later->isFinished());
    QTRY_COMPARE(window->lastReceived(), QStringLiteral("/tmp/page.html"));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("/tmp/page.html"));

    // Closing the window ends the event loop, even with the splash still up.
    ShowSplashForm();
    QVERIFY(TfrmSplash::current() && TfrmSplash::current()->isVisible());
    bool closed = false;
    QTimer::singleShot(0, window, [&] { closed = window->close(); });
    QTimer::singleShot(TfrmSplash::DisplayMs / 2, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(closed);
    // Closing writes the start-up keys...
    QCOMPARE(IniReadString(ini, "Folders", "StartupFolder", "<missing>"), WorkingFolder);
    QCOMPARE(IniReadString(ini, "General", "StartDocMode", "<missing>"), QStringLiteral("0"));
    QCOMPARE(IniReadString(ini, "General", "LineNumbers", "<missing>"), QStringLiteral("<missing>"));
    // ...and the window going away writes the general options.
    delete window;
    QVERIFY(!AppSettings);
    QCOMPARE(IniReadString(ini, "General", "LineNumbers", "<missing>"), QStringLiteral("1"));
    QCOMPARE(IniReadString(ini, "Alerts", "SwitchSave", "<missing>"), QStringLiteral("1"));
    // So does the recent-files list.
    RecentFileList.clear();
    LoadRecentFiles();
    QCOMPARE(RecentFileList.value(0), QStringLiteral("/tmp/recent.html"));

    // With the window gone, a hand-over is only stored.
    std::unique_ptr<QThread> afterwards(QThread::create([&runtime] {
        InstanceManager second(runtime.path(), QStringLiteral("guard"));
        second.start({"late.html"});
    }));
    afterwards->start();
    QTRY_VERIFY(afterwards->isFinished());
    QTRY_COMPARE(guard.ReceivedParameter(), QStringLiteral("late.html"));
}

TESSALINE_TEST_MAIN(TestStartupWindows, QApplication)
#include "tst_startupwindows.moc"
