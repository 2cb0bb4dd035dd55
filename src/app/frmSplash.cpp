#include "app/frmSplash.h"

#include "shell/GeneralUtils.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace
{

QPointer<TfrmSplash> s_splash;

const QSize SplashSize(501, 203);

} // namespace

// The picture lives in the program's resources, which sit in a static library.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The splash alone must not keep the program running once the main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    tmMainTimer = new QTimer(this);
    tmMainTimer->setObjectName(QStringLiteral("tmMainTimer"));
    tmMainTimer->setSingleShot(true);
    // A coarse timer may fire up to 5% early.
    tmMainTimer->setTimerType(Qt::PreciseTimer);
    tmMainTimer->setInterval(DisplayMs);
    connect(tmMainTimer, &QTimer::timeout, this, &TfrmSplash::tmMainTimerTimer);

    FormCreate();
}

TfrmSplash::~TfrmSplash() = default;

TfrmSplash *TfrmSplash::current()
{
    return s_splash.data();
}

void TfrmSplash::FormCreate()
{
    initResources();
    // Without the picture the splash is a black box of the same size.
    LoadGifResource(QStringLiteral("SPLASH_S2"), imgSplash);
    imgSplash->setGeometry(QRect(QPoint(0, 0), SplashSize));
    const QScreen *screen = QGuiApplication::primaryScreen();
    setFixedSize(SplashSize);
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The splash's time runs from when it appeared, not from its creation.
    if (!tmMainTimer->isActive() && !event->spontaneous())
        tmMainTimer->start();
}

void TfrmSplash::tmMainTimerTimer()
{
    tmMainTimer->stop();
    hide();
    close();
    if (s_splash == this)
        s_splash.clear();
}

void ShowSplashForm()
{
    if (!s_splash) {
        s_splash = new TfrmSplash;
        // A splash still up when the program ends goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete s_splash.data(); });
    }
    s_splash->show();
}

void ShowSplashScreen()
{
    // Only the program's own title: an application display name would be appended to
    // every window's title by the window system integration.
    AppTitle = QString::fromLatin1(DefaultAppTitle);
    try {
        ShowSplashForm();
    } catch (...) {
    }
    // Draw it now: the main window is built next, before the event loop runs.
    if (TfrmSplash *splash = TfrmSplash::current()) {
        splash->repaint();
        QCoreApplication::processEvents();
    }
}
